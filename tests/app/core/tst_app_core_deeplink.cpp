/*
 * Exercises DeepLink::fromUrl by turning each result into a short text and comparing that text
 * with an expected string. Two data tables drive most of the work: one holds URLs as strings, the
 * other holds ready-made QUrl values with odd encodings, sizes and hosts. Qt Test fills a table
 * through its _data slot and then runs the slot of the same name once per row. The remaining slots
 * cover the web domain argument, the equality operator and the RouterTabs helpers whose raw names
 * the tab texts are built from.
 */
#include "app/core/DeepLink.h"

#include <QTest>

namespace {

// The table rows spell this host out inside their URLs, so a change here has to be made in those
// rows too.
const QString domain = QStringLiteral("lurra.app");

// Folds kind and payload into one string, so a single QCOMPARE checks both and a failure prints
// them side by side. Each accessor is read only under the kind it belongs to.
QString describe(const std::optional<DeepLink> &link)
{
    // Has to come before the switch, because reading kind() through an empty optional is undefined
    // behaviour.
    if (!link)
        return QStringLiteral("refused");
    switch (link->kind()) {
    case DeepLink::Kind::emailSignIn: return QStringLiteral("emailSignIn(%1)").arg(link->token());
    case DeepLink::Kind::save:
        // The dash marks a missing outcome, which keeps it apart from yes and no. Passing both
        // values in one arg() call replaces the markers in a single pass, so a percent sign in the
        // id is not expanded again.
        return QStringLiteral("save(%1, %2)").arg(link->id(), link->outcome().value_or(QStringLiteral("-")));
    case DeepLink::Kind::project: return QStringLiteral("project(%1)").arg(link->id());
    case DeepLink::Kind::invite: return QStringLiteral("invite(%1)").arg(link->token());
    case DeepLink::Kind::tab: return QStringLiteral("tab(%1)").arg(RouterTabs::rawValue(link->tabValue()));
    case DeepLink::Kind::notifications: return QStringLiteral("notifications");
    }
    // Reached only when the kind matches no case. The empty text equals no expected value in the
    // tables, so a new kind without a case here fails its row.
    return {};
}

} // namespace

class TestDeepLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void hostile_data();
    void hostile();
    void webDomainIsAParameter();
    void equality();
    void tabs();
};

