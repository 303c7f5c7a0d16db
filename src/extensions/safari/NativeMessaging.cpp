/*
 * Translates between a browser's byte stream and whole messages, identifies the extension that
 * started the host, and manages the per-user manifests through which browsers find it. The decoder
 * carries partial headers and payloads from one feed to the next, so one instance must see a
 * stream's bytes in order. Installing fills a built-in JSON template and writes it to the path
 * manifestPath gives; removal and both status checks use that same path, so they agree on which
 * file they mean.
 */
#include "NativeMessaging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <cstring>

namespace nativemessaging {

// Alternates between collecting four header bytes and consuming m_remaining payload bytes until
// the chunk is used up. Fed 10 bytes that hold a header announcing 3, those 3 bytes and 3 more, it
// returns one Message and keeps the last 3 as a partial header, so midFrame() is then true.
QList<FrameDecoder::Event> FrameDecoder::feed(const char *data, qsizetype size)
{
    QList<Event> events;
    qsizetype pos = 0;
    while (pos < size) {
        if (m_remaining == 0 && !m_skipping && m_payload.isEmpty()) {
            // Reading a header.
            const qsizetype take = std::min<qsizetype>(4 - m_header.size(), size - pos);
            m_header.append(data + pos, take);
            pos += take;
            // Still short of four bytes means the chunk is used up; the partial header waits in
            // m_header for the next call.
            if (m_header.size() < 4)
                break;
            quint32 length = 0;
            // Copied instead of read through a cast pointer, which would need the buffer to be
            // aligned for a quint32.
            std::memcpy(&length, m_header.constData(), 4);
            m_header.clear();
            // A length equal to the limit is accepted. Under the default, 1048576 passes, while
            // 1048577 gives an Oversized event and that many bytes to drop; counting them off is
            // what finds the start of the next header.
            if (length > m_max) {
                events.append({Event::Kind::Oversized, {}, length});
                m_remaining = length;
                m_skipping = true;
                continue;
            }
            // An empty frame must be reported here: m_remaining would stay 0, the loop would move
            // on to the next header, and the message would get no event.
            if (length == 0) {
                events.append({Event::Kind::Message, {}, 0});
                continue;
            }
            m_remaining = length;
            // The check against m_max above bounds this, so an announced length cannot reserve
            // more than the limit.
            m_payload.reserve(length);
            continue;
        }
        const qsizetype take = std::min<qsizetype>(m_remaining, size - pos);
        if (!m_skipping)
            m_payload.append(data + pos, take);
        pos += take;
        m_remaining -= quint32(take);
        if (m_remaining == 0) {
            if (!m_skipping) {
                events.append({Event::Kind::Message, m_payload, quint32(m_payload.size())});
                // An empty payload is part of the test for reading a header, so it is cleared
                // before the next frame; the event keeps the bytes.
                m_payload = QByteArray();
            }
            m_skipping = false;
        }
    }
    return events;
}

std::optional<QByteArray> encodeFrame(const QByteArray &payload, quint32 maxFrame)
{
    // Compared in 64 bits before the narrowing below, where a payload of 4294967297 bytes would
    // become a length of 1.
    if (quint64(payload.size()) > maxFrame)
        return std::nullopt;
    const quint32 length = quint32(payload.size());
    QByteArray frame(4, Qt::Uninitialized);
    std::memcpy(frame.data(), &length, 4);
    frame.append(payload);
    return frame;
}

// The first argument with the Chromium prefix decides: if its id is malformed the result is empty,
// and the Firefox form is not tried. After the prefix, "abc/" gives the id "abc", while "abc/def"
// gives nothing.
std::optional<Caller> callerFromArguments(const QStringList &arguments)
{
    static const QString chromePrefix = QStringLiteral("chrome-extension://");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg.startsWith(chromePrefix)) {
            QString id = arg.mid(chromePrefix.size());
            if (id.endsWith(QLatin1Char('/')))
                id.chop(1);
            if (id.isEmpty() || id.contains(QLatin1Char('/')))
                return std::nullopt;
            return Caller{Caller::Browser::Chromium, id};
        }
    }
    // Firefox: host MANIFEST-PATH EXTENSION-ID
    if (arguments.size() >= 3 && arguments.at(1).endsWith(QLatin1String(".json")) && !arguments.at(2).isEmpty())
        return Caller{Caller::Browser::Firefox, arguments.at(2)};
    return std::nullopt;
}

// An id left empty in the build allows nobody, not even a caller whose own id is empty. The
// comparison is exact, letter case included.
bool AllowedExtensions::allows(const Caller &caller) const
{
    const QString &allowed = caller.browser == Caller::Browser::Firefox ? firefox : chromium;
    return !allowed.isEmpty() && caller.id == allowed;
}

// These names appear in result messages and are also what browsersFromArgument accepts, so
// changing one changes the accepted arguments.
QString browserName(Browser browser)
{
    switch (browser) {
    case Browser::Firefox: return QStringLiteral("firefox");
    case Browser::Chromium: return QStringLiteral("chromium");
    case Browser::Chrome: return QStringLiteral("chrome");
    }
    return {};
}

// An empty argument means all three browsers. Names are matched with their letter case, so
// "Firefox" gives nullopt.
std::optional<QList<Browser>> browsersFromArgument(const QString &argument)
{
    if (argument.isEmpty() || argument == QLatin1String("all"))
        return QList<Browser>{Browser::Firefox, Browser::Chromium, Browser::Chrome};
    for (Browser b : {Browser::Firefox, Browser::Chromium, Browser::Chrome})
        if (argument == browserName(b))
            return QList<Browser>{b};
    return std::nullopt;
}

