#pragma once

#include "api/APIError.h"

// What a load records when it fails with something other than the service's
// error (the session's keychain or lock failed): no answer came, so status 0.
APIError unknownLoadError();
