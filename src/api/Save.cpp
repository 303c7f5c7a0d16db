#include "api/Save.h"

std::optional<QUrl> Save::openURL() const
{
    const std::optional<QString> &text = url ? url : extractedUrl ? extractedUrl : sourceUrl;
    if (!text)
        return std::nullopt;
    const QUrl parsed(*text, QUrl::StrictMode);
    if (text->isEmpty() || !parsed.isValid())
        return std::nullopt;
    return parsed;
}

std::optional<QUrl> Save::pictureURL() const
{
    const std::optional<QString> text = image ? std::optional<QString>(image->url) : imageUrl;
    if (!text || text->isEmpty())
        return std::nullopt;
    const QUrl parsed(*text, QUrl::StrictMode);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}
