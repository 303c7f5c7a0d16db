/*
 * Picks the address text of a save's picture and parses it strictly.
 */
#include "ui/SavePicture.h"

#include "api/Save.h"

std::optional<QUrl> pictureURL(const Save &save)
{
    // An existing record wins even when its url is empty.
    const std::optional<QString> text = save.image ? std::optional<QString>(save.image->url) : save.imageUrl;
    if (!text || text->isEmpty())
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}
