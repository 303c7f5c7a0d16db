// What the arguments of `lurra` ask for, what an opened URL does, and which
// link the selection gives.
#include "app/entry/Launch.h"
#include "app/entry/OpenRouting.h"
#include "app/entry/SelectionLink.h"

#include <QtTest>

using Kind = LaunchRequest::Kind;
using opening::Action;

Q_DECLARE_METATYPE(QList<LaunchRequest>)

namespace {

LaunchRequest open(const QString &url)
{
    return {Kind::open, QUrl(url)};
}
LaunchRequest only(Kind kind)
{
    return {kind, {}};
}
const QString web = QStringLiteral("lurra.app");

} // namespace

class TestEntryRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void flags_data();
    void flags();
    void classify_data();
    void classify();
    void firstWebLink_data();
    void firstWebLink();
    void urlsBeforeText();
};

void TestEntryRules::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("loginItem");
    QTest::addColumn<QList<LaunchRequest>>("requests");
    QTest::addColumn<QStringList>("unknown");

    const QList<LaunchRequest> reopen{only(Kind::reopen)};
    QTest::newRow("nothing: reopen") << QStringList{} << false << reopen << QStringList{};
    QTest::newRow("login item alone asks for no window")
        << QStringList{"--login-item"} << true << QList<LaunchRequest>{} << QStringList{};
    QTest::newRow("deep link") << QStringList{"lurra://projects"} << false
                               << QList<LaunchRequest>{open("lurra://projects")} << QStringList{};
    QTest::newRow("web link kept as given")
        << QStringList{"https://example.org/a?b=c#d"} << false
        << QList<LaunchRequest>{open("https://example.org/a?b=c#d")} << QStringList{};
    QTest::newRow("relative file against the sender's folder")
        << QStringList{"pics/../picture.png"} << false
        << QList<LaunchRequest>{{Kind::open, QUrl::fromLocalFile("/home/ada/picture.png")}} << QStringList{};
    QTest::newRow("absolute file") << QStringList{"/tmp/a b.webloc"} << false
                                   << QList<LaunchRequest>{{Kind::open, QUrl::fromLocalFile("/tmp/a b.webloc")}}
                                   << QStringList{};
    QTest::newRow("file URL") << QStringList{"file:///tmp/x/../p.png"} << false
                              << QList<LaunchRequest>{{Kind::open, QUrl::fromLocalFile("/tmp/p.png")}} << QStringList{};
    QTest::newRow("a one-letter drive is no scheme")
        << QStringList{"c:picture.png"} << false
        << QList<LaunchRequest>{{Kind::open, QUrl::fromLocalFile("/home/ada/c:picture.png")}} << QStringList{};
    QTest::newRow("commands in order") << QStringList{"--save-selection", "https://a.example/", "--quick-capture"}
                                       << false
                                       << QList<LaunchRequest>{only(Kind::saveSelection), open("https://a.example/"),
                                                               only(Kind::quickCapture)}
                                       << QStringList{};
    QTest::newRow("unknown options are skipped")
        << QStringList{"--frobnicate", "-x"} << false << reopen << QStringList{"--frobnicate", "-x"};
    QTest::newRow("after -- an option name is a file")
        << QStringList{"--", "--quick-capture"} << false
        << QList<LaunchRequest>{{Kind::open, QUrl::fromLocalFile("/home/ada/--quick-capture")}} << QStringList{};
    QTest::newRow("a URL that does not parse is refused")
        << QStringList{"http://exa mple.org/"} << false << reopen << QStringList{"http://exa mple.org/"};
    QTest::newRow("empty argument") << QStringList{""} << false << reopen << QStringList{""};
    QTest::newRow("login item with a link") << QStringList{"--login-item", "lurra://library"} << true
                                            << QList<LaunchRequest>{open("lurra://library")} << QStringList{};
}

void TestEntryRules::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, loginItem);
    QFETCH(QList<LaunchRequest>, requests);
    QFETCH(QStringList, unknown);

    const Launch launch = Launch::parse(arguments, QStringLiteral("/home/ada"));
    QCOMPARE(launch.loginItem, loginItem);
    QCOMPARE(launch.unknown, unknown);
    QCOMPARE(launch.requests.size(), requests.size());
    for (qsizetype i = 0; i < requests.size(); ++i) {
        QCOMPARE(launch.requests[i].kind, requests[i].kind);
        QCOMPARE(launch.requests[i].url, requests[i].url);
    }
}

