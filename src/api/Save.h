#pragma once

// A saved link or picture as the service returns it, with the three small records that
// hang off it.

#include "api/JSONCoding.h"
#include "api/OpenEnum.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Where a save came from.
struct SaveSource
{
    QString app; // the app or site; "Web" stands for the open web
    QString handle; // the account or handle there

    static constexpr auto jsonFields()
    {
        using R = SaveSource;
        return std::tuple{json::field("app", &R::app), json::field("handle", &R::handle)};
    }
    LURRA_JSON_CODING(SaveSource)
    LURRA_JSON_VALUE(SaveSource)
};

// A save's picture with its size.
struct SaveImage
{
    QString url;
    std::optional<qint64> width = {};
    std::optional<qint64> height = {};

    static constexpr auto jsonFields()
    {
        using R = SaveImage;
        return std::tuple{json::field("url", &R::url), json::field("width", &R::width),
                          json::field("height", &R::height)};
    }
    LURRA_JSON_CODING(SaveImage)
    LURRA_JSON_VALUE(SaveImage)
};

// The weekly digest's question about a save.
struct DigestHint
{
    QString reason; // why the save was picked
    QString yesLabel; // the label of the answer that marks it done
    QString yesResult; // the words for the done state
    std::optional<QString> digestId = {};

    static constexpr auto jsonFields()
    {
        using R = DigestHint;
        return std::tuple{json::field("reason", &R::reason), json::field("yesLabel", &R::yesLabel),
                          json::field("yesResult", &R::yesResult), json::field("digestId", &R::digestId)};
    }
    LURRA_JSON_CODING(DigestHint)
    LURRA_JSON_VALUE(DigestHint)
};

struct Save
{
    QString id;
    std::optional<QString> userId = {};
    QString origin; // "image" marks a picture capture
    std::optional<QString> url = {};
    QString title;
    QString meta;
    QString kind;
    Intent intent;
    bool intentSetByUser = false;
    std::optional<QString> why = {};
    QString tone;
    std::optional<QString> label = {};
    std::optional<double> h = {}; // height hint of the tile
    std::optional<QString> projectId = {};
    std::optional<QString> when = {}; // free words or a date-time text
    std::optional<QDateTime> whenAt = {};
    std::optional<QDateTime> remindAt = {};
    std::optional<QString> savedAgo = {};
    std::optional<QString> outcome = {}; // "yes", "no" or absent
    std::optional<QString> outcomeLabel = {};
    std::optional<QDateTime> outcomeAt = {};
    std::optional<DigestHint> digest = {};
    QList<QString> tags;
    SaveSource source;
    std::optional<QString> price = {};
    std::optional<QString> imageUrl = {};
    std::optional<SaveImage> image = {};
    std::optional<QString> media = {}; // "video" marks a video
    std::optional<QString> extractedUrl = {};
    std::optional<QString> sourceUrl = {};
    std::optional<QString> caption = {};
    SaveStatus status;
    std::optional<QDateTime> archivedAt = {};
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt = {};

    // Outcome is exactly "yes".
    bool isDone() const { return outcome && *outcome == QLatin1StringView("yes"); }
    // Media is exactly "video".
    bool isVideo() const { return media && *media == QLatin1StringView("video"); }
    // A picture capture, or a save without a link.
    bool isScreenshot() const { return origin == QLatin1StringView("image") || !url; }
    // The first present of url, extractedUrl, sourceUrl, parsed; absent when none is
    // present or that one does not parse.
    std::optional<QUrl> openURL() const;

    static constexpr auto jsonFields()
    {
        using R = Save;
        using json::field;
        return std::tuple{
            field("id", &R::id),
            field("userId", &R::userId),
            field("origin", &R::origin),
            field("url", &R::url),
            field("title", &R::title),
            field("meta", &R::meta),
            field("kind", &R::kind),
            field("intent", &R::intent),
            field("intentSetByUser", &R::intentSetByUser),
            field("why", &R::why),
            field("tone", &R::tone),
            field("label", &R::label),
            field("h", &R::h),
            field("projectId", &R::projectId),
            field("when", &R::when),
            field("whenAt", &R::whenAt),
            field("remindAt", &R::remindAt),
            field("savedAgo", &R::savedAgo),
            field("outcome", &R::outcome),
            field("outcomeLabel", &R::outcomeLabel),
            field("outcomeAt", &R::outcomeAt),
            field("digest", &R::digest),
            field("tags", &R::tags),
            field("source", &R::source),
            field("price", &R::price),
            field("imageUrl", &R::imageUrl),
            field("image", &R::image),
            field("media", &R::media),
            field("extractedUrl", &R::extractedUrl),
            field("sourceUrl", &R::sourceUrl),
            field("caption", &R::caption),
            field("status", &R::status),
            field("archivedAt", &R::archivedAt),
            field("createdAt", &R::createdAt),
            field("updatedAt", &R::updatedAt),
        };
    }
    LURRA_JSON_CODING(Save)
    LURRA_JSON_VALUE(Save)
};
