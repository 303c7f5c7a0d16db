#include "app/core/DeepLink.h"

#include <QStringList>
#include <QUrlQuery>

namespace {

bool isAsciiAlphanumeric(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// The path's parts, each percent-decoded. The path is split on its literal
// slashes before decoding, so an encoded slash ("%2F") stays inside its part
// (and then fails every character rule) instead of adding a part.
QStringList pathParts(const QUrl &url)
{
    QStringList parts;
    const QString path = url.path(QUrl::FullyEncoded);
    for (const QString &raw : path.split(u'/', Qt::SkipEmptyParts))
        parts.append(QUrl::fromPercentEncoding(raw.toUtf8()));
    return parts;
}

// The value of the first query item called exactly `name` (decoded); nothing
// when there is no such item.
std::optional<QString> queryValue(const QUrl &url, QStringView name)
{
    if (!url.hasQuery())
        return std::nullopt;
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

std::optional<DeepLink> webLink(const QUrl &url)
{
    const QStringList parts = pathParts(url);
    if (parts.size() == 2 && (parts[0] == u"i" || parts[0] == u"invite") && DeepLink::isInviteToken(parts[1])) {
        return DeepLink::invite(parts[1]);
    }
    return std::nullopt;
}

std::optional<DeepLink> schemeLink(const QUrl &url)
{
    QStringList parts;
    const QString host = url.host(QUrl::FullyDecoded);
    if (!host.isEmpty())
        parts.append(host);
    parts.append(pathParts(url));
    if (parts.isEmpty())
        return DeepLink::tab(RouterTab::library);

    const QString first = parts[0].toLower();
    const std::optional<QString> second = parts.size() > 1 ? std::optional<QString>(parts[1]) : std::nullopt;
    const std::optional<QString> candidateId = second && DeepLink::isIdentifier(*second) ? second : std::nullopt;

    if (first == u"auth") {
        const std::optional<QString> token = queryValue(url, u"token");
        if (second == u"email" && token && !token->isEmpty())
            return DeepLink::emailSignIn(*token);
        return std::nullopt;
    }
    if (first == u"save") {
        if (!candidateId)
            return std::nullopt;
        std::optional<QString> outcome = queryValue(url, u"outcome");
        if (outcome != u"yes" && outcome != u"no")
            outcome.reset();
        return DeepLink::save(*candidateId, outcome);
    }
    if (first == u"project")
        return candidateId ? std::optional(DeepLink::project(*candidateId)) : std::nullopt;
    if (first == u"invite") {
        if (second && DeepLink::isInviteToken(*second))
            return DeepLink::invite(*second);
        return std::nullopt;
    }
    if (first == u"notifications")
        return DeepLink::notifications();
    if (first == u"settings")
        return DeepLink::tab(RouterTab::profile);
    if (const std::optional<RouterTab> tab = RouterTabs::fromRawValue(first))
        return DeepLink::tab(*tab);
    return std::nullopt;
}

} // namespace

DeepLink DeepLink::emailSignIn(const QString &token)
{
    DeepLink link(Kind::emailSignIn);
    link.m_text = token;
    return link;
}

DeepLink DeepLink::save(const QString &id, const std::optional<QString> &outcome)
{
    DeepLink link(Kind::save);
    link.m_text = id;
    link.m_outcome = outcome;
    return link;
}

DeepLink DeepLink::project(const QString &id)
{
    DeepLink link(Kind::project);
    link.m_text = id;
    return link;
}

DeepLink DeepLink::invite(const QString &token)
{
    DeepLink link(Kind::invite);
    link.m_text = token;
    return link;
}

DeepLink DeepLink::tab(RouterTab tab)
{
    DeepLink link(Kind::tab);
    link.m_tab = tab;
    return link;
}

DeepLink DeepLink::notifications()
{
    return DeepLink(Kind::notifications);
}

bool DeepLink::isIdentifier(QStringView text)
{
    if (text.isEmpty() || text.size() > 64)
        return false;
    for (QChar c : text) {
        if (!isAsciiAlphanumeric(c))
            return false;
    }
    return true;
}

bool DeepLink::isInviteToken(QStringView text)
{
    if (text.size() < 8 || text.size() > 100)
        return false;
    for (QChar c : text) {
        if (!isAsciiAlphanumeric(c) && c != u'-' && c != u'_')
            return false;
    }
    return true;
}

std::optional<DeepLink> DeepLink::fromUrl(const QUrl &url, const QString &webDomain)
{
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        const QString host = url.host(QUrl::FullyEncoded).toLower();
        const QString domain = webDomain.toLower();
        if (!host.isEmpty() && !domain.isEmpty() && (host == domain || host.endsWith(u'.' + domain))) {
            return webLink(url);
        }
    }
    if (scheme != u"lurra")
        return std::nullopt;
    return schemeLink(url);
}

bool operator==(const DeepLink &a, const DeepLink &b)
{
    if (a.m_kind != b.m_kind)
        return false;
    switch (a.m_kind) {
    case DeepLink::Kind::emailSignIn:
    case DeepLink::Kind::invite:
    case DeepLink::Kind::project: return a.m_text == b.m_text;
    case DeepLink::Kind::save: return a.m_text == b.m_text && a.m_outcome == b.m_outcome;
    case DeepLink::Kind::tab: return a.m_tab == b.m_tab;
    case DeepLink::Kind::notifications: return true;
    }
    return false;
}
