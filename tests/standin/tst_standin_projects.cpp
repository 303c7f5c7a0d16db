// Projects, sharing by invite, member rules.
#include "StandIn.h"

#include <QJsonArray>
#include <QtTest>

using namespace standin;

// Checks over plain HTTP how projects are created, shared by invite, left and deleted, and who may
// do what. Each test, and each data row, starts with a new process and one signed-in owner, so the
// same e-mail addresses can be used again without meeting old accounts. The helpers act as the
// owner to create a project and get its invite token, then as a new account to join with it. Tests
// read the result back as owner, member or outsider, because the answer depends on who asks.
class StandinProjectsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void ownerInvitesAMemberWhoJoinsAndSeesIt();
    void membersAreRefusedOwnerOperations_data();
    void membersAreRefusedOwnerOperations();
    void inviteStopsAtTheMemberLimit();
    void revokedAndExpiredInvitesAreGone();
    void leavingAndDeletingGiveSavesBack();
    void detailSpreadsTheProjectBesideItsPage();
    void suggestionsAndPrepick();

private:
    // Returns the new project's id, or an empty string if the answer holds none.
    QString createProject(const QString &name);
    QString inviteToken(const QString &projectId);
    // Returns the new account whether or not the invite was accepted, so the caller has to check
    // the membership where it matters.
    AuthResponse join(const QString &email, const QString &token);

    std::unique_ptr<Process> m_standin;
    std::unique_ptr<Http> m_http;
    AuthResponse m_owner;
};

void StandinProjectsTest::init()
{
    // With no read polls, tests can use a save right after capturing it; none of them looks at a
    // capture job.
    m_standin = std::make_unique<Process>(QStringList{QStringLiteral("--read-polls"), QStringLiteral("0")});
    QVERIFY2(m_standin->started(), qPrintable(m_standin->error()));
    m_http = std::make_unique<Http>(m_standin->origin());
    m_owner = m_standin->signIn(QStringLiteral("owner@example.com"));
    // Stops here if signing in failed, instead of letting the later requests fail with a less
    // telling 401.
    QVERIFY(!m_owner.accessToken.isEmpty());
}

void StandinProjectsTest::cleanup()
{
    m_http.reset();
    m_standin.reset();
}

QString StandinProjectsTest::createProject(const QString &name)
{
    return m_http
        ->post(QStringLiteral("v1/projects"),
               {{QStringLiteral("name"), name}, {QStringLiteral("tone"), QStringLiteral("clay")}}, m_owner.accessToken)
        .value(QStringLiteral("id"))
        .toString();
}

// Asking again while an invite is open returns the same token, so repeated calls are harmless.
// After a revocation the call yields a new one.
QString StandinProjectsTest::inviteToken(const QString &projectId)
{
    return m_http
        ->send("POST", QStringLiteral("v1/projects/%1/invite").arg(projectId), QByteArray(), m_owner.accessToken)
        .value(QStringLiteral("token"))
        .toString();
}

AuthResponse StandinProjectsTest::join(const QString &email, const QString &token)
{
    const AuthResponse account = m_standin->signIn(email);
    // The invite is accepted with the new account's own token; that is what ties the membership to
    // it.
    m_http->send("POST", QStringLiteral("v1/invites/%1/accept").arg(token), QByteArray(), account.accessToken);
    return account;
}

