#include "Phrases.h"

#include "api/Save.h"

#include <QTextBoundaryFinder>
#include <QUrl>

#include <array>

using namespace Qt::StringLiterals;

namespace Phrases {

namespace {

// The first user-perceived character of s (a whole grapheme cluster).
qsizetype firstCharacterLength(const QString &s)
{
    if (s.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    const qsizetype next = finder.toNextBoundary();
    return next > 0 ? next : s.size();
}

QString firstCharacter(const QString &s)
{
    return s.left(firstCharacterLength(s));
}

// Splits at whitespace and at any of the given characters, dropping empty
// pieces.
QStringList words(const QString &s, QStringView separators)
{
    QStringList pieces;
    QString piece;
    for (QChar c : s) {
        if (c.isSpace() || separators.contains(c)) {
            if (!piece.isEmpty())
                pieces.append(std::exchange(piece, QString()));
        } else {
            piece.append(c);
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

struct SocialApp
{
    QString name;
    QStringList hosts;
};

// Searched in this order. Pinterest's own domains (pinterest.com, .fr, .co.uk
// and so on) are recognised by their "pinterest" label instead.
const std::array<SocialApp, 7> &socialApps()
{
    static const std::array<SocialApp, 7> apps{{
        {u"Instagram"_s, {u"instagram.com"_s}},
        {u"TikTok"_s, {u"tiktok.com"_s}},
        {u"Facebook"_s, {u"facebook.com"_s, u"fb.watch"_s, u"fb.com"_s}},
        {u"Pinterest"_s, {u"pin.it"_s}},
        {u"YouTube"_s, {u"youtube.com"_s, u"youtu.be"_s}},
        {u"X"_s, {u"x.com"_s, u"twitter.com"_s}},
        {u"Threads"_s, {u"threads.net"_s, u"threads.com"_s}},
    }};
    return apps;
}

struct IntentWords
{
    QString nothingFor; // the empty filter's title
    QString meaning;
    QString done; // what acting on a save is called
};

// The words of a known intent; nothing for any other value.
const IntentWords *wordsFor(const Intent &intent)
{
    static const std::array<IntentWords, 4> words{{
        {u"Nothing to buy"_s, u"something with a price"_s, u"Bought"_s},
        {u"No places to visit"_s, u"a place you could go"_s, u"Visited"_s},
        {u"Nothing to try"_s, u"a recipe or something to do"_s, u"Made it"_s},
        {u"No inspiration"_s, u"an idea to keep"_s, u"Used it"_s},
    }};
    static_assert(int(Intent::Buy) == 0 && int(Intent::Visit) == 1 && int(Intent::Try) == 2
                  && int(Intent::Inspire) == 3);
    return intent.isOther() ? nullptr : &words[std::size_t(intent.value())];
}

} // namespace

// ---- Counts and first letters --------------------------------------------------

QString plural(qint64 n, const QString &word, const std::optional<QString> &pluralWord)
{
    return QString::number(n) + u' ' + (n == 1 ? word : pluralWord.value_or(word + u's'));
}

QString lowerFirst(const QString &s)
{
    const qsizetype n = firstCharacterLength(s);
    return s.left(n).toLower() + s.mid(n);
}

QString capitalizedFirst(const QString &s)
{
    const qsizetype n = firstCharacterLength(s);
    return s.left(n).toUpper() + s.mid(n);
}

// ---- Names ---------------------------------------------------------------------

QString initials(const QString &name)
{
    const QStringList pieces = words(name, u" @._-");
    if (pieces.isEmpty())
        return u"?"_s;
    QString letters = firstCharacter(pieces.first());
    if (pieces.size() >= 2)
        letters += firstCharacter(pieces.last());
    return letters.toUpper();
}

QString profileInitials(const QString &name, const QString &email)
{
    const QStringList pieces = words(name.isEmpty() ? email : name, u" @.");
    QString letters;
    for (qsizetype i = 0; i < pieces.size() && i < 2; ++i)
        letters += firstCharacter(pieces[i]);
    return letters.toUpper();
}

QString firstName(const QString &name)
{
    qsizetype start = 0;
    qsizetype end = name.size();
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && isBlank(name[start]))
        ++start;
    while (end > start && isBlank(name[end - 1]))
        --end;
    const auto pieces = QStringView(name).mid(start, end - start).split(u' ', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? name : pieces.first().toString();
}

QString namesList(const QStringList &names, qsizetype max)
{
    const qsizetype count = names.size();
    if (count == 0)
        return {};
    if (count == 1)
        return names.first();
    if (count > max) {
        return QStringList(names.mid(0, std::max<qsizetype>(max, 0))).join(u", "_s) + u" and "_s
            + QString::number(count - max) + u" more"_s;
    }
    return QStringList(names.mid(0, count - 1)).join(u", "_s) + u" and "_s + names.last();
}

// ---- Hosts -----------------------------------------------------------------------

namespace {

// The host of a link as it is written in it: after "scheme://" and any
// "user@", up to the port, path, query or fragment. Empty when the text has no
// such part.
QStringView writtenHost(QStringView url)
{
    const qsizetype start = url.indexOf(u"://");
    if (start < 0)
        return {};
    QStringView authority = url.mid(start + 3);
    for (qsizetype i = 0; i < authority.size(); ++i) {
        const QChar c = authority[i];
        if (c == u'/' || c == u'?' || c == u'#') {
            authority = authority.left(i);
            break;
        }
    }
    authority = authority.mid(authority.lastIndexOf(u'@') + 1);
    if (!authority.startsWith(u'[')) {
        const qsizetype colon = authority.lastIndexOf(u':');
        if (colon >= 0)
            authority = authority.left(colon);
    }
    return authority;
}

} // namespace

QString host(const QString &url)
{
    // Tolerant: links pasted from anywhere carry bars and spaces in their
    // paths and queries; the host itself is still checked.
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid())
        return url;
    // The ASCII (punycode) form: a look-alike letter cannot pass for another.
    QString name = parsed.host(QUrl::FullyEncoded);
    if (name.isEmpty())
        return url;
    // Parsing lower-cases the host; keep its letters as they are written when
    // the written host is that same ASCII name.
    const QStringView written = writtenHost(url);
    if (written.compare(name, Qt::CaseInsensitive) == 0)
        name = written.toString();
    return name.startsWith(u"www."_s) ? name.mid(4) : name;
}

std::optional<QString> socialApp(const std::optional<QString> &url)
{
    if (!url)
        return std::nullopt;
    const QString h = host(*url).toLower();
    if (h.split(u'.').contains(u"pinterest"_s))
        return u"Pinterest"_s;
    for (const SocialApp &app : socialApps()) {
        for (const QString &domain : app.hosts) {
            if (h == domain || h.endsWith(u'.' + domain))
                return app.name;
        }
    }
    return std::nullopt;
}

// ---- Sources ---------------------------------------------------------------------

QString sourceLabel(const Save &save)
{
    if (save.isScreenshot())
        return u"View screenshot"_s;
    if (const auto app = socialApp(save.url))
        return u"Open in "_s + *app;
    return u"Open "_s + host(*save.url);
}

QString sourceName(const Save &save)
{
    if (save.isScreenshot())
        return u"Screenshot"_s;
    if (save.source.app == u"Web"_s)
        return host(*save.url);
    return save.source.app;
}

// ---- Intent words ------------------------------------------------------------------

QString nothingFor(const Intent &intent)
{
    if (const IntentWords *words = wordsFor(intent))
        return words->nothingFor;
    return u"No "_s + intent.rawValue() + u" saves"_s;
}

QString intentMeaning(const Intent &intent)
{
    if (const IntentWords *words = wordsFor(intent))
        return words->meaning;
    return u"that kind of thing"_s;
}

QString doneLabel(const Intent &intent)
{
    if (const IntentWords *words = wordsFor(intent))
        return words->done;
    return u"Done"_s;
}

// ---- Tile line ---------------------------------------------------------------------

QString tileMeta(const Save &save)
{
    switch (save.status.value()) {
    case SaveStatus::Failed: return u"Zib couldn’t read this"_s;
    case SaveStatus::Processing:
        return save.origin == u"image"_s ? u"Reading the screenshot…"_s : u"Reading the post…"_s;
    case SaveStatus::Ready:
    case SaveStatus::Other: break;
    }
    return save.meta;
}

// ---- Avatar tone -------------------------------------------------------------------

int avatarToneIndex(const QString &id)
{
    quint32 hash = 0x811C9DC5u;
    for (const char byte : id.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return int(hash % 6);
}

// ---- Freezes -----------------------------------------------------------------------

QString freezeLine(int perMonth, int left)
{
    if (left < perMonth && left < 1)
        return u"No freezes left this month"_s;
    if (left < perMonth)
        return QString::number(left) + u" of "_s + QString::number(perMonth) + u" freezes left this month"_s;
    // "1 freeze a month", "2 freezes a month".
    return plural(perMonth, u"freeze"_s) + u" a month"_s;
}

} // namespace Phrases
