#pragma once

#include "api/OpenEnum.h"

#include <QString>
#include <QStringList>

#include <optional>

struct Save;

// The English wording rules the screens share: counts, initials and names,
// hosts and sources of saves, intent words, tile lines and the freeze line.
namespace Phrases {

// "1 save", "0 saves", "3 people" (with plural "people").
QString plural(qint64 n, const QString &word, const std::optional<QString> &plural = std::nullopt);
// The first user-perceived character lower- or upper-cased, the rest unchanged.
QString lowerFirst(const QString &s);
QString capitalizedFirst(const QString &s);

// The avatar's letters: first and last word, "?" when there is none.
QString initials(const QString &name);
// The profile's letters: first two words of the name (else the e-mail).
QString profileInitials(const QString &name, const QString &email);
QString firstName(const QString &name);
// "A, B and C"; past max names, "A, B and 3 more".
QString namesList(const QStringList &names, qsizetype max);

// The host of a link without one leading "www.", or the text unchanged when
// it is no link with a host.
QString host(const QString &url);
// The social app a link belongs to ("Instagram"), by its host.
std::optional<QString> socialApp(const std::optional<QString> &url);

// The caption of the link that opens a save's source: "View screenshot",
// "Open in Instagram", "Open example.com".
QString sourceLabel(const Save &save);
// Where a save came from: "Screenshot", the web host or the source app.
QString sourceName(const Save &save);

// Intent words: the empty filter's title, what the intent means and what
// acting on a save of it is called.
QString nothingFor(const Intent &intent);
QString intentMeaning(const Intent &intent);
QString doneLabel(const Intent &intent);

// The small line under a save's title in a tile.
QString tileMeta(const Save &save);

// The avatar colour of a person: an index into the six design tones (sage,
// clay, sand, blush, slate, olive), from the 32-bit FNV-1a hash of the UTF-8
// bytes of the person's identifier, so one identifier always gets one colour.
int avatarToneIndex(const QString &id);

// How many freezes the streak has this month.
QString freezeLine(int perMonth, int left);

} // namespace Phrases