void StandinProjectsTest::ownerInvitesAMemberWhoJoinsAndSeesIt()
{
    const Answer created = m_http->post(QStringLiteral("v1/projects"),
                                        {{QStringLiteral("name"), QStringLiteral("Lisbon")},
                                         {QStringLiteral("tone"), QStringLiteral("clay")},
                                         {QStringLiteral("dueAt"), QStringLiteral("2031-03-01")}},
                                        m_owner.accessToken);
    QCOMPARE(created.status, 201);
    const QJsonObject project = created.object();
    const QString id = project.value(QStringLiteral("id")).toString();
    QCOMPARE(project.value(QStringLiteral("role")).toString(), QStringLiteral("owner"));
    // The chosen tone comes first, followed by two the service adds to it.
    QCOMPARE(project.value(QStringLiteral("tones")).toArray(),
             (QJsonArray{QStringLiteral("clay"), QStringLiteral("blush"), QStringLiteral("olive")}));
    QCOMPARE(project.value(QStringLiteral("hint")).toString(), QStringLiteral("new"));
    // The date was sent as dueAt and comes back under due.
    QCOMPARE(project.value(QStringLiteral("due")).toString(), QStringLiteral("2031-03-01"));
    // A project with just its owner is not shared. The flag turns true below, once the invite is
    // accepted.
    QCOMPARE(project.value(QStringLiteral("shared")).toBool(), false);

    const Answer invite
        = m_http->send("POST", QStringLiteral("v1/projects/%1/invite").arg(id), QByteArray(), m_owner.accessToken);
    QCOMPARE(invite.status, 200);
    const QString token = invite.value(QStringLiteral("token")).toString();
    // The token goes into URLs as it stands, so its alphabet must need no escaping. The anchors
    // make the pattern cover the whole string, from 8 to 100 characters.
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{8,100}$")).match(token).hasMatch());
    QVERIFY(invite.value(QStringLiteral("url")).toString().endsWith(QStringLiteral("/i/") + token));
    QCOMPARE(invite.value(QStringLiteral("memberLimit")).toInt(), 5);
    // The owner takes one of the five places, which leaves room for four guests.
    QCOMPARE(invite.value(QStringLiteral("members")).toInt(), 1);

    const AuthResponse member = m_standin->signIn(QStringLiteral("member@example.com"));
    // Looking at an invite does not accept it: the status is still "open", and the accept call
    // below is the one that joins.
    const Answer preview = m_http->get(QStringLiteral("v1/invites/") + token, member.accessToken);
    QCOMPARE(preview.status, 200);
    QCOMPARE(preview.value(QStringLiteral("status")).toString(), QStringLiteral("open"));
    QCOMPARE(preview.object()[QStringLiteral("invitedBy")][QStringLiteral("id")].toString(), m_owner.user.id);
    QCOMPARE(preview.object()[QStringLiteral("project")][QStringLiteral("name")].toString(), QStringLiteral("Lisbon"));

    const Answer accepted
        = m_http->send("POST", QStringLiteral("v1/invites/%1/accept").arg(token), QByteArray(), member.accessToken);
    QCOMPARE(accepted.status, 200);
    QCOMPARE(accepted.value(QStringLiteral("joined")).toBool(), true);
    QCOMPARE(accepted.object()[QStringLiteral("project")][QStringLiteral("role")].toString(), QStringLiteral("member"));
    QCOMPARE(accepted.object()[QStringLiteral("project")][QStringLiteral("shared")].toBool(), true);
    // Accepting twice is no error. The second answer says that nobody joined, and the member list
    // below still has two entries, not three.
    const Answer again
        = m_http->send("POST", QStringLiteral("v1/invites/%1/accept").arg(token), QByteArray(), member.accessToken);
    QCOMPARE(again.value(QStringLiteral("joined")).toBool(), false);
    // The status depends on who asks: the same link that was "open" for this account now says
    // "member".
    QCOMPARE(m_http->get(QStringLiteral("v1/invites/") + token, member.accessToken)
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("member"));

    const QJsonArray listed
        = m_http->get(QStringLiteral("v1/projects"), member.accessToken).value(QStringLiteral("items")).toArray();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0][QStringLiteral("id")].toString(), id);
    QCOMPARE(listed[0][QStringLiteral("members")].toArray().size(), 2);

    // The member's save shows in the owner's view of the project and in search.
    captureLink(*m_http, member, QStringLiteral("https://example.com/tile-shop"), {{QStringLiteral("projectId"), id}});
    const QJsonArray items = m_http->get(QStringLiteral("v1/projects/%1?limit=10").arg(id), m_owner.accessToken)
                                 .object()[QStringLiteral("saves")][QStringLiteral("items")]
                                 .toArray();
    // The item keeps the id of the member who captured it; being in the owner's project does not
    // make the owner its user.
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0][QStringLiteral("userId")].toString(), member.user.id);
    // The word comes from the link "tile-shop". The owner captured nothing here, so the one hit
    // proves that search reaches into shared projects.
    const QJsonArray hits = m_http->get(QStringLiteral("v1/search?q=tile&limit=5"), m_owner.accessToken)
                                .value(QStringLiteral("items"))
                                .toArray();
    QCOMPARE(hits.size(), 1);
    QCOMPARE(hits[0][QStringLiteral("addedBy")][QStringLiteral("id")].toString(), member.user.id);
    QCOMPARE(hits[0][QStringLiteral("project")][QStringLiteral("shared")].toBool(), true);
}

