#pragma once

// What a drag dropped on the tray's popover becomes. The order differs from
// the capture sheet's: the first link of the drag is read first. A picture
// file gives its bytes; any other file (a web-location file among them) is
// refused outright; an http or https link (scheme written in lower case)
// gives the link; otherwise PNG, then TIFF data of the drag gives a picture.
// Bytes are handed on undecoded; quick capture finds out whether they are a
// readable picture.

#include "app/capture/Drop.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

class QMimeData;

namespace statusdrop {

// What a drag carries, read on the thread that owns its data.
struct Offer
{
    // The first entry of its list of links and files, exactly as written;
    // none when it has no such list.
    std::optional<QString> firstUri;
    std::optional<QByteArray> png;
    std::optional<QByteArray> tiff;

    static Offer from(const QMimeData &data);
    bool operator==(const Offer &) const = default;
};

// Whether a file of that name is a picture, by its extension.
bool isPictureFile(const QString &path);

// The one Drop of an offer, or none (refused). Reads a picture file whole
// (one larger than the capture's picture cap is refused unread): call it off
// the main thread, as load() does.
std::optional<Drop> read(const Offer &offer);

// read() with the file read on a worker thread.
QCoro::Task<std::optional<Drop>> load(Offer offer);

} // namespace statusdrop
