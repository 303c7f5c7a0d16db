#pragma once

#include <QString>

#include <exception>
#include <optional>

class Toaster;

// The toast for a failed user action, or nothing: an UNAUTHENTICATED error
// shows none (the session's end brings the sign-in screen instead).
std::optional<QString> errorToast(const std::exception_ptr &error);

// The one way a failed user action becomes a toast.
void presentError(const std::exception_ptr &error, Toaster &toaster);
