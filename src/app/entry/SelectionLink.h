#pragma once

// The link that "Save Selection to Lurra" captures.

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class QMimeData;

namespace selection {

// The first web link among `urls`, else in `text` (the capture helpers'
// capture::firstWebLink(), the one rule of every capture surface).
std::optional<QUrl> linkIn(const QList<QUrl> &urls, const QString &text);

// Of the primary selection, else the clipboard; nothing when neither holds one.
std::optional<QUrl> fromDesktop();

inline QString noLinkText()
{
    return QStringLiteral("There’s no link in what you selected.");
}

} // namespace selection
