#pragma once
// Property lists as desktops save them: the XML form and the binary
// "bplist00" form. A link saved by a desktop (a `.webloc` file) is a property
// list whose top dictionary holds the address under "URL".
//
// Both readers take bytes from anywhere: they refuse files over
// maxPropertyListSize before looking at them, check every offset, count and
// reference against the file, refuse nesting deeper than
// maxPropertyListDepth (and so every cycle), and never expand XML entities.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

inline constexpr qsizetype maxPropertyListSize = 1024 * 1024;
inline constexpr int maxPropertyListDepth = 64;

// The value at the top of a property list, as a QVariant:
//   dict → QVariantMap, array (and binary set) → QVariantList,
//   string → QString, integer → qint64 (quint64 above its range),
//   real → double, bool → bool, data → QByteArray, date → QDateTime (UTC),
//   binary null and uid → an invalid QVariant.
// No value and a reason in *error when the bytes are no property list.
std::optional<QVariant> readPropertyList(const QByteArray &bytes, QString *error = nullptr);

// The address in a saved link: the top dictionary's "URL" string, when it
// reads as an absolute URL (any scheme).
std::optional<QUrl> readWebloc(const QByteArray &bytes, QString *error = nullptr);
