#pragma once

// The two ways the sign-in flows write name-value pairs: the query of an
// authorization URL and the form body of a token request. Values are
// percent-encoded so that only letters, digits and "-", ".", "_", "~" stay as
// they are; names are written as they are.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace oauth {

using Pairs = QList<QPair<QString, QString>>;

// "name=value&…" in the given order.
QByteArray encode(const Pairs &pairs);
// Replaces the query of `url` by the pairs, in the given order.
void setQuery(QUrl &url, const Pairs &pairs);

} // namespace oauth
