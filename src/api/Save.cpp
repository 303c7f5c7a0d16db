#include "api/Save.h"

using json::optional;
using json::put;
using json::required;

SaveSource SaveSource::fromJson(const QJsonValue &v, const QString &path)
{
    return json::at(path, [&] {
        const QJsonObject o = json::object(v);
        return SaveSource{
            .app = required<QString>(o, "app"),
            .handle = required<QString>(o, "handle"),
        };
    });
}

QJsonObject SaveSource::toJson() const
{
    QJsonObject o;
    put(o, "app", app);
    put(o, "handle", handle);
    return o;
}

size_t qHash(const SaveSource &s, size_t seed)
{
    return hashFields(seed, s.app, s.handle);
}

SaveImage SaveImage::fromJson(const QJsonValue &v, const QString &path)
{
    return json::at(path, [&] {
        const QJsonObject o = json::object(v);
        return SaveImage{
            .url = required<QString>(o, "url"),
            .width = optional<qint64>(o, "width"),
            .height = optional<qint64>(o, "height"),
        };
    });
}

QJsonObject SaveImage::toJson() const
{
    QJsonObject o;
    put(o, "url", url);
    put(o, "width", width);
    put(o, "height", height);
    return o;
}

size_t qHash(const SaveImage &s, size_t seed)
{
    return hashFields(seed, s.url, s.width, s.height);
}

DigestHint DigestHint::fromJson(const QJsonValue &v, const QString &path)
{
    return json::at(path, [&] {
        const QJsonObject o = json::object(v);
        return DigestHint{
            .reason = required<QString>(o, "reason"),
            .yesLabel = required<QString>(o, "yesLabel"),
            .yesResult = required<QString>(o, "yesResult"),
            .digestId = optional<QString>(o, "digestId"),
        };
    });
}

QJsonObject DigestHint::toJson() const
{
    QJsonObject o;
    put(o, "reason", reason);
    put(o, "yesLabel", yesLabel);
    put(o, "yesResult", yesResult);
    put(o, "digestId", digestId);
    return o;
}

size_t qHash(const DigestHint &h, size_t seed)
{
    return hashFields(seed, h.reason, h.yesLabel, h.yesResult, h.digestId);
}

std::optional<QUrl> Save::openURL() const
{
    const std::optional<QString> &text = url ? url : extractedUrl ? extractedUrl : sourceUrl;
    if (!text)
        return std::nullopt;
    const QUrl parsed(*text, QUrl::StrictMode);
    if (text->isEmpty() || !parsed.isValid())
        return std::nullopt;
    return parsed;
}

Save Save::fromJson(const QJsonValue &v, const QString &path)
{
    return json::at(path, [&] {
        const QJsonObject o = json::object(v);
        return Save{
            .id = required<QString>(o, "id"),
            .userId = optional<QString>(o, "userId"),
            .origin = required<QString>(o, "origin"),
            .url = optional<QString>(o, "url"),
            .title = required<QString>(o, "title"),
            .meta = required<QString>(o, "meta"),
            .kind = required<QString>(o, "kind"),
            .intent = required<Intent>(o, "intent"),
            .intentSetByUser = required<bool>(o, "intentSetByUser"),
            .why = optional<QString>(o, "why"),
            .tone = required<QString>(o, "tone"),
            .label = optional<QString>(o, "label"),
            .h = optional<double>(o, "h"),
            .projectId = optional<QString>(o, "projectId"),
            .when = optional<QString>(o, "when"),
            .whenAt = optional<QDateTime>(o, "whenAt"),
            .remindAt = optional<QDateTime>(o, "remindAt"),
            .savedAgo = optional<QString>(o, "savedAgo"),
            .outcome = optional<QString>(o, "outcome"),
            .outcomeLabel = optional<QString>(o, "outcomeLabel"),
            .outcomeAt = optional<QDateTime>(o, "outcomeAt"),
            .digest = optional<DigestHint>(o, "digest"),
            .tags = required<QList<QString>>(o, "tags"),
            .source = required<SaveSource>(o, "source"),
            .price = optional<QString>(o, "price"),
            .imageUrl = optional<QString>(o, "imageUrl"),
            .image = optional<SaveImage>(o, "image"),
            .media = optional<QString>(o, "media"),
            .extractedUrl = optional<QString>(o, "extractedUrl"),
            .sourceUrl = optional<QString>(o, "sourceUrl"),
            .caption = optional<QString>(o, "caption"),
            .status = required<SaveStatus>(o, "status"),
            .archivedAt = optional<QDateTime>(o, "archivedAt"),
            .createdAt = required<QDateTime>(o, "createdAt"),
            .updatedAt = optional<QDateTime>(o, "updatedAt"),
        };
    });
}

QJsonObject Save::toJson() const
{
    QJsonObject o;
    put(o, "id", id);
    put(o, "userId", userId);
    put(o, "origin", origin);
    put(o, "url", url);
    put(o, "title", title);
    put(o, "meta", meta);
    put(o, "kind", kind);
    put(o, "intent", intent);
    put(o, "intentSetByUser", intentSetByUser);
    put(o, "why", why);
    put(o, "tone", tone);
    put(o, "label", label);
    put(o, "h", h);
    put(o, "projectId", projectId);
    put(o, "when", when);
    put(o, "whenAt", whenAt);
    put(o, "remindAt", remindAt);
    put(o, "savedAgo", savedAgo);
    put(o, "outcome", outcome);
    put(o, "outcomeLabel", outcomeLabel);
    put(o, "outcomeAt", outcomeAt);
    put(o, "digest", digest);
    put(o, "tags", tags);
    put(o, "source", source);
    put(o, "price", price);
    put(o, "imageUrl", imageUrl);
    put(o, "image", image);
    put(o, "media", media);
    put(o, "extractedUrl", extractedUrl);
    put(o, "sourceUrl", sourceUrl);
    put(o, "caption", caption);
    put(o, "status", status);
    put(o, "archivedAt", archivedAt);
    put(o, "createdAt", createdAt);
    put(o, "updatedAt", updatedAt);
    return o;
}

size_t qHash(const Save &s, size_t seed)
{
    seed = hashFields(seed, s.id, s.userId, s.origin, s.url, s.title, s.meta, s.kind, s.intent, s.intentSetByUser,
                      s.why, s.tone, s.label, s.h, s.projectId, s.when, s.whenAt, s.remindAt, s.savedAgo);
    return hashFields(seed, s.outcome, s.outcomeLabel, s.outcomeAt, s.digest, s.tags, s.source, s.price, s.imageUrl,
                      s.image, s.media, s.extractedUrl, s.sourceUrl, s.caption, s.status, s.archivedAt, s.createdAt,
                      s.updatedAt);
}
