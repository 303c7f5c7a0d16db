// Captures and saves. Every call sends the session's access token.

#include "api/APIClient.h"

#include "api/CaptureResult.h"
#include "api/Digest.h"
#include "api/LinkCapture.h"
#include "api/MoveResult.h"
#include "api/Page.h"
#include "api/Patch.h"
#include "api/Save.h"
#include "api/SaveFilters.h"

namespace {

// Carries the address in the JSON body of preview, so it does not become part of the request's own
// URL.
struct PreviewBody
{
    QString url;

    static constexpr auto jsonFields() { return std::tuple{json::field("url", &PreviewBody::url)}; }
};

// Writes exactly one value in either case, so a key written just before it is never left without
// one. An empty string is written as "", not as null.
void writeStringOrNull(JSONWriter &w, const std::optional<QString> &value)
{
    if (value)
        w.string(*value);
    else
        w.null();
}

// "outcome" is always written: null clears the recorded answer.
struct OutcomeBody
{
    std::optional<QString> outcome;

    // The key is written before the optional is looked at, so an absent outcome gives
    // {"outcome":null}.
    void writeJson(JSONWriter &w) const
    {
        w.beginObject();
        w.key(QLatin1StringView("outcome"));
        writeStringOrNull(w, outcome);
        w.endObject();
    }
};

// "projectId" is always written: null takes the saves out of every project.
struct MoveBody
{
    QStringList ids;
    std::optional<QString> projectId;

    // The begin and end calls must stay paired in this order. Ids "a" and "b" without a project
    // give {"ids":["a","b"],"projectId":null}; an empty list still writes [].
    void writeJson(JSONWriter &w) const
    {
        w.beginObject();
        w.key(QLatin1StringView("ids"));
        w.beginArray();
        for (const QString &id : ids)
            w.string(id);
        w.endArray();
        w.key(QLatin1StringView("projectId"));
        writeStringOrNull(w, projectId);
        w.endObject();
    }
};

} // namespace

// When the result holds a captureJobId, that id is what captureStatus takes to follow the job.
QCoro::Task<CaptureResult> APIClient::capture(LinkCapture capture) const
{
    return send<CaptureResult>(HTTPMethod::Post, APIPath("v1/capture"), {}, std::move(capture), true);
}

QCoro::Task<CaptureResult> APIClient::captureImage(ImageCapture capture) const
{
    return send<CaptureResult>(HTTPMethod::Post, APIPath("v1/capture/image"), {}, std::move(capture), true);
}

QCoro::Task<CapturePreview> APIClient::preview(QString url) const
{
    return send<CapturePreview>(HTTPMethod::Post, APIPath("v1/capture/preview"), {}, PreviewBody{url}, true);
}

// Asks once and does not wait for the job; a caller that wants the end repeats it until the
// answer's finished() is true.
QCoro::Task<CaptureStatus> APIClient::captureStatus(QString jobId) const
{
    return send<CaptureStatus>(HTTPMethod::Get, APIPath("v1/capture") / jobId, {}, noBody, true);
}

// The query holds the filters first, then the limit, then the cursor if there is one. To continue
// a listing, pass the same filters along with the cursor.
QCoro::Task<Page<Save>> APIClient::saves(SaveFilters filters, qint64 limit, std::optional<QString> cursor) const
{
    QList<QueryItem> query;
    for (const auto &[name, value] : filters.queryItems())
        query.append({name, value});
    query.append({QStringLiteral("limit"), QString::number(limit)});
    if (cursor)
        query.append({QStringLiteral("cursor"), *cursor});
    return send<Page<Save>>(HTTPMethod::Get, APIPath("v1/saves"), std::move(query), noBody, true);
}

QCoro::Task<Save> APIClient::save(QString id) const
{
    return send<Save>(HTTPMethod::Get, APIPath("v1/saves") / id, {}, noBody, true);
}

QCoro::Task<Save> APIClient::patchSave(QString id, SavePatch patch) const
{
    return send<Save>(HTTPMethod::Patch, APIPath("v1/saves") / id, {}, std::move(patch), true);
}

QCoro::Task<> APIClient::deleteSave(QString id) const
{
    return discard(send<Empty>(HTTPMethod::Delete, APIPath("v1/saves") / id, {}, noBody, true));
}

// Passing no outcome is a request in its own right: it clears the recorded one.
QCoro::Task<OutcomeResult> APIClient::outcome(QString id, std::optional<QString> outcome) const
{
    const OutcomeBody body{outcome};
    return send<OutcomeResult>(HTTPMethod::Post, APIPath("v1/saves") / id / "outcome", {}, body, true);
}

// Moves all the ids in one request. An empty list is not caught here and is sent as it is.
QCoro::Task<MoveResult> APIClient::moveSaves(QStringList ids, std::optional<QString> to) const
{
    const MoveBody body{ids, to};
    return send<MoveResult>(HTTPMethod::Post, APIPath("v1/saves/move"), {}, body, true);
}

// Answers like a capture, so a captureJobId in it is followed with captureStatus too.
QCoro::Task<CaptureResult> APIClient::refreshSave(QString id) const
{
    return send<CaptureResult>(HTTPMethod::Post, APIPath("v1/saves") / id / "refresh", {}, noBody, true);
}
