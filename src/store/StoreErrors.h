#pragma once

#include "api/APIError.h"

#include <exception>

// What a load records when it fails with something other than the service's
// error (the session's keychain or lock failed): no answer came, so status 0.
APIError unknownLoadError();

// Thrown into an operation of the store that was still waiting (for the
// service or a pause) when the store was destroyed. The operation ends
// without touching the store; a caller that awaited it receives this.
struct StoreClosed : std::exception
{
    const char *what() const noexcept override;
};