void TestEntryRules::classify_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<Action>("action");

    QTest::newRow("png") << QUrl::fromLocalFile("/tmp/picture.png") << Action::picture;
    QTest::newRow("jpeg, upper case") << QUrl::fromLocalFile("/tmp/PHOTO.JPG") << Action::picture;
    QTest::newRow("heic") << QUrl::fromLocalFile("/tmp/a.heic") << Action::picture;
    QTest::newRow("webp") << QUrl::fromLocalFile("/tmp/a.webp") << Action::picture;
    QTest::newRow("the name alone decides") << QUrl::fromLocalFile("/tmp/notes.txt") << Action::nothing;
    QTest::newRow("no extension") << QUrl::fromLocalFile("/tmp/picture") << Action::nothing;
    QTest::newRow("webloc") << QUrl::fromLocalFile("/tmp/Some page.webloc") << Action::webloc;
    QTest::newRow("webloc only in lower case") << QUrl::fromLocalFile("/tmp/a.WEBLOC") << Action::nothing;
    QTest::newRow("lurra tab") << QUrl("lurra://projects") << Action::deepLink;
    QTest::newRow("lurra refused by the parser still goes to the window")
        << QUrl("lurra://nonsense/1") << Action::deepLink;
    QTest::newRow("invite on the web domain") << QUrl("https://lurra.app/i/abcdefgh12") << Action::deepLink;
    QTest::newRow("another page of the web domain") << QUrl("https://lurra.app/pricing") << Action::captureLink;
    QTest::newRow("any web page") << QUrl("http://example.org/x") << Action::captureLink;
    QTest::newRow("web link without a host") << QUrl("https:nothing") << Action::nothing;
    QTest::newRow("other scheme") << QUrl("ftp://example.org/") << Action::nothing;
    QTest::newRow("javascript") << QUrl("javascript:alert(1)") << Action::nothing;
    QTest::newRow("no scheme") << QUrl("projects") << Action::nothing;
}

void TestEntryRules::classify()
{
    QFETCH(QUrl, url);
    QFETCH(Action, action);
    QCOMPARE(opening::classify(url, web), action);
}

void TestEntryRules::flags_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<bool>("panelOnly");

    QTest::newRow("nothing") << QStringList{} << false << false << false;
    QTest::newRow("--help") << QStringList{"--help"} << true << false << false;
    QTest::newRow("-h among others") << QStringList{"https://a.example/", "-h"} << true << false << false;
    QTest::newRow("--version") << QStringList{"--version"} << false << true << false;
    QTest::newRow("after -- a file") << QStringList{"--", "--help"} << false << false << false;
    QTest::newRow("quick capture") << QStringList{"--quick-capture"} << false << false << true;
    QTest::newRow("selection at login") << QStringList{"--login-item", "--save-selection"} << false << false << true;
    QTest::newRow("quick capture and a link")
        << QStringList{"--quick-capture", "https://a.example/"} << false << false << false;
    QTest::newRow("login alone") << QStringList{"--login-item"} << false << false << false;
}

void TestEntryRules::flags()
{
    QFETCH(QStringList, arguments);
    const Launch launch = Launch::parse(arguments, QStringLiteral("/home/ada"));
    QTEST(launch.help, "help");
    QTEST(launch.version, "version");
    QTEST(launch.panelOnly(), "panelOnly");
    QVERIFY(launch.unknown.isEmpty());
}

void TestEntryRules::firstWebLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("link");

    QTest::newRow("whole text") << "  https://example.org/a?b=1 \n"
                                << "https://example.org/a?b=1";
    QTest::newRow("inside a sentence, without its full stop") << "Have a look at https://example.org/page. It is good."
                                                              << "https://example.org/page";
    QTest::newRow("in parentheses") << "(see http://example.org/x)"
                                    << "http://example.org/x";
    QTest::newRow("first of two") << "ftp://no.example/ then https://one.example/ and https://two.example/"
                                  << "https://one.example/";
    // The capture helpers' rule: schemes as written, names without one.
    QTest::newRow("upper-case scheme") << "HTTPS://Example.org/"
                                       << "";
    QTest::newRow("no scheme") << "example.org/no-scheme"
                               << "http://example.org/no-scheme";
    QTest::newRow("none") << "nothing to see here"
                          << "";
    QTest::newRow("hostless") << "https:// and http://"
                              << "";
    QTest::newRow("other scheme only") << "mailto:ada@example.org"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestEntryRules::firstWebLink()
{
    QFETCH(QString, text);
    QFETCH(QString, link);
    const std::optional<QUrl> found = selection::linkIn({}, text);
    QCOMPARE(found ? found->toString() : QString(), link);
}

void TestEntryRules::urlsBeforeText()
{
    const QList<QUrl> urls{QUrl("file:///tmp/a"), QUrl("https://from.urls/")};
    QCOMPARE(selection::linkIn(urls, QStringLiteral("https://from.text/")), QUrl("https://from.urls/"));
    QCOMPARE(selection::linkIn({QUrl("file:///tmp/a")}, QStringLiteral("https://from.text/")),
             QUrl("https://from.text/"));
    QVERIFY(!selection::linkIn({}, QStringLiteral("none")));
}

QTEST_GUILESS_MAIN(TestEntryRules)
#include "tst_app_entry_rules.moc"
