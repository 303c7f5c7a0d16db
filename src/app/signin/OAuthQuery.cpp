/*
 * Writes pairs once for both uses, so URL and form are escaped alike; a space becomes "%20", not
 * "+".
 */
#include "app/signin/OAuthQuery.h"

namespace oauth {

QByteArray encode(const Pairs &pairs)
{
    QByteArray out;
    for (const auto &[name, value] : pairs) {
        if (!out.isEmpty())
            out += '&';
        out += name.toUtf8() + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

void setQuery(QUrl &url, const Pairs &pairs)
{
    // The text is already percent-encoded; setting it as decoded text would turn each "%" into
    // "%25".
    url.setQuery(QString::fromLatin1(encode(pairs)), QUrl::StrictMode);
}

} // namespace oauth
