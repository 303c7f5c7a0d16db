/*
 * Sorts an opened URL into one action from its text alone, so no file is opened and a missing file
 * is classified like an existing one. classify() settles local files first, by name through
 * isPictureFileName(), and then the remaining schemes. Whatever matches no rule comes out as
 * nothing.
 */
#include "app/entry/OpenRouting.h"

#include "app/core/DeepLink.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace opening {

bool isPictureFileName(const QString &fileName)
{
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return false;
    if (type.name().startsWith(QLatin1String("image/")))
        return true;
    // Catches types whose own name lacks the image prefix but that derive from a picture type.
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(),
                       [](const QString &name) { return name.startsWith(QLatin1String("image/")); });
}

Action classify(const QUrl &url, const QString &webDomain)
{
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        const QString name = QFileInfo(path).fileName();
        if (isPictureFileName(name))
            return Action::picture;
        if (QFileInfo(path).suffix() == QLatin1String("webloc"))
            return Action::webloc;
        return Action::nothing;
    }
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("lurra"))
        return Action::deepLink;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        // Asked before the capture rule, so a web link the parser accepts opens in the application
        // instead of being saved.
        if (DeepLink::fromUrl(url, webDomain))
            return Action::deepLink;
        return url.host().isEmpty() ? Action::nothing : Action::captureLink;
    }
    return Action::nothing;
}

} // namespace opening