void StandinProjectsTest::membersAreRefusedOwnerOperations_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    // The names in braces are filled in by the test, since the ids exist only after its own setup
    // has run.
    QTest::newRow("delete") << QByteArray("DELETE") << QStringLiteral("v1/projects/{p}") << QByteArray();
    QTest::newRow("rename") << QByteArray("PATCH") << QStringLiteral("v1/projects/{p}")
                            << QByteArray(R"({"name":"Mine"})");
    QTest::newRow("invite") << QByteArray("POST") << QStringLiteral("v1/projects/{p}/invite") << QByteArray();
    QTest::newRow("revoke") << QByteArray("DELETE") << QStringLiteral("v1/projects/{p}/invite") << QByteArray();
    // The target is another ordinary member. Removing oneself is a different case and is allowed,
    // as leavingAndDeletingGiveSavesBack() shows.
    QTest::newRow("remove someone") << QByteArray("DELETE") << QStringLiteral("v1/projects/{p}/members/{other}")
                                    << QByteArray();
    QTest::newRow("remove the owner") << QByteArray("DELETE") << QStringLiteral("v1/projects/{p}/members/{owner}")
                                      << QByteArray();
}

void StandinProjectsTest::membersAreRefusedOwnerOperations()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    const QString id = createProject(QStringLiteral("Shared"));
    const QString token = inviteToken(id);
    const AuthResponse member = join(QStringLiteral("m1@example.com"), token);
    // The second account joins with the same token: accepting an invite does not use it up.
    const AuthResponse other = join(QStringLiteral("m2@example.com"), token);
    // Taken after both have joined, so that the only request between the two readings is the
    // refused one. Comparing the raw bodies covers name, members and the rest of the list in one
    // step.
    const QByteArray before = m_http->get(QStringLiteral("v1/projects"), m_owner.accessToken).body;

    // The replacements work on the fetched copy of the path, so the table row stays unchanged.
    path.replace(QStringLiteral("{p}"), id)
        .replace(QStringLiteral("{other}"), other.user.id)
        .replace(QStringLiteral("{owner}"), m_owner.user.id);
    const Answer refused = m_http->send(method, path, body, member.accessToken);
    QCOMPARE(refused.status, 403);
    QCOMPARE(refused.errorCode(), QStringLiteral("FORBIDDEN"));
    QCOMPARE(m_http->get(QStringLiteral("v1/projects"), m_owner.accessToken).body, before);

    // A stranger does not learn that the project exists.
    const AuthResponse stranger = m_standin->signIn(QStringLiteral("stranger@example.com"));
    // A member gets 403 for the same request because the project is already known to them.
    QCOMPARE(m_http->send(method, path, body, stranger.accessToken).status, 404);
}

void StandinProjectsTest::inviteStopsAtTheMemberLimit()
{
    const QString id = createProject(QStringLiteral("Crowded"));
    const QString token = inviteToken(id);
    // Four guests and the owner fill the five places.
    for (int i = 1; i <= 4; ++i)
        join(QStringLiteral("member%1@example.com").arg(i), token);
    // join() does not report a failed acceptance, so the count is checked before the limit is
    // tested. Without this, a failed join would leave a place free and confuse the checks below.
    QCOMPARE(m_http->get(QStringLiteral("v1/projects/%1?limit=1").arg(id), m_owner.accessToken)
                 .value(QStringLiteral("members"))
                 .toArray()
                 .size(),
             5);
    const AuthResponse late = m_standin->signIn(QStringLiteral("late@example.com"));
    // The link still opens for an outsider, but says that there is no room. Accepting it
    // regardless gives a conflict, not the 404 of a link that is gone.
    QCOMPARE(
        m_http->get(QStringLiteral("v1/invites/") + token, late.accessToken).value(QStringLiteral("status")).toString(),
        QStringLiteral("full"));
    const Answer refused
        = m_http->send("POST", QStringLiteral("v1/invites/%1/accept").arg(token), QByteArray(), late.accessToken);
    QCOMPARE(refused.status, 409);
    QCOMPARE(refused.errorCode(), QStringLiteral("CONFLICT"));
    // The refusal must leave no half-made membership behind.
    QCOMPARE(
        m_http->get(QStringLiteral("v1/projects"), late.accessToken).value(QStringLiteral("items")).toArray().size(),
        0);
}

