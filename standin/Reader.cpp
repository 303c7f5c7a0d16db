/*
 * Works out what a link is about from the text of its address, and supplies the wordings, colours
 * and plain pictures that go with a save. readLink is the centre: it takes the host from hostOf,
 * picks a kind by searching host and path for words, falls back step by step to a title, and
 * hashes its way to a tone and a height. Picture naming, answer labels and the PNG writer stand
 * apart from it. Nothing here changes shared state, so calls may come in any order.
 */
#include "Reader.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrl>
#include <QtEndian>

// The order matters: toneFor picks by position and toneTrio counts with a fixed 6, so moving or
// adding an entry changes the colours of existing keys.
const QStringList kTones = {QStringLiteral("sage"),  QStringLiteral("clay"),  QStringLiteral("sand"),
                            QStringLiteral("blush"), QStringLiteral("slate"), QStringLiteral("olive")};

namespace {

// Reads the first four bytes of a SHA-1 as a big-endian number, so a key gives the same value in
// every run and on every machine, which a seeded qHash would not.
quint32 digest32(const QString &key)
{
    const QByteArray h = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    return qFromBigEndian<quint32>(h.constData());
}

bool anyOf(const QString &text, const QStringList &words)
{
    for (const QString &w : words)
        if (text.contains(w))
            return true;
    return false;
}

// Tries the path segments from last to first and returns an empty string when none will do.
// "/blog/how-to-bake_bread.html" loses ".html", has its separators turned into spaces and becomes
// "How to bake bread".
QString titleFromPath(const QUrl &url)
{
    const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (auto it = segments.crbegin(); it != segments.crend(); ++it) {
        QString s = QUrl::fromPercentEncoding(it->toUtf8());
        s.remove(QRegularExpression(QStringLiteral("\\.[A-Za-z0-9]{1,5}$")));
        s.replace(QRegularExpression(QStringLiteral("[-_+]+")), QStringLiteral(" "));
        s = s.simplified();
        // Numbers and hashes make poor titles.
        if (s.size() < 3 || !s.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))))
            continue;
        s[0] = s[0].toUpper();
        return s.left(120);
    }
    return QString();
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char c : bytes) {
        crc ^= static_cast<quint8>(c);
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length field counts the data alone, while the checksum covers type and data together. type
// must point to at least four characters.
void pngChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    char length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    out.append(length, 4);
    const QByteArray typed = QByteArray(type, 4) + data;
    out.append(typed);
    char crc[4];
    qToBigEndian<quint32>(crc32(typed), crc);
    out.append(crc, 4);
}

} // namespace

QString hostOf(const QString &url)
{
    QString host = QUrl(url).host().toLower();
    if (host.startsWith(QLatin1String("www.")))
        host = host.mid(4);
    return host.isNull() ? QStringLiteral("") : host;
}

// The word lists are tried in order and the first match wins: "example.com/shop/recipe-box" is a
// product because "shop" is tested before "recipe". The query string takes no part.
LinkReading readLink(const QString &url, const QString &givenTitle)
{
    const QUrl parsed(url);
    LinkReading r;
    r.host = hostOf(url);
    const QString where = (r.host + parsed.path()).toLower();
    // Even a failed reading gets its other fields filled in, because capture stores a title, tone
    // and height before the job reports the failure.
    r.failed = r.host.isEmpty() || r.host.endsWith(QLatin1String(".invalid"))
        || !(parsed.scheme() == QLatin1String("http") || parsed.scheme() == QLatin1String("https"));
    if (anyOf(where,
              {QStringLiteral("youtube"), QStringLiteral("youtu.be"), QStringLiteral("vimeo"), QStringLiteral("/watch"),
               QStringLiteral("/video")})) {
        r.kind = QStringLiteral("video");
        r.media = QStringLiteral("video");
        r.intent = QStringLiteral("Inspire");
    } else if (anyOf(where,
                     {QStringLiteral("maps."), QStringLiteral("/maps"), QStringLiteral("/place"),
                      QStringLiteral("restaurant"), QStringLiteral("hotel"), QStringLiteral("cafe")})) {
        r.kind = QStringLiteral("place");
        r.intent = QStringLiteral("Visit");
    } else if (anyOf(where,
                     {QStringLiteral("shop"), QStringLiteral("store"), QStringLiteral("/product"),
                      QStringLiteral("/p/"), QStringLiteral("/dp/"), QStringLiteral("buy")})) {
        r.kind = QStringLiteral("product");
        r.intent = QStringLiteral("Buy");
    } else if (anyOf(where,
                     {QStringLiteral("recipe"), QStringLiteral("cook"), QStringLiteral("diy"), QStringLiteral("howto"),
                      QStringLiteral("how-to")})) {
        r.kind = QStringLiteral("recipe");
        r.intent = QStringLiteral("Try");
    } else {
        r.kind = QStringLiteral("article");
        r.intent = QStringLiteral("Inspire");
    }
    r.title = givenTitle.trimmed();
    if (r.title.isEmpty())
        r.title = titleFromPath(parsed);
    if (r.title.isEmpty())
        r.title = r.host.isEmpty() ? url.left(120) : r.host;
    QString kindWord = r.kind;
    kindWord[0] = kindWord[0].toUpper();
    r.meta = r.host.isEmpty() ? kindWord : r.host + QStringLiteral(" · ") + kindWord;
    // Links from one host share a tone, while the height comes from the whole address and varies
    // between them, from 140 to 260.
    r.tone = toneFor(r.host.isEmpty() ? url : r.host);
    r.h = 140 + digest32(url) % 121;
    return r;
}

