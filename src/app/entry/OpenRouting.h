#pragma once

// What the application does with a URL opened from outside (a link, a file
// given on the command line or from the file manager), decided from the URL
// alone; the application delegate then acts on it.

#include <QString>
#include <QUrl>

namespace opening {

enum class Action {
    nothing,
    picture, // a local file whose name's MIME type is a picture: capture its bytes
    webloc, // a local ".webloc" file: capture the link inside
    deepLink, // a "lurra:" link, or a web link the deep-link parser accepts
    captureLink, // any other web link: capture it
};

// `webDomain` is the service's web domain (its invite links open in the window).
Action classify(const QUrl &url, const QString &webDomain);

// Whether the MIME type that the file name alone gives is a picture type.
bool isPictureFileName(const QString &fileName);

} // namespace opening
