#pragma once

#include <QLoggingCategory>

// Messages of sign-in and the welcome sheet ("lurra.signin"). Nothing logged
// here may carry a token, a code, a callback URL or any other secret.
Q_DECLARE_LOGGING_CATEGORY(lcSignIn)
