#pragma once

// The bodies that hand a capture to the service: a link capture and a picture capture,
// with facts about the link's page, the picture's bytes and the page a picture came from.
// Every capture carries a client-made clientId that also names its outbox entry.

#include "api/JSONCoding.h"
#include "api/OpenEnum.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Facts about the page of a link.
struct CaptureHints
{
    std::optional<QString> description = {};
    std::optional<QString> text = {};
    std::optional<QString> imageUrl = {};
    std::optional<QString> author = {};

    static constexpr auto jsonFields()
    {
        using R = CaptureHints;
        return std::tuple{json::field("description", &R::description), json::field("text", &R::text),
                          json::field("imageUrl", &R::imageUrl), json::field("author", &R::author)};
    }
    LURRA_JSON_CODING(CaptureHints)
    LURRA_JSON_VALUE(CaptureHints)
};

// A web link to save (POST "v1/capture").
struct LinkCapture
{
    QString url;
    std::optional<QString> title = {};
    std::optional<Intent> intent = {};
    std::optional<QString> why = {};
    std::optional<QString> when = {}; // free words or a date-time text
    std::optional<QString> projectId = {};
    QString clientId;
    std::optional<CaptureHints> hints = {};

    static constexpr auto jsonFields()
    {
        using R = LinkCapture;
        using json::field;
        return std::tuple{field("url", &R::url),           field("title", &R::title), field("intent", &R::intent),
                          field("why", &R::why),           field("when", &R::when),   field("projectId", &R::projectId),
                          field("clientId", &R::clientId), field("hints", &R::hints)};
    }
    LURRA_JSON_CODING(LinkCapture)
    LURRA_JSON_VALUE(LinkCapture)
};

// A picture to save (POST "v1/capture/image").
struct ImageCapture
{
    // The picture, as Base64 text (RFC 4648 with padding, one line).
    struct Bytes
    {
        QString data;
        QString mimeType; // for example "image/jpeg"
        qint64 width = 0;
        qint64 height = 0;

        Bytes() = default;
        // Keeps the Base64 text of `raw`, not the bytes.
        Bytes(const QByteArray &raw, QString mimeType, qint64 width, qint64 height)
            : data(QString::fromLatin1(raw.toBase64()))
            , mimeType(std::move(mimeType))
            , width(width)
            , height(height)
        { }

        static constexpr auto jsonFields()
        {
            using R = Bytes;
            return std::tuple{json::field("data", &R::data), json::field("mimeType", &R::mimeType),
                              json::field("width", &R::width), json::field("height", &R::height)};
        }
        LURRA_JSON_CODING(Bytes)
        LURRA_JSON_VALUE(Bytes)
    };

    // The page a picture came from.
    struct Page
    {
        QString url;
        std::optional<QString> title = {};

        static constexpr auto jsonFields()
        {
            using R = Page;
            return std::tuple{json::field("url", &R::url), json::field("title", &R::title)};
        }
        LURRA_JSON_CODING(Page)
        LURRA_JSON_VALUE(Page)
    };

    std::optional<Bytes> image = {};
    std::optional<QString> imageUrl = {}; // where the picture is on the web
    std::optional<Page> page = {};
    std::optional<Intent> intent = {};
    std::optional<QString> why = {};
    std::optional<QString> when = {};
    std::optional<QString> projectId = {};
    QString clientId;

    static constexpr auto jsonFields()
    {
        using R = ImageCapture;
        using json::field;
        return std::tuple{field("image", &R::image),         field("imageUrl", &R::imageUrl), field("page", &R::page),
                          field("intent", &R::intent),       field("why", &R::why),           field("when", &R::when),
                          field("projectId", &R::projectId), field("clientId", &R::clientId)};
    }
    LURRA_JSON_CODING(ImageCapture)
    LURRA_JSON_VALUE(ImageCapture)
};