void TestDeepLink::parse_data()
{
    // Column names and types must match the QFETCH calls in parse().
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");

    // Strings on either side of the length limits: ids of 64 and 65 characters, tokens of 100 and
    // 101. token100 is 99 letters plus an underscore, so the longest accepted token also carries a
    // non-letter.
    const QString id64(64, u'a');
    const QString id65(65, u'a');
    const QString token100 = QString(99, u'x') + u'_';
    const QString token101(101, u'x');

    // e-mail sign-in
    QTest::newRow("auth email") << "lurra://auth/email?token=abc.DEF-123"
                                << "emailSignIn(abc.DEF-123)";
    QTest::newRow("auth one-char token") << "lurra://auth/email?token=x"
                                         << "emailSignIn(x)";
    // The value is percent-decoded: %2B becomes a plus and %20 a space. Sign-in tokens are thus
    // not held to the alphabet or the minimum length of invite tokens.
    QTest::newRow("auth decoded token") << "lurra://auth/email?token=a%2Bb%20c"
                                        << "emailSignIn(a+b c)";
    QTest::newRow("auth first token wins") << "lurra://auth/email?token=one&token=two"
                                           << "emailSignIn(one)";
    // Scheme and host ignore case, while the path does not: the row with "Email" further down is
    // refused.
    QTest::newRow("auth upper host") << "LURRA://AUTH/email?token=t"
                                     << "emailSignIn(t)";
    QTest::newRow("auth empty token") << "lurra://auth/email?token="
                                      << "refused";
    // A key without an equals sign counts the same as an empty value.
    QTest::newRow("auth token without value") << "lurra://auth/email?token"
                                              << "refused";
    QTest::newRow("auth no token") << "lurra://auth/email"
                                   << "refused";
    QTest::newRow("auth token name case") << "lurra://auth/email?Token=t"
                                          << "refused";
    QTest::newRow("auth Email capitalised") << "lurra://auth/Email?token=t"
                                            << "refused";
    QTest::newRow("auth no second part") << "lurra://auth?token=t"
                                         << "refused";
    QTest::newRow("auth other second part") << "lurra://auth/apple?token=t"
                                            << "refused";

    // saves
    QTest::newRow("save") << "lurra://save/abc123"
                          << "save(abc123, -)";
    QTest::newRow("save yes") << "lurra://save/abc123?outcome=yes"
                              << "save(abc123, yes)";
    QTest::newRow("save no") << "lurra://save/abc123?outcome=no"
                             << "save(abc123, no)";
    // Only the exact lowercase yes and no survive. Any other outcome is dropped, but the link
    // itself still opens the save.
    QTest::newRow("save YES") << "lurra://save/abc123?outcome=YES"
                              << "save(abc123, -)";
    QTest::newRow("save maybe") << "lurra://save/abc123?outcome=maybe"
                                << "save(abc123, -)";
    QTest::newRow("save empty outcome") << "lurra://save/abc123?outcome="
                                        << "save(abc123, -)";
    QTest::newRow("save other items") << "lurra://save/abc123?utm=x&outcome=yes"
                                      << "save(abc123, yes)";
    // The first item decides even when its value is unusable: maybe is dropped and the later yes
    // is not consulted, which leaves the dash.
    QTest::newRow("save first outcome wins") << "lurra://save/a1?outcome=maybe&outcome=yes"
                                             << "save(a1, -)";
    QTest::newRow("save 64") << "lurra://save/" + id64 << "save(" + id64 + ", -)";
    QTest::newRow("save 65") << "lurra://save/" + id65 << "refused";
    // Ids take a narrower alphabet than invite tokens, where hyphen and underscore are accepted.
    QTest::newRow("save hyphen") << "lurra://save/abc-123"
                                 << "refused";
    QTest::newRow("save underscore") << "lurra://save/abc_123"
                                     << "refused";
    QTest::newRow("save no id") << "lurra://save"
                                << "refused";
    // Empty path parts are skipped, so a trailing or doubled slash does not shift the id.
    QTest::newRow("save trailing slash") << "lurra://save/abc123/"
                                         << "save(abc123, -)";
    QTest::newRow("save doubled slashes") << "lurra://save//abc123"
                                          << "save(abc123, -)";
    QTest::newRow("save extra part ignored") << "lurra://save/abc123/more"
                                             << "save(abc123, -)";
    QTest::newRow("save upper host") << "lurra://SAVE/AbC9"
                                     << "save(AbC9, -)";
    // With no host, the first path part takes its place: "save" selects the kind and "abc123"
    // becomes the id.
    QTest::newRow("save without authority") << "lurra:save/abc123"
                                            << "save(abc123, -)";
    QTest::newRow("save empty authority") << "lurra:///save/abc123"
                                          << "save(abc123, -)";

    // projects
    QTest::newRow("project") << "lurra://project/P1"
                             << "project(P1)";
    QTest::newRow("project bad id") << "lurra://project/p.1"
                                    << "refused";
    QTest::newRow("project no id") << "lurra://project/"
                                   << "refused";

    // invites by scheme
    QTest::newRow("invite 8") << "lurra://invite/aB3-_x9Z"
                              << "invite(aB3-_x9Z)";
    // Together with the rows around it this fixes the token length at 8 to 100 characters, both
    // ends included.
    QTest::newRow("invite 100") << "lurra://invite/" + token100 << "invite(" + token100 + ")";
    QTest::newRow("invite 7") << "lurra://invite/aB3-_x9"
                              << "refused";
    QTest::newRow("invite 101") << "lurra://invite/" + token101 << "refused";
    // Nine characters is a valid length, so it is the dot that causes the refusal.
    QTest::newRow("invite dot") << "lurra://invite/abcd.efgh"
                                << "refused";
    QTest::newRow("invite none") << "lurra://invite"
                                 << "refused";

    // tabs and settings
    QTest::newRow("no host") << "lurra:"
                             << "tab(library)";
    // When neither host nor path names anything, the link falls back to the library tab. An
    // unknown name such as "inbox" gets no such fallback.
    QTest::newRow("empty authority") << "lurra://"
                                     << "tab(library)";
    QTest::newRow("slash only") << "lurra:///"
                                << "tab(library)";
    QTest::newRow("library") << "lurra://library"
                             << "tab(library)";
    QTest::newRow("projects") << "lurra://projects"
                              << "tab(projects)";
    QTest::newRow("PROJECTS") << "LURRA://PROJECTS"
                              << "tab(projects)";
    QTest::newRow("digest") << "lurra://digest"
                            << "tab(digest)";
    QTest::newRow("search") << "lurra://search"
                            << "tab(search)";
    QTest::newRow("profile") << "lurra://profile"
                             << "tab(profile)";
    // An alias: settings has no tab of its own and leads to profile.
    QTest::newRow("settings") << "lurra://settings"
                              << "tab(profile)";
    QTest::newRow("tab with more path") << "lurra://digest/this/week?x=1"
                                        << "tab(digest)";
    QTest::newRow("tab in path only") << "lurra:projects"
                                      << "tab(projects)";
    QTest::newRow("notifications") << "lurra://notifications"
                                   << "notifications";
    QTest::newRow("notifications more") << "lurra://notifications/email"
                                        << "notifications";
    QTest::newRow("unknown host") << "lurra://inbox"
                                  << "refused";
    QTest::newRow("unknown path") << "lurra:///inbox"
                                  << "refused";

    // the service's web domain: invites only
    QTest::newRow("web i") << "https://lurra.app/i/aB3-_x9Z"
                           << "invite(aB3-_x9Z)";
    QTest::newRow("web invite") << "https://lurra.app/invite/aB3-_x9Z"
                                << "invite(aB3-_x9Z)";
    QTest::newRow("web http") << "http://lurra.app/i/aB3-_x9Z"
                              << "invite(aB3-_x9Z)";
    QTest::newRow("web trailing slash") << "https://lurra.app/i/aB3-_x9Z/"
                                        << "invite(aB3-_x9Z)";
    QTest::newRow("web subdomain") << "https://www.lurra.app/i/aB3-_x9Z"
                                   << "invite(aB3-_x9Z)";
    QTest::newRow("web deep subdomain") << "https://a.b.lurra.app/invite/aB3-_x9Z"
                                        << "invite(aB3-_x9Z)";
    QTest::newRow("web upper host") << "HTTPS://LURRA.APP/i/aB3-_x9Z"
                                    << "invite(aB3-_x9Z)";
    QTest::newRow("web query ignored") << "https://lurra.app/i/aB3-_x9Z?ref=mail"
                                       << "invite(aB3-_x9Z)";
    // The port takes no part in matching the host.
    QTest::newRow("web port") << "https://lurra.app:8443/i/aB3-_x9Z"
                              << "invite(aB3-_x9Z)";
    QTest::newRow("web I capitalised") << "https://lurra.app/I/aB3-_x9Z"
                                       << "refused";
    QTest::newRow("web Invite capitalised") << "https://lurra.app/Invite/aB3-_x9Z"
                                            << "refused";
    QTest::newRow("web token 7") << "https://lurra.app/i/aB3-_x9"
                                 << "refused";
    QTest::newRow("web token 101") << "https://lurra.app/i/" + token101 << "refused";
    // Web links need exactly two parts, unlike the scheme's save links, which ignore extra ones.
    QTest::newRow("web third part") << "https://lurra.app/i/aB3-_x9Z/more"
                                    << "refused";
    QTest::newRow("web save") << "https://lurra.app/save/abc123"
                              << "refused";
    QTest::newRow("web project") << "https://lurra.app/project/abc123"
                                 << "refused";
    QTest::newRow("web auth") << "https://lurra.app/auth/email?token=t"
                              << "refused";
    QTest::newRow("web tab") << "https://lurra.app/projects"
                             << "refused";
    QTest::newRow("web root") << "https://lurra.app/"
                              << "refused";
    QTest::newRow("web no path") << "https://lurra.app"
                                 << "refused";
    // Under the lurra scheme the domain is just another unknown name; web rules apply to http and
    // https only.
    QTest::newRow("web in lurra scheme") << "lurra://lurra.app/i/aB3-_x9Z"
                                         << "refused";

    // other hosts and schemes
    QTest::newRow("other host") << "https://example.com/i/aB3-_x9Z"
                                << "refused";
    // The host ends in the text "lurra.app", so a bare suffix comparison would accept it. A
    // subdomain must be separated by a dot.
    QTest::newRow("lookalike host") << "https://notlurra.app/i/aB3-_x9Z"
                                    << "refused";
    QTest::newRow("domain as subdomain") << "https://lurra.app.example.com/i/aB3-_x9Z"
                                         << "refused";
    // Everything before the @ is user info; the real host is example.com.
    QTest::newRow("user info") << "https://lurra.app@example.com/i/aB3-_x9Z"
                               << "refused";
    QTest::newRow("other host tab path") << "https://example.com/projects"
                                         << "refused";
    // The path stands in for a missing host only under the lurra scheme, not under http.
    QTest::newRow("http no host") << "http:/i/aB3-_x9Z"
                                  << "refused";
    QTest::newRow("ftp") << "ftp://lurra.app/i/aB3-_x9Z"
                         << "refused";
    QTest::newRow("file") << "file:///save/abc123"
                          << "refused";
    QTest::newRow("lurra lookalike scheme") << "lurrax://save/abc123"
                                            << "refused";
    QTest::newRow("relative") << "save/abc123"
                              << "refused";
    QTest::newRow("empty") << ""
                           << "refused";
}