QString manifestPath(Browser browser, const QString &home, const QString &configHome)
{
    const QString file = QLatin1String(kHostName) + QLatin1String(".json");
    switch (browser) {
    case Browser::Firefox: return home + QLatin1String("/.mozilla/native-messaging-hosts/") + file;
    case Browser::Chromium: return configHome + QLatin1String("/chromium/NativeMessagingHosts/") + file;
    case Browser::Chrome: return configHome + QLatin1String("/google-chrome/NativeMessagingHosts/") + file;
    }
    return {};
}

namespace {

// Replaces the placeholders ("@NAME@") in every string of a template, in
// one pass, so a value is written escaped as JSON needs and is never read
// again for placeholders, whatever it holds.
QJsonValue filled(const QJsonValue &value, const QHash<QString, QString> &fields)
{
    if (value.isString()) {
        static const QRegularExpression placeholder(QStringLiteral("@[A-Z_]+@"));
        const QString text = value.toString();
        QString out;
        qsizetype from = 0;
        // With "/opt/h" for @HOST_PATH@, "x@HOST_PATH@y" matches from 1 to 12: "x" is copied, the
        // value added, and `from` becomes 12, so the tail "y" follows the loop.
        for (const QRegularExpressionMatch &match : placeholder.globalMatch(text)) {
            out += QStringView(text).mid(from, match.capturedStart() - from);
            // A placeholder without a field is its own default and stays in the text as written.
            out += fields.value(match.captured(), match.captured());
            from = match.capturedEnd();
        }
        out += QStringView(text).mid(from);
        return out;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(filled(item, fields));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject object = value.toObject();
        // Only values are filled; keys are kept as the template has them.
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), filled(it.value(), fields));
        return out;
    }
    return value;
}

} // namespace

// Chromium and Chrome share one template. Empty bytes mean it could not be opened, which
// installManifest reports as a failure.
QByteArray manifestJson(Browser browser, const QString &hostPath, const AllowedExtensions &ids)
{
    // The shapes live in packaging/native-messaging, compiled in.
    QFile file(browser == Browser::Firefox ? QStringLiteral(":/native-messaging/firefox.json")
                                           : QStringLiteral(":/native-messaging/chromium.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
    const QHash<QString, QString> fields{
        {QStringLiteral("@HOST_NAME@"), QLatin1String(kHostName)},
        {QStringLiteral("@HOST_PATH@"), hostPath},
        {QStringLiteral("@FIREFOX_EXTENSION_ID@"), ids.firefox},
        {QStringLiteral("@CHROMIUM_EXTENSION_ID@"), ids.chromium},
    };
    return QJsonDocument(filled(manifest, fields).toObject()).toJson(QJsonDocument::Indented);
}

// The checks that need no writing come first, so an install refused by them leaves the disk
// untouched. Installing again replaces the manifest, which is how a changed host path gets
// recorded.
ManifestResult installManifest(Browser browser, const QString &hostPath, const AllowedExtensions &ids,
                               const QString &home, const QString &configHome)
{
    const QString name = browserName(browser);
    const QString &id = browser == Browser::Firefox ? ids.firefox : ids.chromium;
    if (id.isEmpty())
        return {false, QStringLiteral("%1: this build names no extension for it; nothing installed").arg(name)};
    if (!QFileInfo(hostPath).isAbsolute())
        return {false, QStringLiteral("%1: the host path must be absolute").arg(name)};
    const QByteArray json = manifestJson(browser, hostPath, ids);
    if (json.isEmpty())
        return {false, QStringLiteral("%1: this build carries no manifest for it; nothing installed").arg(name)};
    const QString path = manifestPath(browser, home, configHome);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return {false, QStringLiteral("%1: could not create %2").arg(name, QFileInfo(path).absolutePath())};
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves an
    // earlier manifest as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) < 0 || !file.commit())
        return {false, QStringLiteral("%1: could not write %2").arg(name, path)};
    return {true, QStringLiteral("%1: installed %2").arg(name, path)};
}

// A manifest that is not there counts as success, so removing twice does no harm.
ManifestResult uninstallManifest(Browser browser, const QString &home, const QString &configHome)
{
    const QString name = browserName(browser);
    const QString path = manifestPath(browser, home, configHome);
    if (!QFileInfo::exists(path))
        return {true, QStringLiteral("%1: not installed").arg(name)};
    if (!QFile::remove(path))
        return {false, QStringLiteral("%1: could not remove %2").arg(name, path)};
    return {true, QStringLiteral("%1: removed %2").arg(name, path)};
}

// Looks at existence only; manifestStartsHost also reads the contents.
bool isManifestInstalled(Browser browser, const QString &home, const QString &configHome)
{
    return QFileInfo::exists(manifestPath(browser, home, configHome));
}

bool manifestStartsHost(Browser browser, const QString &hostPath, const QString &home, const QString &configHome)
{
    QFile file(manifestPath(browser, home, configHome));
    // A manifest is a few hundred bytes; anything much larger is not ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return false;
    // Malformed JSON becomes an empty object, whose missing name reads as an empty string and
    // fails the comparison.
    const QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
    return manifest.value(QLatin1String("name")).toString() == QLatin1String(kHostName)
        && manifest.value(QLatin1String("path")).toString() == hostPath;
}

} // namespace nativemessaging
