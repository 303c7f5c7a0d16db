#pragma once

#include "app/core/RouterTab.h"

#include <QString>
#include <QUrl>
#include <optional>

// A link into the application: an e-mail sign-in link, a save (optionally
// with the answer whether the user acted on it), a project, a project invite,
// a tab, or the notification settings.
//
// fromUrl() is the one parser. It reads only the URL: "lurra:" links carry
// every kind, while links on the service's web domain (and its subdomains)
// carry only invites. The web domain is a build key; the caller passes it.
class DeepLink
{
public:
    enum class Kind { emailSignIn, save, project, invite, tab, notifications };

    static DeepLink emailSignIn(const QString &token);
    static DeepLink save(const QString &id, const std::optional<QString> &outcome = std::nullopt);
    static DeepLink project(const QString &id);
    static DeepLink invite(const QString &token);
    static DeepLink tab(RouterTab tab);
    static DeepLink notifications();

    // The link that `url` points to, or nothing when the URL is not one.
    static std::optional<DeepLink> fromUrl(const QUrl &url, const QString &webDomain);

    // 1 to 64 ASCII letters and digits (save and project identifiers).
    static bool isIdentifier(QStringView text);
    // 8 to 100 ASCII letters, digits, "-" and "_".
    static bool isInviteToken(QStringView text);

    Kind kind() const { return m_kind; }
    // The token of emailSignIn and invite, the identifier of save and project.
    QString token() const { return m_text; }
    QString id() const { return m_text; }
    // save: "yes" or "no" when the link answers whether the save was acted on.
    std::optional<QString> outcome() const { return m_outcome; }
    // tab: the tab to select.
    RouterTab tabValue() const { return m_tab; }

    friend bool operator==(const DeepLink &a, const DeepLink &b);

private:
    explicit DeepLink(Kind kind)
        : m_kind(kind)
    { }

    Kind m_kind;
    QString m_text;
    std::optional<QString> m_outcome;
    RouterTab m_tab = RouterTab::library;
};