void TestDeepLink::parse()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QCOMPARE(describe(DeepLink::fromUrl(QUrl(url), domain)), expected);
}

void TestDeepLink::hostile_data()
{
    // The column holds QUrl rather than text so that a row can choose how it is built, for example
    // with fromEncoded for raw percent-encoded bytes.
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("expected");

    // The path has to be split before it is decoded. Decoding first would give the parts "ab" and
    // "cd", and the link would pass as save(ab, -) with the rest ignored.
    QTest::newRow("encoded slash in id") << QUrl("lurra://save/ab%2Fcd") << "refused";
    // Decoding first would turn %2F into empty parts that get skipped, leaving abc123 as a valid
    // id.
    QTest::newRow("encoded slash as part") << QUrl("lurra://save/%2F/abc123") << "refused";
    QTest::newRow("encoded slash in token") << QUrl("https://lurra.app/i/abcd%2Fefgh") << "refused";
    QTest::newRow("encoded slash joins parts") << QUrl("https://lurra.app/i%2FaB3-_x9Z") << "refused";
    QTest::newRow("dot dot") << QUrl("lurra://save/..") << "refused";
    QTest::newRow("encoded dot dot") << QUrl("lurra://save/%2E%2E") << "refused";
    // Dot segments are not resolved: ".." is itself taken as the id and fails the alphabet check.
    // Resolving it would yield save(abc123, -).
    QTest::newRow("dot dot before id") << QUrl("lurra://save/../abc123") << "refused";
    // Resolved, this path would be a valid invite; taken literally it has four parts.
    QTest::newRow("web dot dot") << QUrl("https://lurra.app/x/../i/aB3-_x9Z") << "refused";
    QTest::newRow("encoded letters decode") << QUrl("lurra://save/%61bc") << "save(abc, -)";
    QTest::newRow("encoded nul") << QUrl("lurra://save/abc%00") << "refused";
    // A pattern ending in $ would let this through, since $ also matches before a final newline.
    QTest::newRow("newline") << QUrl("lurra://save/abc%0A") << "refused";
    QTest::newRow("non-ascii letter id") << QUrl("lurra://save/caf%C3%A9") << "refused";
    // The bytes decode to an Arabic-Indic digit. Unicode-aware tests such as QChar::isDigit accept
    // it, so the id check has to be limited to ASCII.
    QTest::newRow("non-ascii digit id") << QUrl::fromEncoded("lurra://save/%D9%A3") << "refused";
    // Eight letters meet the minimum length, so the refusal rests on the alphabet alone.
    QTest::newRow("fullwidth letters token") << QUrl(QStringLiteral("lurra://invite/ａｂｃｄｅｆｇｈ")) << "refused";
    QTest::newRow("invalid utf-8") << QUrl::fromEncoded("lurra://save/%FF%FE") << "refused";
    QTest::newRow("idn host") << QUrl(QStringLiteral("https://lürra.app/i/aB3-_x9Z")) << "refused";
    // Only the end of the host is compared with the domain, so a non-ASCII label in front of it
    // does no harm.
    QTest::newRow("idn subdomain") << QUrl(QStringLiteral("https://ä.lurra.app/i/aB3-_x9Z")) << "invite(aB3-_x9Z)";
    QTest::newRow("non-ascii host") << QUrl(QStringLiteral("lurra://säve/abc")) << "refused";
    QTest::newRow("long id") << QUrl("lurra://save/" + QString(100000, u'a')) << "refused";
    QTest::newRow("long token") << QUrl("https://lurra.app/i/" + QString(100000, u'a')) << "refused";
    QTest::newRow("many parts") << QUrl("lurra://library" + QString("/x").repeated(50000)) << "tab(library)";
    // The outcome is still found behind 50,000 unrelated query items.
    QTest::newRow("long query") << QUrl("lurra://save/a1?" + QString("x=1&").repeated(50000) + "outcome=no")
                                << "save(a1, no)";
    QTest::newRow("long host") << QUrl("https://" + QString("a.").repeated(100) + "lurra.app/i/aB3-_x9Z")
                               << "invite(aB3-_x9Z)";
    QTest::newRow("invalid url") << QUrl("lurra://sa ve/[") << "refused";
    // A port without a host names nothing, so the library fallback applies.
    QTest::newRow("port only") << QUrl("lurra://:80") << "tab(library)";
    QTest::newRow("ipv6 host") << QUrl("lurra://[::1]/save/a1") << "refused";
}

