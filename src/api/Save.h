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
    QString app;    // the app or site; "Web" stands for the open web
    QString handle; // the account or handle there

    static SaveSource fromJson(const QJsonValue &v, const QString &path = {});
    QJsonObject toJson() const;
    bool operator==(const SaveSource &) const = default;
};
size_t qHash(const SaveSource &s, size_t seed = 0);

// A save's picture with its size.
struct SaveImage
{
    QString url;
    std::optional<qint64> width;
    std::optional<qint64> height;

    static SaveImage fromJson(const QJsonValue &v, const QString &path = {});
    QJsonObject toJson() const;
    bool operator==(const SaveImage &) const = default;
};
size_t qHash(const SaveImage &s, size_t seed = 0);

// The weekly digest's question about a save.
struct DigestHint
{
    QString reason;    // why the save was picked
    QString yesLabel;  // the label of the answer that marks it done
    QString yesResult; // the words for the done state
    std::optional<QString> digestId;

    static DigestHint fromJson(const QJsonValue &v, const QString &path = {});
    QJsonObject toJson() const;
    bool operator==(const DigestHint &) const = default;
};
size_t qHash(const DigestHint &h, size_t seed = 0);

struct Save
{
    QString id;
    std::optional<QString> userId;
    QString origin; // "image" marks a picture capture
    std::optional<QString> url;
    QString title;
    QString meta;
    QString kind;
    Intent intent;
    bool intentSetByUser = false;
    std::optional<QString> why;
    QString tone;
    std::optional<QString> label;
    std::optional<double> h; // height hint of the tile
    std::optional<QString> projectId;
    std::optional<QString> when; // free words or a date-time text
    std::optional<QDateTime> whenAt;
    std::optional<QDateTime> remindAt;
    std::optional<QString> savedAgo;
    std::optional<QString> outcome; // "yes", "no" or absent
    std::optional<QString> outcomeLabel;
    std::optional<QDateTime> outcomeAt;
    std::optional<DigestHint> digest;
    QList<QString> tags;
    SaveSource source;
    std::optional<QString> price;
    std::optional<QString> imageUrl;
    std::optional<SaveImage> image;
    std::optional<QString> media; // "video" marks a video
    std::optional<QString> extractedUrl;
    std::optional<QString> sourceUrl;
    std::optional<QString> caption;
    SaveStatus status;
    std::optional<QDateTime> archivedAt;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;

    // Outcome is exactly "yes".
    bool isDone() const { return outcome && *outcome == QLatin1StringView("yes"); }
    // Media is exactly "video".
    bool isVideo() const { return media && *media == QLatin1StringView("video"); }
    // A picture capture, or a save without a link.
    bool isScreenshot() const { return origin == QLatin1StringView("image") || !url; }
    // The first present of url, extractedUrl, sourceUrl, parsed; absent when none is
    // present or that one does not parse.
    std::optional<QUrl> openURL() const;

    static Save fromJson(const QJsonValue &v, const QString &path = {});
    QJsonObject toJson() const;
    bool operator==(const Save &) const = default;
};
size_t qHash(const Save &s, size_t seed = 0);
