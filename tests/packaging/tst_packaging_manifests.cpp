// The browsers' host manifests as `lurra-safari --install` writes them from
// the templates in packaging/native-messaging: byte for byte what the
// browsers have been given so far, with any host path written safely.

#include "extensions/safari/NativeMessaging.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace nativemessaging;

Q_DECLARE_METATYPE(nativemessaging::Browser)

class ManifestsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void written_data()
    {
        QTest::addColumn<Browser>("browser");
        QTest::addColumn<QString>("hostPath");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray firefox = "{\n"
                                   "    \"allowed_extensions\": [\n"
                                   "        \"extension@lurra.app\"\n"
                                   "    ],\n"
                                   "    \"description\": \"Lurra: save links and pictures from your browser\",\n"
                                   "    \"name\": \"com.quorvane.lurra\",\n"
                                   "    \"path\": \"PATH\",\n"
                                   "    \"type\": \"stdio\"\n"
                                   "}\n";
        QByteArray chromium = firefox;
        chromium.replace("allowed_extensions", "allowed_origins")
            .replace("extension@lurra.app", "chrome-extension://abcdefghijklmnopabcdefghijklmnop/");
        const auto row
            = [](const char *name, Browser browser, const QString &path, QByteArray bytes, const QByteArray &json) {
                  QTest::newRow(name) << browser << path << bytes.replace("PATH", json);
              };
        row("firefox", Browser::Firefox, QStringLiteral("/usr/bin/lurra-safari"), firefox, "/usr/bin/lurra-safari");
        row("chromium", Browser::Chromium, QStringLiteral("/usr/bin/lurra-safari"), chromium, "/usr/bin/lurra-safari");
        row("chrome", Browser::Chrome, QStringLiteral("/usr/bin/lurra-safari"), chromium, "/usr/bin/lurra-safari");
        // Quotes, backslashes and letters beyond ASCII are escaped or kept as JSON
        // says; a placeholder's name inside a path is a path, not a placeholder.
        row("odd path", Browser::Firefox,
            QString::fromUtf8("/home/zoë/My \"bin\"\\@CHROMIUM_EXTENSION_ID@/lurra-safari"), firefox,
            "/home/zo\xc3\xab/My \\\"bin\\\"\\\\@CHROMIUM_EXTENSION_ID@/lurra-safari");
    }

    void written()
    {
        QFETCH(Browser, browser);
        QFETCH(QString, hostPath);
        QFETCH(QByteArray, expected);
        const AllowedExtensions ids{QStringLiteral("extension@lurra.app"),
                                    QStringLiteral("abcdefghijklmnopabcdefghijklmnop")};
        const QByteArray json = manifestJson(browser, hostPath, ids);
        QCOMPARE(json, expected);
        QCOMPARE(QJsonDocument::fromJson(json).object().value(QLatin1String("path")).toString(), hostPath);
    }
};

QTEST_GUILESS_MAIN(ManifestsTest)
#include "tst_packaging_manifests.moc"
