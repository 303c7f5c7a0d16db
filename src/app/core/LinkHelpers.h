#pragma once

#include "api/Save.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>
#include <stdexcept>

class HTTPTransport;

// Opens a link outside the application: the person's default browser, through
// the desktop (never a shell). Tests hand in their own.
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    virtual void open(const QUrl &url) = 0;

    // QDesktopServices.
    static LinkOpener &desktop();
};

// Whether a link that came from the service or from another member may be
// opened: an absolute http or https URL with a host.
bool isWebLink(const QUrl &url);

// Opens the save's link when it is a web link; gives whether it did.
bool openLink(const Save &save, LinkOpener &opener = LinkOpener::desktop());

// Puts the save's link (the stored text of the first of url, extractedUrl,
// sourceUrl) on the clipboard; false, with the clipboard untouched, when the
// save has none or there is no clipboard.
bool copyLink(const Save &save);

// A picture that could not be fetched, was refused or could not be written.
class PictureError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Whether a picture may be fetched from `url`: https, or http on this computer.
bool isPictureSource(const QUrl &url);

// The folder downloaded pictures are written to: "Lurra/Pictures" in the
// person's cache folder (else the runtime folder), mode 0700. Empty when the
// desktop names neither.
QString pictureFolder();

// A picture's file name made from a save's title: trimmed, "Screenshot" when
// blank; "/", ":" and "\" become "-"; control characters go, and so do
// leading "." and "-"; at most 80 characters, and short enough for a file
// name with `extension`.
QString pictureBaseName(const QString &title, const QString &extension = QStringLiteral("jpg"));

// The file extension of a fetched picture: the one of its MIME type, else the
// URL's own when it is 1 to 10 ASCII letters and digits, else "jpg".
QString pictureExtension(const QString &mimeType, const QUrl &url);

// Fetches the save's picture and writes it, named after the save, into
// `folder` (empty: pictureFolder()), replacing a file of that name; gives the
// file's URL. The fetch goes through `transport` (null: the network), which
// follows only redirects that keep to https (or stay on this computer). Fails with PictureError on a refused address, a transport
// failure, a status outside 200…299, bytes that do not decode as a picture
// (within Qt's allocation limit) or a failed write; no partial file is left.
QCoro::Task<QUrl> downloadPicture(Save save, QUrl url, QString folder = {},
                                  std::shared_ptr<HTTPTransport> transport = nullptr);