void StandinProjectsTest::revokedAndExpiredInvitesAreGone()
{
    const QString id = createProject(QStringLiteral("Closed"));
    const AuthResponse guest = m_standin->signIn(QStringLiteral("guest@example.com"));
    const QString revoked = inviteToken(id);
    QCOMPARE(m_http->del(QStringLiteral("v1/projects/%1/invite").arg(id), m_owner.accessToken).status, 204);
    // A revoked link looks just like one that never existed.
    QCOMPARE(m_http->get(QStringLiteral("v1/invites/") + revoked, guest.accessToken).status, 404);

    const QString fresh = inviteToken(id);
    // Revoking has to retire the token for good; handing out the same one again would reopen links
    // already sent.
    QVERIFY(fresh != revoked);
    QCOMPARE(inviteToken(id), fresh); // the open link is handed out again
    // 8 * 24 * 3600 is 691200 seconds, eight days, after which the open invite no longer works.
    QCOMPARE(m_http->post(QStringLiteral("_standin/clock"), {{QStringLiteral("advanceSeconds"), 8 * 24 * 3600}}).status,
             200);
    // The same guest signs in again because the clock jump also outlives the earlier access token.
    // With the old one the answer would be 401 and would say nothing about the invite.
    const AuthResponse late = m_standin->signIn(QStringLiteral("guest@example.com"));
    const Answer expired
        = m_http->send("POST", QStringLiteral("v1/invites/%1/accept").arg(fresh), QByteArray(), late.accessToken);
    // An expired invite is reported like a revoked one, so the guest cannot tell the two apart.
    QCOMPARE(expired.status, 404);
    QCOMPARE(expired.errorCode(), QStringLiteral("NOT_FOUND"));
}

void StandinProjectsTest::leavingAndDeletingGiveSavesBack()
{
    const QString id = createProject(QStringLiteral("Temporary"));
    const AuthResponse member = join(QStringLiteral("leaver@example.com"), inviteToken(id));
    // One save from each side goes into the project, so that leaving and deleting can be checked
    // separately.
    const QString memberSave
        = captureLink(*m_http, member, QStringLiteral("https://example.com/m"),
                      {{QStringLiteral("projectId"), id}})[QStringLiteral("save")][QStringLiteral("id")]
              .toString();
    const QString ownerSave
        = captureLink(*m_http, m_owner, QStringLiteral("https://example.com/o"),
                      {{QStringLiteral("projectId"), id}})[QStringLiteral("save")][QStringLiteral("id")]
              .toString();

    // The member names their own id with their own token, which is how one leaves a project.
    QCOMPARE(
        m_http->del(QStringLiteral("v1/projects/%1/members/%2").arg(id, member.user.id), member.accessToken).status,
        204);
    QCOMPARE(
        m_http->get(QStringLiteral("v1/projects"), member.accessToken).value(QStringLiteral("items")).toArray().size(),
        0);
    // The save stays with the person who made it and merely loses its project. The key is missing
    // altogether, not present with a null value.
    QVERIFY(!m_http->get(QStringLiteral("v1/saves/") + memberSave, member.accessToken)
                 .object()
                 .contains(QStringLiteral("projectId")));
    // Access to the owner's save came through the project alone, so it ends with the membership.
    QCOMPARE(m_http->get(QStringLiteral("v1/saves/") + ownerSave, member.accessToken).status, 404);

    // Deleting the project must not delete what was in it: the owner's save is still found,
    // without a project.
    QCOMPARE(m_http->del(QStringLiteral("v1/projects/") + id, m_owner.accessToken).status, 204);
    QCOMPARE(m_http->get(QStringLiteral("v1/projects/") + id, m_owner.accessToken).status, 404);
    const Answer kept = m_http->get(QStringLiteral("v1/saves/") + ownerSave, m_owner.accessToken);
    QCOMPARE(kept.status, 200);
    QVERIFY(!kept.object().contains(QStringLiteral("projectId")));
}

