#pragma once

#include "api/APIError.h"
#include "api/CaptureResult.h"

#include <optional>

// The result of one delivery attempt of an outbox entry.
struct SendOutcome
{
    enum class Kind {
        Sent, // delivered; the entry's file is deleted
        Kept, // failed for a reason that may pass; the entry stays for a later try
        Dropped, // failed for good (or too old to keep trying); the entry's file is deleted
    };

    Kind kind;
    std::optional<CaptureResult> result; // with Sent
    std::optional<APIError> error; // with Kept and Dropped

    static SendOutcome sent(CaptureResult result) { return {Kind::Sent, std::move(result), std::nullopt}; }
    static SendOutcome kept(APIError error) { return {Kind::Kept, std::nullopt, std::move(error)}; }
    static SendOutcome dropped(APIError error) { return {Kind::Dropped, std::nullopt, std::move(error)}; }
};
