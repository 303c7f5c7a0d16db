#pragma once

// The link that "Save Selection to Lurra" captures.

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class QMimeData;

namespace selection {

// The first http or https URL in a text: the whole trimmed text when it is
// one, else the first "http://…" or "https://…" run in it (up to white space,
// without trailing punctuation). Only links with a host count.
std::optional<QUrl> firstWebLink(const QString &text);

// The first web link among `urls`, else in `text`.
std::optional<QUrl> linkIn(const QList<QUrl> &urls, const QString &text);

// Of the primary selection, else the clipboard; nothing when neither holds one.
std::optional<QUrl> fromDesktop();

inline QString noLinkText()
{
    return QStringLiteral("There’s no link in what you selected.");
}

} // namespace selection
