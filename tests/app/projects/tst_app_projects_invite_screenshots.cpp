// The invite sheet drawn on a real X server, light and dark: an open
// invitation, a full project and an invite that is gone. The PNGs stay under
// the build tree (screenshots/projects); the checks look for the buttons each
// status offers, their keys, and the mosaic in its tone.
#include "AppRig.h"
#include "RunTask.h"
#include "ScreenshotRig.h"

#include "app/projects/qml/InviteModel.h"
#include "design/Lu.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Shows the QML invite sheet over a scripted app core and works it by keyboard, once for each
// appearance row. start() builds a new rig and scripts how the preview request ends; show() then
// puts the sheet on the router, makes its model and opens the window. The tests wait for items by
// their names, grab a picture, press a key and watch the router's sheet go away. The plugin import
// makes the Lurra.Projects module available to the QML text in show().
Q_IMPORT_QML_PLUGIN(Lurra_ProjectsPlugin)

using namespace Qt::StringLiterals;
using ImageChecks::count;

namespace {

const QString token = u"abcdefgh12"_s;

InvitePreview preview(const QString &status)
{
    InvitePreview p;
    p.status = status;
    p.project.id = u"p9"_s;
    p.project.name = u"Lisbon trip"_s;
    p.project.tone = u"clay"_s;
    p.project.tones = QList<QString>{}; // empty: the one-tone mosaic
    p.project.saves = 12;
    p.project.acted = 5;
    p.project.due = u"In May"_s;
    p.invitedBy = PersonRef{u"u2"_s, u"Maya Lind"_s};
    // The header has room to name all three. The full message still says 6 people, because it
    // counts from the member limit of 5.
    p.members = {{u"u2"_s, u"Maya Lind"_s}, {u"u3"_s, u"Jonas Berg"_s}, {u"u4"_s, u"Ana Costa"_s}};
    p.memberLimit = 5;
    return p;
}

} // namespace

