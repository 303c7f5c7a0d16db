#pragma once

#include "api/APIError.h"
#include "api/CaptureResult.h"

#include <QString>

#include <optional>

// What became of one capture.
struct CaptureOutcome
{
    enum class Kind {
        Saved, // the service took it; `result` holds the new save
        Queued, // kept in the outbox after a failure that may pass; `error` says which
        Failed, // refused, or it could not be kept; `message` is ready to show
    };

    Kind kind;
    std::optional<CaptureResult> result;
    std::optional<APIError> error;
    QString message;

    static CaptureOutcome saved(CaptureResult result) { return {Kind::Saved, std::move(result), std::nullopt, {}}; }
    static CaptureOutcome queued(APIError error) { return {Kind::Queued, std::nullopt, std::move(error), {}}; }
    static CaptureOutcome failed(QString message)
    {
        return {Kind::Failed, std::nullopt, std::nullopt, std::move(message)};
    }
};