QString toneFor(const QString &key)
{
    return kTones.at(int(digest32(key) % quint32(kTones.size())));
}

// Positions wrap round: "slate" is at 4, so its trio is slate, sage, sand. An unknown tone counts
// as position 0 and is followed by sand and slate.
QStringList toneTrio(const QString &tone)
{
    const int i = qMax(0, kTones.indexOf(tone));
    return {tone, kTones.at((i + 2) % 6), kTones.at((i + 4) % 6)};
}

QString yesLabel(const QString &intent)
{
    if (intent == QLatin1String("Buy"))
        return QStringLiteral("Bought it");
    if (intent == QLatin1String("Visit"))
        return QStringLiteral("Went there");
    if (intent == QLatin1String("Try"))
        return QStringLiteral("Tried it");
    return QStringLiteral("Used it");
}

QString yesResult(const QString &intent)
{
    if (intent == QLatin1String("Buy"))
        return QStringLiteral("Bought");
    if (intent == QLatin1String("Visit"))
        return QStringLiteral("Visited");
    if (intent == QLatin1String("Try"))
        return QStringLiteral("Tried");
    return QStringLiteral("Used");
}

QByteArray solidPng(int width, int height, quint32 rgb)
{
    QByteArray raw;
    // Each row is one filter byte plus three bytes per pixel, so a 2 × 2 picture takes 14 bytes
    // before compression.
    raw.reserve((width * 3 + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.append('\0'); // no filter
        for (int x = 0; x < width; ++x) {
            raw.append(char((rgb >> 16) & 0xff));
            raw.append(char((rgb >> 8) & 0xff));
            raw.append(char(rgb & 0xff));
        }
    }
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(quint32(width), ihdr.data());
    qToBigEndian<quint32>(quint32(height), ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 2; // truecolour
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    pngChunk(png, "IHDR", ihdr);
    pngChunk(png, "IDAT", qCompress(raw).mid(4)); // qCompress prefixes the length
    pngChunk(png, "IEND", QByteArray());
    return png;
}

PictureNaming namePicture(const QString &pageUrl, const QString &pageTitle)
{
    const QString title = pageTitle.trimmed().isEmpty() ? QStringLiteral("Picture") : pageTitle.trimmed().left(300);
    if (pageUrl.isEmpty())
        return {title, QStringLiteral("Screenshot"), QStringLiteral("Screenshot")};
    const QString host = hostOf(pageUrl);
    return {title, host.isEmpty() ? QStringLiteral("Picture") : host + QStringLiteral(" · Picture"),
            QStringLiteral("Web")};
}

// The comparison is exact, so "image/PNG" or a type with parameters after it is not accepted.
bool isPictureType(const QString &mimeType)
{
    static const QStringList types
        = {QStringLiteral("image/jpeg"), QStringLiteral("image/png"), QStringLiteral("image/gif"),
           QStringLiteral("image/webp"), QStringLiteral("image/heic")};
    return types.contains(mimeType);
}