class TestInviteScreens : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"projects"_s};
    // Declared before the model, which is built from this rig's parts, so the model is destroyed
    // first.
    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<InviteModel> m_model;

    bool show()
    {
        // The router needs a sheet before the test starts: the tests take its disappearance as the
        // sign that the sheet was closed.
        m_rig->router.setSheet(RouterSheet::invite(token));
        m_model = std::make_unique<InviteModel>(
            InviteModel::Parts{*m_rig->model, m_rig->router, *m_rig->toaster, *m_rig->party}, token);
        return m_shots.show("import Lurra.Projects\nInviteSheet {}", {{u"model"_s, QVariant::fromValue(m_model.get())}},
                            QSize(440, 620), true);
    }
    // Scripts the preview request before show() makes the model. Without an answer an error must
    // be given, since it is then read unchecked.
    void start(const std::optional<InvitePreview> &answer, std::optional<APIError> error = std::nullopt)
    {
        cleanup();
        m_rig = std::make_unique<AppRig>();
        m_rig->startSignedIn(fixtures::me(), {});
        if (answer)
            m_rig->api->always(u"invitePreview"_s, *answer);
        else
            m_rig->api->alwaysFail(u"invitePreview"_s, *error);
    }
    QQuickItem *item(const QString &name) const { return m_shots.item(name); }
    static QRect rectOf(QQuickItem *i) { return ScreenshotRig::rectOf(i); }
    QRgb rgb(const LuColor &token) const { return m_shots.rgb(token); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_shots.start()); }
    // Data for initTestCase is global in Qt Test, so each test below runs once per row added here.
    void initTestCase_data() { ScreenshotRig::addAppearances(); }
    void init()
    {
        m_shots.useAppearance();
        // Any warning, such as one from a QML binding, fails the test. Qt Test drops the pattern
        // after each test function, so it is set again here.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
    }
    void cleanup()
    {
        // The window goes first because its QML uses the model, then the model, then the rig whose
        // parts the model was given. Running it twice does no harm to the pointers, as start()
        // also calls it.
        m_shots.close();
        m_model.reset();
        m_rig.reset();
    }

    void open()
    {
        start(preview(u"open"_s));
        QVERIFY(show());
        QTRY_COMPARE(m_model->phase(), u"ready"_s);
        QTRY_VERIFY(item(u"inviteJoin"_s));
        // Grabbing sooner could catch the sheet in the middle of its entrance.
        QTRY_VERIFY(m_shots.entrancesDone());
        const QImage img = grab(u"invite-open"_s);
        QVERIFY(!item(u"inviteOpen"_s) && !item(u"inviteClose"_s));
        QVERIFY(item(u"inviteNotNow"_s));
        QCOMPARE(ScreenshotRig::accessibleName(item(u"inviteJoin"_s)), u"Join Lisbon trip"_s);
        // The join button in ember, the mosaic in its one tone.
        QVERIFY(count(img, rectOf(item(u"inviteJoin"_s)), rgb(Lu::Colors::ember), 20) > 2000);
        QCOMPARE(item(u"inviteMeta"_s)->property("text").toString(), u"12 saves · 5 done · In May"_s);
        QCOMPARE(ScreenshotRig::accessibleName(item(u"inviteHeader"_s)), u"Lisbon trip, with Maya, Jonas and Ana"_s);

        // Return joins once; the answer closes the sheet and opens the project.
        InviteAccepted accepted;
        accepted.joined = true;
        accepted.project = fixtures::project(u"p9"_s, u"Lisbon trip"_s);
        // With no answer scripted the request stays pending, which holds the joining state long
        // enough to check and grab it. The answer is handed over by next() below.
        m_rig->api->on(u"acceptInvite"_s, {});
        QTest::keyClick(m_shots.window(), Qt::Key_Return);
        QTRY_VERIFY(m_model->joining());
        QTRY_VERIFY(item(u"inviteSpinner"_s));
        QVERIFY(!item(u"inviteJoin"_s)->isEnabled());
        grab(u"invite-joining"_s);
        m_rig->api->next(u"acceptInvite"_s)->answer(accepted);
        QTRY_VERIFY(!m_rig->router.sheet());
        QCOMPARE(m_rig->router.projectId(), u"p9"_s);
        QCOMPARE(m_rig->toaster->message(), u"You’re in Lisbon trip"_s);
    }

    void full()
    {
        start(preview(u"full"_s));
        QVERIFY(show());
        QTRY_VERIFY(item(u"inviteClose"_s));
        QTRY_VERIFY(m_shots.entrancesDone());
        grab(u"invite-full"_s);
        QVERIFY(!item(u"inviteJoin"_s) && !item(u"inviteNotNow"_s));
        QCOMPARE(item(u"inviteMessage"_s)->property("text").toString(),
                 u"Lisbon trip is full: 6 people already share it. Ask Maya to make room."_s);
        // The same key that joins an open invitation closes the sheet here, where closing is the
        // action on offer.
        QTest::keyClick(m_shots.window(), Qt::Key_Return);
        QTRY_VERIFY(!m_rig->router.sheet());
    }

    void gone()
    {
        // A 404 leads to the gone view, which has no retry button because the invite won't come
        // back.
        start(std::nullopt, APIError(404, u"NOT_FOUND"_s, u"That invite is no longer open"_s));
        QVERIFY(show());
        QTRY_VERIFY(item(u"inviteGoneClose"_s));
        QTRY_VERIFY(m_shots.entrancesDone());
        grab(u"invite-gone"_s);
        QCOMPARE(item(u"inviteFailedTitle"_s)->property("text").toString(), u"This invite isn’t active anymore"_s);
        QVERIFY(!item(u"inviteRetry"_s));
        QTest::keyClick(m_shots.window(), Qt::Key_Return);
        QTRY_VERIFY(!m_rig->router.sheet());
    }

    void loading()
    {
        start(preview(u"open"_s));
        // Replaces the answer start() scripted, before show() makes the model, so the preview
        // stays pending and the loading view stays up.
        m_rig->api->on(u"invitePreview"_s, {});
        QVERIFY(show());
        QTRY_VERIFY(item(u"inviteLoadingNotNow"_s));
        grab(u"invite-loading"_s);
        QTest::keyClick(m_shots.window(), Qt::Key_Escape);
        QTRY_VERIFY(!m_rig->router.sheet());
    }

private:
    QImage grab(const QString &name) { return m_shots.grab(name); }
};

QTEST_MAIN(TestInviteScreens)
#include "tst_app_projects_invite_screenshots.moc"
