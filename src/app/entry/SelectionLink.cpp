/*
 * Finds one web link in what the desktop currently offers. fromDesktop() picks the source,
 * fromMode() reads its URLs and text, and linkIn() chooses among them. An absent clipboard, absent
 * data or no link all give nullopt, so callers handle a single failure case.
 */
#include "app/entry/SelectionLink.h"

#include "app/capture/CaptureHelpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace selection {

namespace {

bool isWeb(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty();
}

std::optional<QUrl> fromMode(QClipboard::Mode mode)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return std::nullopt;
    const QMimeData *data = clipboard->mimeData(mode);
    if (!data)
        return std::nullopt;
    return linkIn(data->hasUrls() ? data->urls() : QList<QUrl>{}, data->hasText() ? data->text() : QString());
}

} // namespace

std::optional<QUrl> linkIn(const QList<QUrl> &urls, const QString &text)
{
    // Other URLs, such as copied files, are skipped rather than ending the search; the text is
    // read only when none fits.
    for (const QUrl &url : urls) {
        if (isWeb(url))
            return url;
    }
    return capture::firstWebLink(text);
}

std::optional<QUrl> fromDesktop()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard && clipboard->supportsSelection()) {
        // A selection without a link falls through to the clipboard.
        if (auto link = fromMode(QClipboard::Selection))
            return link;
    }
    return fromMode(QClipboard::Clipboard);
}

} // namespace selection