void TestDeepLink::hostile()
{
    QFETCH(QUrl, url);
    QFETCH(QString, expected);
    QCOMPARE(describe(DeepLink::fromUrl(url, domain)), expected);
}

void TestDeepLink::webDomainIsAParameter()
{
    const QUrl invite("https://share.example.org/i/aB3-_x9Z");
    QCOMPARE(describe(DeepLink::fromUrl(invite, "example.org")), QStringLiteral("invite(aB3-_x9Z)"));
    // The domain argument is matched without regard to case, like the host in the URL.
    QCOMPARE(describe(DeepLink::fromUrl(invite, "EXAMPLE.org")), QStringLiteral("invite(aB3-_x9Z)"));
    QCOMPARE(describe(DeepLink::fromUrl(invite, domain)), QStringLiteral("refused"));
    // Without a web domain no web link points into the application.
    QCOMPARE(describe(DeepLink::fromUrl(QUrl("https://lurra.app/i/aB3-_x9Z"), QString())), QStringLiteral("refused"));
    // Scheme links do not depend on the web domain, so an empty one leaves them working.
    QCOMPARE(describe(DeepLink::fromUrl(QUrl("lurra://invite/aB3-_x9Z"), QString())),
             QStringLiteral("invite(aB3-_x9Z)"));
}

