/*
 * Gives HTTP messages their value-level rules without opening a connection. Method names convert
 * both ways through one switch, and header lookup and removal both ignore case, so a field set
 * under one spelling is found and replaced under another. The two URL tests work on the parts QUrl
 * has parsed: one for loopback hosts, one for equal origins.
 */
#include "api/HTTPTransport.h"

#include <arpa/inet.h>

QByteArray rawValue(HTTPMethod method)
{
    switch (method) {
    case HTTPMethod::Get: return QByteArrayLiteral("GET");
    case HTTPMethod::Post: return QByteArrayLiteral("POST");
    case HTTPMethod::Patch: return QByteArrayLiteral("PATCH");
    case HTTPMethod::Delete: return QByteArrayLiteral("DELETE");
    }
    return {};
}

std::optional<HTTPMethod> httpMethodFromRawValue(QStringView raw)
{
    // Compares with rawValue() itself so the two directions agree; a new method must join this
    // list as well as the switch.
    for (HTTPMethod m : {HTTPMethod::Get, HTTPMethod::Post, HTTPMethod::Patch, HTTPMethod::Delete}) {
        if (raw == QLatin1StringView(rawValue(m)))
            return m;
    }
    return std::nullopt;
}

std::optional<QByteArray> headerValue(const QList<HTTPHeader> &headers, QByteArrayView name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

void HTTPRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    // Removing first leaves one field of that name, now last in the list.
    removeHeader(name);
    headers.append({name, value});
}

void HTTPRequest::removeHeader(QByteArrayView name)
{
    headers.removeIf([&](const HTTPHeader &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

// m_what reads the member m_detail because the parameter has been moved from by then; m_detail
// must stay declared before m_what.
TransportError::TransportError(Kind kind, QString detail)
    : m_kind(kind)
    , m_detail(std::move(detail))
    , m_what((kind == Kind::TimedOut ? QByteArrayLiteral("timed out") : QByteArrayLiteral("transport failed"))
             + (m_detail.isEmpty() ? QByteArray() : ": " + m_detail.toUtf8()))
{ }

bool isLoopback(const QUrl &url)
{
    const QString host = url.host();
    if (host.compare(QLatin1StringView("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // A URL's host is an address in its one canonical form (QUrl writes
    // 127.1 or 0x7f.0.0.1 as 127.0.0.1, an IPv6 one without brackets), which
    // the C library reads: the configuration checks this at every start of
    // programs that load no network library.
    QByteArray text = host.toLatin1();
    // inet_pton takes no zone, so "::1%lo" is cut to "::1".
    if (const qsizetype scope = text.indexOf('%'); scope >= 0)
        text.truncate(scope);
    in_addr v4{};
    in6_addr v6{};
    if (::inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    if (::inet_pton(AF_INET6, text.constData(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    return false;
}

static int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1StringView("https"))
        return 443;
    if (scheme == QLatin1StringView("http"))
        return 80;
    return -1;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const QString scheme = a.scheme().toLower();
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort(scheme)) == b.port(defaultPort(scheme));
}
