/*
 * Chooses a save's link and parses it strictly.
 */
#include "api/Save.h"

std::optional<QUrl> Save::openURL() const
{
    // Presence decides: an empty url hides a filled extractedUrl.
    const std::optional<QString> &text = url ? url : extractedUrl ? extractedUrl : sourceUrl;
    if (!text)
        return std::nullopt;
    const QUrl parsed(*text, QUrl::StrictMode);
    if (text->isEmpty() || !parsed.isValid())
        return std::nullopt;
    return parsed;
}
