// Frames, callers and host manifests of the native-messaging host.
#include "extensions/safari/NativeMessaging.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace nativemessaging;

namespace {
QByteArray header(quint32 length)
{
    QByteArray h(4, Qt::Uninitialized);
    std::memcpy(h.data(), &length, 4);
    return h;
}
} // namespace

class TestNativeMessaging : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodesAcrossChunkBoundaries();
    void oversizedFramesAreSkippedNotHeld();
    void endInsideAFrame();
    void encodeRefusesOverLimit();
    void callers_data();
    void callers();
    void manifests();
};

void TestNativeMessaging::decodesAcrossChunkBoundaries()
{
    const QByteArray stream = *encodeFrame("{\"a\":1}") + *encodeFrame("") + *encodeFrame("[2]");
    // Every split of the stream into two chunks yields the same three messages.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        FrameDecoder decoder;
        auto events = decoder.feed(stream.left(cut));
        events += decoder.feed(stream.mid(cut));
        QCOMPARE(events.size(), 3);
        QCOMPARE(events[0].payload, QByteArray("{\"a\":1}"));
        QCOMPARE(events[1].payload, QByteArray());
        QCOMPARE(events[2].payload, QByteArray("[2]"));
        QVERIFY(!decoder.midFrame());
    }
}

void TestNativeMessaging::oversizedFramesAreSkippedNotHeld()
{
    FrameDecoder decoder(8);
    auto events = decoder.feed(header(20));
    QCOMPARE(events.size(), 1); // reported at its header, before its bytes
    QCOMPARE(events[0].kind, FrameDecoder::Event::Kind::Oversized);
    QCOMPARE(events[0].length, 20u);
    events = decoder.feed(QByteArray(20, 'x') + *encodeFrame("ok", 8));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events[0].kind, FrameDecoder::Event::Kind::Message);
    QCOMPARE(events[0].payload, QByteArray("ok"));

    // The real limit: 1 MiB is accepted, one byte more is refused.
    FrameDecoder real;
    QCOMPARE(real.feed(header(kMaxFrameBytes + 1)).value(0).kind, FrameDecoder::Event::Kind::Oversized);
    FrameDecoder atLimit;
    QVERIFY(atLimit.feed(header(kMaxFrameBytes)).isEmpty());
    QVERIFY(atLimit.midFrame());
}

void TestNativeMessaging::endInsideAFrame()
{
    FrameDecoder decoder;
    QVERIFY(decoder.feed(QByteArray("\x05\x00", 2)).isEmpty());
    QVERIFY(decoder.midFrame());
    FrameDecoder payload;
    QVERIFY(payload.feed(header(5) + "abc").isEmpty());
    QVERIFY(payload.midFrame());
}

void TestNativeMessaging::encodeRefusesOverLimit()
{
    QVERIFY(encodeFrame(QByteArray(kMaxFrameBytes, 'x')));
    QVERIFY(!encodeFrame(QByteArray(kMaxFrameBytes + 1, 'x')));
    QCOMPARE(encodeFrame("ab")->left(4), header(2));
}

void TestNativeMessaging::callers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("browser"); // firefox | chromium | none
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("firefox") << QStringList{"host", "/home/u/.mozilla/native-messaging-hosts/x.json", "ext@lurra"}
                             << "firefox"
                             << "ext@lurra" << true;
    QTest::newRow("firefox other id") << QStringList{"host", "/m/x.json", "evil@example"} << "firefox"
                                      << "evil@example" << false;
    QTest::newRow("chromium") << QStringList{"host", "chrome-extension://abcdefgh/"} << "chromium"
                              << "abcdefgh" << true;
    QTest::newRow("chromium with window")
        << QStringList{"host", "chrome-extension://abcdefgh/", "--parent-window=0"} << "chromium"
        << "abcdefgh" << true;
    QTest::newRow("chromium other id") << QStringList{"host", "chrome-extension://zzzz/"} << "chromium"
                                       << "zzzz" << false;
    QTest::newRow("chromium path trick") << QStringList{"host", "chrome-extension://abcdefgh/x/"} << "none"
                                         << "" << false;
    QTest::newRow("nothing") << QStringList{"host"} << "none"
                             << "" << false;
    QTest::newRow("stray words") << QStringList{"host", "hello", "abcdefgh"} << "none"
                                 << "" << false;
}

void TestNativeMessaging::callers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, browser);
    QFETCH(QString, id);
    QFETCH(bool, allowed);
    const AllowedExtensions ids{QStringLiteral("ext@lurra"), QStringLiteral("abcdefgh")};
    const auto caller = callerFromArguments(arguments);
    if (browser == "none") {
        QVERIFY(!caller);
        return;
    }
    QVERIFY(caller);
    QCOMPARE(caller->browser == Caller::Browser::Firefox ? QStringLiteral("firefox") : QStringLiteral("chromium"),
             browser);
    QCOMPARE(caller->id, id);
    QCOMPARE(ids.allows(*caller), allowed);
    // An id the build does not name is never allowed, even an empty one.
    QVERIFY(!AllowedExtensions{}.allows(*caller));
}

void TestNativeMessaging::manifests()
{
    QTemporaryDir home;
    const QString config = home.path() + "/.config";
    const AllowedExtensions ids{QStringLiteral("ext@lurra"), QStringLiteral("abcdefgh")};

    const QList<Browser> all = browsersFromArgument("all").value();
    for (Browser b : all) {
        QVERIFY(!isManifestInstalled(b, home.path(), config));
        const auto result = installManifest(b, "/usr/bin/lurra-safari", ids, home.path(), config);
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(isManifestInstalled(b, home.path(), config));
        QFile file(manifestPath(b, home.path(), config));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject m = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(m["name"].toString(), QString::fromLatin1(kHostName));
        QCOMPARE(m["type"].toString(), QStringLiteral("stdio"));
        QCOMPARE(m["path"].toString(), QStringLiteral("/usr/bin/lurra-safari"));
        if (b == Browser::Firefox) {
            QCOMPARE(m["allowed_extensions"].toArray(), QJsonArray{"ext@lurra"});
            QVERIFY(!m.contains("allowed_origins"));
        } else {
            QCOMPARE(m["allowed_origins"].toArray(), QJsonArray{"chrome-extension://abcdefgh/"});
        }
        QVERIFY(uninstallManifest(b, home.path(), config).ok);
        QVERIFY(!isManifestInstalled(b, home.path(), config));
        QVERIFY(uninstallManifest(b, home.path(), config).ok); // twice is fine
    }

    // Nothing is written for a browser whose extension this build does not name.
    QVERIFY(!installManifest(Browser::Chrome, "/usr/bin/lurra-safari", {QStringLiteral("ext@lurra"), {}}, home.path(),
                             config)
                 .ok);
    QVERIFY(!isManifestInstalled(Browser::Chrome, home.path(), config));
    QVERIFY(!installManifest(Browser::Firefox, "lurra-safari", ids, home.path(), config).ok);
    QVERIFY(!browsersFromArgument("safari"));

    // The host name is one browsers accept: lower-case letters, digits, "_" and ".".
    for (QChar c : QString::fromLatin1(kHostName))
        QVERIFY(c.isDigit() || (c >= 'a' && c <= 'z') || c == '_' || c == '.');
}

QTEST_GUILESS_MAIN(TestNativeMessaging)
#include "tst_safari_nativemessaging.moc"