void StandinProjectsTest::detailSpreadsTheProjectBesideItsPage()
{
    const QString id = createProject(QStringLiteral("Detail"));
    // Three saves with a page size of 2 give a first page of two with a cursor and a second page
    // of one without.
    for (int i = 0; i < 3; ++i)
        captureLink(*m_http, m_owner, QStringLiteral("https://example.com/d%1").arg(i),
                    {{QStringLiteral("projectId"), id}});
    const Answer first = m_http->get(QStringLiteral("v1/projects/%1?limit=2").arg(id), m_owner.accessToken);
    QCOMPARE(first.status, 200);
    const QJsonObject detail = first.object();
    QCOMPARE(detail.value(QStringLiteral("name")).toString(), QStringLiteral("Detail"));
    // These two counts cover the whole project, so they add up to 3 although the page holds two.
    QCOMPARE(detail.value(QStringLiteral("acted")).toInt() + detail.value(QStringLiteral("left")).toInt(), 3);
    QVERIFY(detail.value(QStringLiteral("upNext")).isArray());
    // The page has its own object under "saves", and its cursor is found there rather than beside
    // the project's fields.
    const QJsonObject page = detail.value(QStringLiteral("saves")).toObject();
    QCOMPARE(page.value(QStringLiteral("items")).toArray().size(), 2);
    const QString cursor = page.value(QStringLiteral("nextCursor")).toString();
    QVERIFY(!cursor.isEmpty());
    // The limit is sent again with the cursor.
    const QJsonObject second
        = m_http->get(QStringLiteral("v1/projects/%1?limit=2&cursor=%2").arg(id, cursor), m_owner.accessToken)
              .object()[QStringLiteral("saves")]
              .toObject();
    QCOMPARE(second.value(QStringLiteral("items")).toArray().size(), 1);
    // The end of the list is shown by leaving the key out, so a reader should test for its
    // presence.
    QVERIFY(!second.contains(QStringLiteral("nextCursor")));
}

void StandinProjectsTest::suggestionsAndPrepick()
{
    // The intents are sent along, so the grouping does not hang on what the service would choose
    // for these links.
    captureLink(*m_http, m_owner, QStringLiteral("https://maps.example.com/place/garden-cafe"),
                {{QStringLiteral("intent"), QStringLiteral("Visit")}});
    captureLink(*m_http, m_owner, QStringLiteral("https://maps.example.com/place/old-harbour"),
                {{QStringLiteral("intent"), QStringLiteral("Visit")}});
    captureLink(*m_http, m_owner, QStringLiteral("https://shop.example.com/p/lamp"),
                {{QStringLiteral("intent"), QStringLiteral("Buy")}});
    const QJsonArray suggestions = m_http->get(QStringLiteral("v1/projects/suggestions"), m_owner.accessToken)
                                       .value(QStringLiteral("items"))
                                       .toArray();
    // The two Visit saves make up the one suggestion; the single Buy save gives none.
    QCOMPARE(suggestions.size(), 1);
    QCOMPARE(suggestions[0][QStringLiteral("count")].toInt(), 2);
    QCOMPARE(suggestions[0][QStringLiteral("saveIds")].toArray().size(), 2);
    const Answer picked = m_http->post(QStringLiteral("v1/projects/prepick"),
                                       {{QStringLiteral("name"), QStringLiteral("Harbour walk")}}, m_owner.accessToken);
    QCOMPARE(picked.status, 200);
    // Of the three links just "old-harbour" shares a word with the name "Harbour walk", so one
    // save is picked.
    QCOMPARE(picked.value(QStringLiteral("saveIds")).toArray().size(), 1);
}

// Starts the tests without a GUI application, so they can run where there is no display.
QTEST_GUILESS_MAIN(StandinProjectsTest)
#include "tst_standin_projects.moc"
