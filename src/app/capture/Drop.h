#pragma once

// A link or a picture handed to a capture surface, and how a drag's data
// becomes one.

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

class QMimeData;

// A plain value, copied freely and safe to send across threads.
struct Drop
{
    enum class Kind {
        Link, // a link to save; its scheme is not trusted (the flow checks it)
        Image, // the undecoded bytes of a picture; they may still fail to decode
    };

    Kind kind = Kind::Link;
    QUrl url;
    QByteArray bytes;

    static Drop link(QUrl url) { return Drop{Kind::Link, std::move(url), {}}; }
    static Drop image(QByteArray bytes) { return Drop{Kind::Image, {}, std::move(bytes)}; }

    bool operator==(const Drop &) const = default;
};

// What the first item of a drag offers, read from its data on the thread
// that owns it (the main thread). Only the first item counts: several
// dragged files or links give the first one.
struct DropOffer
{
    // The first file of the drag (local path).
    std::optional<QString> file;
    // Otherwise the picture data it carries.
    std::optional<QByteArray> image;
    // Otherwise the first link, exactly as written in the drag's list.
    std::optional<QString> link;

    // Reads `data`; picture data is read only when there is no file.
    static DropOffer from(const QMimeData &data);
    // Whether a drag of `data` may hold something usable (without reading it).
    static bool accepts(const QMimeData &data);
};

// The one conversion of a drag into a Drop. A file wins over picture data,
// and picture data over a link. A file gives `image` with its whole contents
// when its name says it is a picture, or `link` with the address of a
// ".webloc" file (that extension exactly); links count only with the scheme
// written "http" or "https". Files larger than the picture cap are not read.
// None, without a word, when nothing is usable. Reads files: call it off the
// main thread (loadDrop() does).
std::optional<Drop> resolveDrop(const DropOffer &offer);

// Reads the offer from `data` now and resolves it on a worker thread.
QCoro::Task<std::optional<Drop>> loadDrop(const QMimeData &data);
