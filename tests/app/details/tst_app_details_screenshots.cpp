// The save details drawn on a real X server, light and dark: a link save of
// one's own, a picture save with what Zib read in it, a save that another
// member added to a shared project, a title the service refused, and the
// outline shown while loading. The PNGs stay under the build tree
// (screenshots/details); the checks look for what each section puts where.
#include "AppRig.h"
#include "LoopbackServer.h"
#include "RunTask.h"
#include "ScreenshotRig.h"
#include "TestPaths.h"

#include "app/details/qml/SaveDetailsModel.h"
#include "ui/qml/TonePicture.h"
#include "design/Appearance.h"

#include <QAccessible>
#include <QClipboard>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_DetailsPlugin)

using namespace Qt::StringLiterals;
using ImageChecks::count;

namespace {

Project trip()
{
    Project p = fixtures::project(u"p1"_s, u"Weekend in Lisbon"_s);
    p.tone = u"clay"_s;
    p.saves = 4;
    p.shared = true;
    p.members = QList<ProjectMember>{{u"u1"_s, u"Ada Lovelace"_s, u"owner"_s, {}},
                                     {u"u2"_s, u"Grace Hopper"_s, u"member"_s, {}}};
    return p;
}

} // namespace

class TestDetailsScreens : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"details"_s};
    LoopbackServer m_server;
    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<SaveDetailsModel> m_details;

    Save linkSave() const
    {
        Save s = fixtures::save(u"link"_s, u"p1"_s);
        s.title = u"Walnut side table with a drawer"_s;
        s.url = u"https://www.example.com/walnut-table"_s;
        s.source = SaveSource{u"Web"_s, u"example.com"_s};
        s.kind = u"Product"_s;
        s.savedAgo = u"saved 2 days ago"_s;
        s.label = u"walnut table"_s;
        s.tone = u"sand"_s;
        s.why = u"For the hall, under the mirror"_s;
        s.intentSetByUser = true;
        s.when = u"payday"_s;
        return s;
    }
    Save pictureSave() const
    {
        Save s = fixtures::save(u"pic"_s);
        s.origin = u"image"_s;
        s.url.reset();
        s.title = u"Tiled kitchen corner"_s;
        s.image = SaveImage{m_server.url(u"/picture.jpg"_s).toString(), 320, 200};
        s.caption = u"green tiles, a brass tap and open shelves"_s;
        s.extractedUrl = u"https://tiles.example.com/green"_s;
        s.kind = u"Screenshot"_s;
        s.savedAgo = u"saved just now"_s;
        s.tone = u"olive"_s;
        s.intent = Intent::Inspire;
        s.intentSetByUser = false;
        s.when = u"2026-01-10"_s;
        return s;
    }
    Save theirSave() const
    {
        Save s = fixtures::save(u"theirs"_s, u"p1"_s);
        s.userId = u"u2"_s;
        s.title = u"Tram 28 at sunrise"_s;
        s.url = u"https://www.instagram.com/p/abc"_s;
        s.source = SaveSource{u"Instagram"_s, u"@lisbonlight"_s};
        s.kind = u"Post"_s;
        s.media = u"video"_s;
        s.savedAgo = u"saved yesterday"_s;
        s.tone = u"slate"_s;
        s.intent = Intent::Visit;
        s.intentSetByUser = true;
        s.why = u"Ride it early, before the crowds"_s;
        s.when = u"2026-01-09T07:30:00+00:00"_s;
        return s;
    }

    bool show(const QString &saveId)
    {
        m_rig->router.inspect(saveId);
        m_details = std::make_unique<SaveDetailsModel>(
            SaveDetailsModel::Parts{*m_rig->model, m_rig->router, *m_rig->toaster, *m_rig->actions, &m_rig->opener, {}},
            saveId, QString());
        return m_shots.show("import Lurra.Details\nSaveDetailsView {}",
                            {{u"model"_s, QVariant::fromValue(m_details.get())}}, QSize(400, 1180));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_shots.start());
        QFile picture(testpaths::data(u"ui/picture.jpg"_s));
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QVERIFY(m_server.listen());
        m_server.route(u"/picture.jpg"_s, {200, "image/jpeg", picture.readAll()});
    }

    void initTestCase_data() { ScreenshotRig::addAppearances(); }

    void init()
    {
        m_shots.useAppearance();
        m_rig = std::make_unique<AppRig>();
        Project home = fixtures::project(u"p2"_s, u"New flat"_s);
        home.tone = u"blush"_s;
        m_rig->startSignedIn(fixtures::me(u"u1"_s), {trip(), home}, {linkSave(), pictureSave(), theirSave()});
    }

    void cleanup()
    {
        m_shots.close();
        m_details.reset();
        m_rig.reset();
    }

    void linkSave_()
    {
        QVERIFY(show(u"link"_s));
        const QImage img = m_shots.grab(u"details-link"_s);
        // Header 44 below the top; the close button at the right edge of the column.
        const QRect close = m_shots.rectOf(m_shots.item(u"closeDetails"_s));
        QCOMPARE(close.size(), QSize(32, 32));
        QCOMPARE(close.right() + 1, 380);
        QCOMPARE(m_shots.accessibleName(u"closeDetails"_s), u"Close details"_s);
        // The picture: 360 wide from x 20, 160 high (no picture, a label), stripes of sand.
        const QRect hero = m_shots.rectOf(m_shots.item(u"heroPicture"_s));
        QCOMPARE(hero, QRect(20, close.bottom() + 1 + 14, 360, 160));
        QVERIFY(count(img, hero, m_shots.rgb(Lu::Colors::paper), 2) < hero.width() * hero.height() / 10);
        QCOMPARE(m_shots.accessibleName(u"pictureButton"_s), u"Preview image"_s);
        // The open button: ink, full width, 48 high.
        const QRect open = m_shots.rectOf(m_shots.item(u"openButton"_s));
        QCOMPARE(open.width(), 360);
        QCOMPARE(open.height(), 48);
        QVERIFY(count(img, open.adjusted(20, 4, -20, -4), m_shots.rgb(Lu::Colors::ink), 6) > open.width() * 20);
        QCOMPARE(m_shots.accessibleName(u"openButton"_s), u"Open example.com"_s);
        // The quick actions: Bought, Share, Delete (opened from the library: no removal).
        QVERIFY(m_shots.item(u"doneAction"_s));
        QVERIFY(m_shots.item(u"shareAction"_s));
        QVERIFY(m_shots.item(u"deleteAction"_s));
        QVERIFY(!m_shots.item(u"removeAction"_s));
        QCOMPARE(m_shots.accessibleName(u"doneAction"_s), u"Bought"_s);
        // Mine: the note box, the moment with "Remind me", the project picker.
        QVERIFY(m_shots.item(u"noteBox"_s));
        QVERIFY(m_shots.item(u"momentChip"_s));
        QVERIFY(m_shots.item(u"remindMe"_s));
        QVERIFY(m_shots.item(u"projectPicker"_s));
        QVERIFY(!m_shots.item(u"addedBy"_s));
        QVERIFY(!m_shots.item(u"statusBanner"_s));
        // The chosen project's chip is ink and comes first after "No project".
        const QRect picker = m_shots.rectOf(m_shots.item(u"projectPicker"_s));
        QVERIFY(count(img, picker, m_shots.rgb(Lu::Colors::ink), 6) > 1500);
        // More chips than fit: the row fades at its end, and the ordinary
        // vertical wheel scrolls it sideways.
        QObject *edges = m_shots.item(u"projectPicker"_s)->property("edges").value<QObject *>();
        QVERIFY(edges->property("trailingFade").toBool());
        const QPointF onPicker = QRectF(picker).center();
        QWheelEvent wheel(onPicker, m_shots.window()->mapToGlobal(onPicker), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(m_shots.window(), &wheel);
        QVERIFY(edges->property("offset").toDouble() > 0);
        QVERIFY(edges->property("leadingFade").toBool());
        // Everything fits in the 400-wide pane.
        const QRect footer = m_shots.rectOf(m_shots.item(u"footer"_s));
        QCOMPARE(footer.left(), 20);
        QCOMPARE(footer.width(), 360);
        QVERIFY(footer.bottom() < 1180);
    }

    void pictureSave_()
    {
        QVERIFY(show(u"pic"_s));
        QTRY_VERIFY(qobject_cast<TonePicture *>(m_shots.item(u"heroPicture"_s))->loaded());
        const QImage img = m_shots.grab(u"details-picture"_s);
        // 320 × 200 at 360 wide: 225 high.
        QCOMPARE(m_shots.rectOf(m_shots.item(u"heroPicture"_s)).height(), 225);
        QCOMPARE(m_shots.accessibleName(u"pictureButton"_s), u"Screenshot"_s);
        QVERIFY(m_shots.item(u"zibSees"_s));
        QVERIFY(m_shots.item(u"openLinkButton"_s));
        QCOMPARE(m_shots.accessibleName(u"openButton"_s), u"View screenshot"_s);
        // A screenshot has no web address of its own to share, but the found link is one.
        QVERIFY(m_shots.item(u"shareAction"_s));
        // A day: the chip carries the bell and "Remind me" is gone.
        QVERIFY(m_shots.item(u"momentChip"_s));
        QVERIFY(!m_shots.item(u"remindMe"_s));
        QVERIFY(m_details->guessShown());
    }

    void theirSave_()
    {
        QVERIFY(show(u"theirs"_s));
        const QImage img = m_shots.grab(u"details-theirs"_s);
        QVERIFY(m_shots.item(u"addedBy"_s));
        QVERIFY(!m_shots.item(u"deleteAction"_s));
        QVERIFY(!m_shots.item(u"projectPicker"_s));
        QVERIFY(!m_shots.item(u"remindMe"_s));
        QVERIFY(m_shots.item(u"noteBox"_s));
        QVERIFY(m_shots.item(u"doneAction"_s));
        QCOMPARE(m_shots.accessibleName(u"openButton"_s), u"Open in Instagram"_s);
        QCOMPARE(m_shots.accessibleName(u"pictureButton"_s), u"Video preview"_s);
        QCOMPARE(m_shots.item(u"momentCaption"_s)->property("text").toString(), u"Grace’s reminder"_s);
        // The title cannot be edited.
        QQuickItem *title = m_shots.item(u"titleField"_s);
        QVERIFY(title->property("readOnly").toBool());
        QVERIFY(img.width() == 400);
    }

    // The reading banner, and the failed one with "Try again" for the owner:
    // 360 by 44, 12 under the title.
    void banners_data()
    {
        QTest::addColumn<QString>("status");
        QTest::newRow("reading") << u"processing"_s;
        QTest::newRow("failed") << u"failed"_s;
    }
    void banners()
    {
        QFETCH(QString, status);
        Save s = linkSave();
        s.id = status;
        s.status = *SaveStatus::fromRawValue(status);
        m_rig->model->store().upsert(s);
        QVERIFY(show(status));
        const QImage img = m_shots.grab(u"details-"_s + status);
        QQuickItem *banner = m_shots.item(u"statusBanner"_s);
        QVERIFY(banner);
        const QRect r = m_shots.rectOf(banner);
        QCOMPARE(r.size(), QSize(360, 44));
        QCOMPARE(r.top(), m_shots.rectOf(m_shots.item(u"titleField"_s)).bottom() + 1 + 4 + 12);
        const bool reading = status == u"processing"_s;
        const QRgb fill = reading ? m_shots.rgb(Lu::Colors::tint) : m_shots.over(Lu::Colors::ghost, Lu::Colors::paper);
        QVERIFY(count(img, r.adjusted(0, 12, 0, -12), fill, 3) > r.width() * 10);
        QQuickItem *retry = m_shots.item(u"retryButton"_s);
        QCOMPARE(retry != nullptr, !reading);
        if (retry) {
            QCOMPARE(m_shots.rectOf(retry).height(), 44);
            QCOMPARE(m_shots.rectOf(retry).right() + 1, r.right() + 1 - 6);
            QCOMPARE(m_shots.accessibleName(u"retryButton"_s), u"Try again"_s);
        }
        QVERIFY(!m_shots.item(u"doneAction"_s));
    }

    // The note box's border lies inside its edge: 1 wide in the line colour,
    // 1.5 in ember while the note has the focus.
    void noteBorder()
    {
        QVERIFY(show(u"link"_s));
        QQuickItem *box = m_shots.item(u"noteBox"_s);
        const QRect r = m_shots.rectOf(box);
        QCOMPARE(r.size(), QSize(360, 52));
        const QImage idle = m_shots.grab(u"details-note"_s);
        auto column = [&](int x) { return QRect(x, r.top() + 16, 1, r.height() - 32); };
        const int rows = r.height() - 32;
        QCOMPARE(count(idle, column(r.left() - 1), m_shots.rgb(Lu::Colors::paper), 2), rows);
        // The line colour is see-through: it shows over the card.
        QCOMPARE(count(idle, column(r.left()), m_shots.over(Lu::Colors::line, Lu::Colors::card), 3), rows);
        QCOMPARE(count(idle, column(r.left() + 1), m_shots.rgb(Lu::Colors::card), 2), rows);
        QCOMPARE(count(idle, column(r.right() + 1), m_shots.rgb(Lu::Colors::paper), 2), rows);

        m_shots.item(u"noteField"_s)->forceActiveFocus();
        QTRY_VERIFY(m_shots.item(u"noteField"_s)->hasActiveFocus());
        const QImage focused = m_shots.grab(u"details-note-focused"_s);
        QCOMPARE(count(focused, column(r.left() - 1), m_shots.rgb(Lu::Colors::paper), 2), rows);
        QCOMPARE(count(focused, column(r.left()), m_shots.rgb(Lu::Colors::ember), 2), rows);
        QCOMPARE(count(focused, column(r.right()), m_shots.rgb(Lu::Colors::ember), 2), rows);
        QCOMPARE(count(focused, column(r.right() + 1), m_shots.rgb(Lu::Colors::paper), 2), rows);
        // The half pixel: neither the ember nor the card, but between them.
        QCOMPARE(count(focused, column(r.left() + 1), m_shots.rgb(Lu::Colors::ember), 8), 0);
        QCOMPARE(count(focused, column(r.left() + 1), m_shots.rgb(Lu::Colors::card), 8), 0);
        QCOMPARE(count(focused, column(r.left() + 2), m_shots.rgb(Lu::Colors::card), 2), rows);
    }

    // The title is one line of text, wrapped: Tab moves the focus on and
    // never enters a tab, a line break pasted becomes a space. A title the
    // service refuses comes back in the field with the reason under it, and
    // Return sends it again.
    void titleIsOneLine()
    {
        QVERIFY(show(u"link"_s));
        m_rig->api->alwaysFail(u"patchSave"_s, fixtures::error(503, u"UNAVAILABLE"_s));
        QQuickWindow *window = m_shots.window();
        QQuickItem *title = m_shots.item(u"titleField"_s);
        title->forceActiveFocus();
        QTRY_VERIFY(title->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_End);
        typeInto(window, u" too"_s);
        QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(!title->hasActiveFocus());
        const QString typed = u"Walnut side table with a drawer too"_s;
        QTRY_VERIFY(m_shots.item(u"titleError"_s));
        QCOMPARE(m_rig->api->count(u"patchSave"_s), 1);
        QCOMPARE(title->property("text").toString(), typed);
        QCOMPARE(m_shots.item(u"titleError"_s)->property("text").toString(), u"Something went wrong on our side"_s);
        QCOMPARE(m_rig->model->store().save(u"link"_s)->title, linkSave().title);
        // The reason sits under the title.
        QTRY_VERIFY(m_shots.rectOf(m_shots.item(u"titleError"_s)).top() > m_shots.rectOf(title).bottom());
        m_shots.grab(u"details-title-refused"_s);

        title->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(u"Blue\nlamp\t"_s);
        QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(title->property("text").toString(), u"Blue lamp "_s);
        m_rig->api->on(u"patchSave"_s, [this](const FakeStoreAPI::Call &call) {
            return std::any(
                m_rig->model->store().save(call.args.value(0)).value_or(fixtures::save(call.args.value(0))));
        });
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(m_rig->api->count(u"patchSave"_s), 2);
        QCOMPARE(QString::fromUtf8(m_rig->api->lastBody(u"patchSave"_s)), uR"({"title":"Blue lamp"})"_s);
        QTRY_VERIFY(!m_shots.item(u"titleError"_s));
    }

    // When the reading ends, its banner fades out and folds away while the
    // done action fades in and the sections around them glide; with reduce
    // motion nothing moves and things only fade. A change that does not come
    // with the reading state or the status shows at once.
    void statusEases_data()
    {
        QTest::addColumn<bool>("reduce");
        QTest::newRow("motion") << false;
        QTest::newRow("reduce motion") << true;
    }
    void statusEases()
    {
        if (m_shots.dark())
            QSKIP("the same in dark");
        QFETCH(bool, reduce);
        Appearance::instance()->setReduceMotionOverride(reduce);
        const auto restore = qScopeGuard([] { Appearance::instance()->setReduceMotionOverride(true); });
        Save s = linkSave();
        s.id = u"reading"_s;
        s.status = SaveStatus::Processing;
        m_rig->model->store().upsert(s);
        QVERIFY(show(u"reading"_s));
        QQuickItem *banner = m_shots.item(u"readingReveal"_s, false);
        QQuickItem *done = m_shots.item(u"doneReveal"_s, false);
        QQuickItem *open = m_shots.item(u"openButton"_s);
        QVERIFY(banner->isVisible());
        QVERIFY(!done->isVisible());
        const qreal openBefore = m_shots.rectOf(open).top();

        s.status = SaveStatus::Ready;
        m_rig->model->store().upsert(s);
        for (QQuickItem *reveal : {banner, done}) {
            QVERIFY(reveal->property("fading").toBool());
            QCOMPARE(reveal->property("moving").toBool(), !reduce);
        }
        QTRY_VERIFY(!banner->isVisible());
        QTRY_VERIFY(!done->property("fading").toBool());
        QVERIFY(!done->property("moving").toBool());
        QVERIFY(done->isVisible());
        QCOMPARE(done->opacity(), 1.0);
        // The banner's place (44 high, 12 above it) is given up.
        QTRY_COMPARE(m_shots.rectOf(open).top(), openBefore - 56);

        s.caption = u"a walnut table with one drawer"_s;
        m_rig->model->store().upsert(s);
        QQuickItem *caption = m_shots.item(u"captionReveal"_s, false);
        QVERIFY(caption->isVisible());
        QVERIFY(!caption->property("fading").toBool());
        QVERIFY(!caption->property("moving").toBool());
        QCOMPARE(caption->opacity(), 1.0);
    }

    void loading()
    {
        m_rig->api->on(u"save"_s, {});
        QVERIFY(show(u"elsewhere"_s));
        m_details->start();
        QVERIFY(m_shots.item(u"detailsSkeleton"_s));
        QVERIFY(!m_shots.item(u"detailsColumn"_s));
        QCOMPARE(m_shots.accessibleName(u"detailsSkeleton"_s), u"Loading the details"_s);
        m_shots.grab(u"details-loading"_s);
        // The save arrives: the column replaces the outline.
        Save s = fixtures::save(u"elsewhere"_s);
        m_rig->api->next(u"save"_s)->answer(s);
        QTRY_VERIFY(m_shots.item(u"detailsColumn"_s));
        QVERIFY(!m_shots.item(u"detailsSkeleton"_s));
    }
};

QTEST_MAIN(TestDetailsScreens)
#include "tst_app_details_screenshots.moc"