void TestDeepLink::equality()
{
    QVERIFY(DeepLink::save("a") == DeepLink::save("a"));
    QVERIFY(DeepLink::save("a", QStringLiteral("yes")) == DeepLink::save("a", QStringLiteral("yes")));
    QVERIFY(!(DeepLink::save("a") == DeepLink::save("a", QStringLiteral("yes"))));
    QVERIFY(!(DeepLink::save("a", QStringLiteral("no")) == DeepLink::save("a", QStringLiteral("yes"))));
    QVERIFY(!(DeepLink::save("a") == DeepLink::save("b")));
    // Same payload, different kind: the kind has to be part of the comparison.
    QVERIFY(!(DeepLink::save("a") == DeepLink::project("a")));
    QVERIFY(!(DeepLink::invite("tokentok") == DeepLink::emailSignIn("tokentok")));
    QVERIFY(DeepLink::invite("tokentok") == DeepLink::invite("tokentok"));
    // Only the case of the last letter differs, so payloads must be compared case-sensitively.
    QVERIFY(!(DeepLink::invite("tokentok") == DeepLink::invite("tokentoK")));
    QVERIFY(DeepLink::tab(RouterTab::digest) == DeepLink::tab(RouterTab::digest));
    QVERIFY(!(DeepLink::tab(RouterTab::digest) == DeepLink::tab(RouterTab::search)));
    QVERIFY(DeepLink::notifications() == DeepLink::notifications());
    // The parsed link keeps no trace of the alias it came from.
    QVERIFY(DeepLink::fromUrl(QUrl("lurra://settings"), domain) == DeepLink::fromUrl(QUrl("lurra://profile"), domain));
}

void TestDeepLink::tabs()
{
    const QList<RouterTab> all = RouterTabs::allCases();
    QStringList raw;
    QString keys;
    for (RouterTab tab : all) {
        raw.append(RouterTabs::rawValue(tab));
        keys.append(RouterTabs::shortcut(tab));
        // Each raw name must lead back to its own tab, which also rules out two tabs sharing a
        // name.
        QCOMPARE(RouterTabs::fromRawValue(RouterTabs::rawValue(tab)), tab);
    }
    QCOMPARE(raw, QStringList({"library", "projects", "digest", "search", "profile"}));
    // One key per tab in the order above: 1 library, 2 projects, 3 digest, f search, comma
    // profile. Reordering allCases() breaks both comparisons.
    QCOMPARE(keys, QStringLiteral("123f,"));
    QVERIFY(!RouterTabs::fromRawValue(u"Library"));
    // The settings alias belongs to link parsing; the tab lookup knows only the five raw names, in
    // exact case.
    QVERIFY(!RouterTabs::fromRawValue(u"settings"));
    QVERIFY(!RouterTabs::fromRawValue(u""));
}

// Provides main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDeepLink)
#include "tst_app_core_deeplink.moc"
