#pragma once

// The answers around a capture: the capture (or re-read) itself, one poll of its job, and
// a link preview.

#include "api/JSONCoding.h"
#include "api/Save.h"

#include <QString>

#include <optional>

// The answer of a capture or a re-read. A captureJobId means the service is still
// reading the capture.
struct CaptureResult
{
    std::optional<QString> captureJobId = {};
    Save save;

    static constexpr auto jsonFields()
    {
        using R = CaptureResult;
        return std::tuple{json::field("captureJobId", &R::captureJobId), json::field("save", &R::save)};
    }
    LURRA_JSON_CODING(CaptureResult)
};

// One poll of a capture job.
struct CaptureStatus
{
    QString status; // free text, not a SaveStatus
    std::optional<Save> save = {};
    std::optional<QString> error = {}; // the service's text for a failed job
    std::optional<qint64> attempts = {};

    // The job is over: status "done" or "failed", exactly.
    bool finished() const { return status == QLatin1StringView("done") || status == QLatin1StringView("failed"); }

    static constexpr auto jsonFields()
    {
        using R = CaptureStatus;
        return std::tuple{json::field("status", &R::status), json::field("save", &R::save),
                          json::field("error", &R::error), json::field("attempts", &R::attempts)};
    }
    LURRA_JSON_CODING(CaptureStatus)
};

// The answer of a link preview.
struct CapturePreview
{
    std::optional<QString> title = {};
    std::optional<QString> image = {}; // address of the page's picture, as text
    std::optional<QString> siteName = {};
    std::optional<QString> handle = {};

    static constexpr auto jsonFields()
    {
        using R = CapturePreview;
        return std::tuple{json::field("title", &R::title), json::field("image", &R::image),
                          json::field("siteName", &R::siteName), json::field("handle", &R::handle)};
    }
    LURRA_JSON_CODING(CapturePreview)
    LURRA_JSON_VALUE(CapturePreview)
};
