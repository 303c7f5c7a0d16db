#pragma once

// The rules of the sign-in screen that need no screen: how a typed address
// and a typed code are cleaned, the pages of the service's web site it
// links to, and every text it shows.

#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace signin {

// The address as it is sent: blanks at both ends removed (spaces, tabs and
// the other horizontal spaces; line breaks stay), then lower case.
QString normaliseEmail(const QString &typed);
// Whether a normalised address may be sent: it holds "@" and "." somewhere.
bool looksLikeEmail(const QString &address);

// The code field after a change: the characters of `typed` that are numbers
// (decimal digits of any script and other numeric characters), in order, at
// most six of them.
QString cleanCode(const QString &typed);
// A cleaned code as the service reads it: every decimal digit of another
// script as its ASCII digit; other characters stay.
QString codeForService(const QString &code);
// How many characters a code has when it verifies by itself.
inline constexpr int codeLength = 6;

// The service's web site: https:// and the build's web domain
// (LurraWebDomain, "lurra.app" when it is missing or not a plain host name).
QUrl webOrigin(const QJsonObject &info);
QUrl webOrigin();
// A page of that site: "terms", "privacy", "connect/apple".
QUrl webPage(const QUrl &origin, const QString &path);

} // namespace signin
