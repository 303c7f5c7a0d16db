/*
 * Decodes an error answer from parsed JSON, from the envelope down to its body. The error, its
 * code and its message are required, details may be absent, and json::at receives the path of each
 * level.
 */
#include "api/ErrorEnvelope.h"

ErrorEnvelope::Body ErrorEnvelope::Body::fromJson(const QJsonValue &v, const QString &path)
{
    return json::at(path, [&] {
        const QJsonObject o = json::object(v);
        return Body{
            .code = json::required<QString>(o, "code"),
            .message = json::required<QString>(o, "message"),
            .details = json::optional<QMap<QString, JSONValue>>(o, "details"),
        };
    });
}

ErrorEnvelope ErrorEnvelope::fromJson(const QJsonValue &v, const QString &path)
{
    return json::at(path, [&] {
        const QJsonObject o = json::object(v);
        return ErrorEnvelope{.error = json::required<Body>(o, "error")};
    });
}
