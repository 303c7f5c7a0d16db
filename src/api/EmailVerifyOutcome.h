#pragma once

// The result of checking an e-mailed sign-in code: signed in with the service's
// answer, or no account for that address (the caller may offer to create one).

#include "api/AuthResponse.h"

#include <optional>

struct EmailVerifyOutcome
{
    enum class Kind { SignedIn, NoAccount };

    Kind kind = Kind::NoAccount;
    std::optional<AuthResponse> auth; // present exactly when signed in

    static EmailVerifyOutcome signedIn(AuthResponse auth) { return {Kind::SignedIn, std::move(auth)}; }
    static EmailVerifyOutcome noAccount() { return {}; }
    bool isSignedIn() const { return kind == Kind::SignedIn; }
};
