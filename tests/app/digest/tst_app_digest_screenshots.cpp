// The digest screen drawn on a real X server, light and dark: a ready
// digest of three picks (one answered), the loading placeholders, the
// first-run face and a narrow window. The PNGs stay under the build tree
// (screenshots/digest); the checks look for what each part puts where.
#include "AppRig.h"
#include "RunTask.h"
#include "ScreenshotRig.h"

#include "app/digest/qml/DigestModel.h"
#include "design/Lu.h"
#include "store/LibraryStore.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Keeps the statically linked QML plugin in the program. Without it the linker may drop the
// plugin, and the import in show() would not be found.
Q_IMPORT_QML_PLUGIN(Lurra_DigestPlugin)

using namespace Qt::StringLiterals;
using ImageChecks::count;

namespace {

// One pick for each way a card gets its words: the lamp from the service's hint, the market from
// its intent, and the flat from an answer already given. The flat is also the screenshot without a
// link and has an intent that isn't one of the known ones.
QList<Save> threePicks()
{
    Save lamp = fixtures::save(u"p1"_s);
    lamp.title = u"Brass reading lamp"_s;
    lamp.tone = u"sand"_s;
    lamp.intent = Intent::Buy;
    lamp.origin = u"link"_s;
    lamp.url = u"https://shop.example/lamp"_s;
    lamp.savedAgo = u"3w"_s;
    lamp.digest = DigestHint{u"Saved 3 weeks ago and still open"_s, u"Bought it"_s, u"Bought"_s, u"d1"_s};

    Save market = fixtures::save(u"p2"_s);
    market.title = u"Borough Market on a Saturday morning"_s;
    market.tone = u"sage"_s;
    market.intent = Intent::Visit;
    market.origin = u"link"_s;
    market.url = u"https://en.wikipedia.org/wiki/Borough_Market"_s;
    market.savedAgo = u"5w"_s;
    market.media = u"video"_s;

    Save flat = fixtures::save(u"p3"_s);
    flat.title = u"Screenshot of a flat in Lisbon"_s;
    flat.tone = u"clay"_s;
    flat.intent = Intent::unknown(u"wishlist"_s);
    flat.origin = u"image"_s;
    flat.url.reset();
    flat.label = u"IMG_2041.HEIC"_s;
    // This yes folds the third card and makes the strip read "1 of 3 done".
    flat.outcome = u"yes"_s;
    return {lamp, market, flat};
}

} // namespace

class TestDigestScreens : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"digest"_s};
    std::unique_ptr<AppRig> m_rig;
    // Declared after the rig it is built from, so it is destroyed before it.
    std::unique_ptr<DigestModel> m_model;

    // Kept apart from start() because the loading test needs a rig whose calls are still waiting.
    void makeModel()
    {
        m_model = std::make_unique<DigestModel>(
            DigestModel::Parts{*m_rig->model, m_rig->router, *m_rig->actions, [](const QUrl &) {}, &m_rig->opener});
    }

    // Clears what is left of an earlier scene, then builds the rig, its scripted answers and the
    // model in that order. The answers have to be in place before the view appears and asks for
    // the digest.
    void start(const Me &me, const DigestCurrent &digest)
    {
        cleanup();
        m_rig = std::make_unique<AppRig>();
        m_rig->startSignedIn(me);
        m_rig->api->on(u"digestOpened"_s, [](const auto &) { return std::any(std::optional<QDateTime>()); });
        m_rig->api->always(u"digest"_s, digest);
        makeModel();
    }

    // The view gets a bare pointer to the model, so the window has to close before the model goes.
    bool show(QSize size = QSize(1000, 800))
    {
        return m_shots.show("import Lurra.Digest\nDigestView {}", {{u"model"_s, QVariant::fromValue(m_model.get())}},
                            size);
    }

    QImage grab(const QString &name) { return m_shots.grab(name); }
    QQuickItem *item(const QString &name) const { return m_shots.item(name); }
    QList<QQuickItem *> items(const QString &name) const { return m_shots.items(name); }
    static QRect rectOf(QQuickItem *i) { return ScreenshotRig::rectOf(i); }
    QRgb rgb(const LuColor &token) const { return m_shots.rgb(token); }
    static QString nameOf(QQuickItem *i) { return ScreenshotRig::accessibleName(i); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_shots.start()); }
    // The rows given here apply to the whole class: Qt Test runs each test once per appearance,
    // and init() switches to the current one.
    void initTestCase_data() { ScreenshotRig::addAppearances(); }
    void init() { m_shots.useAppearance(); }
    // The window goes first, then the model it shows, then the rig under the model. Qt Test runs
    // this after each test, and the tests also call it before building a scene, so it must cope
    // with nothing being there: resetting an empty pointer does nothing.
    void cleanup()
    {
        m_shots.close();
        m_model.reset();
        m_rig.reset();
    }

    void readyDigest()
    {
        Me me = fixtures::me();
        Streak streak;
        streak.weeks = 4;
        me.stats.streak = streak;
        Prefs prefs;
        prefs.digestWeekday = 3;
        prefs.digestHour = 19;
        me.user.prefs = prefs;
        start(me, fixtures::readyDigest(threePicks()));
        QVERIFY(show());
        // The cards are made as the view loads its digest, so the check waits for them instead of
        // looking once.
        QTRY_COMPARE(items(u"digestCard"_s).size(), 3);
        QTRY_COMPARE(m_rig->api->count(u"digestOpened"_s), 1);
        const QImage img = grab(u"digest-ready"_s);

        // Three columns side by side, each card the same width.
        const QList<QQuickItem *> cards = items(u"digestCard"_s);
        // Equal tops for the first and last card prove that the row holds three columns.
        QCOMPARE(rectOf(cards[0]).top(), rectOf(cards[2]).top());
        QVERIFY(rectOf(cards[0]).right() < rectOf(cards[1]).left());
        QCOMPARE(cards[0]->width(), cards[2]->width());
        // The answered one has folded its picture away and shows its result.
        QCOMPARE(items(u"cardPicture"_s).size(), 2);
        QVERIFY(cards[2]->height() < cards[0]->height());
        QTRY_VERIFY(item(u"answeredText"_s));
        QCOMPARE(item(u"answeredText"_s)->property("text").toString(), u"Nice one"_s);
        // The result is looked for as pixels as well, because the text could be there as an item
        // and still not be drawn in the accent colour.
        QVERIFY(count(img, rectOf(cards[2]), rgb(Lu::Colors::ember), 10) > 150);
        // The answers by intent: the service's words, else the intent's.
        QStringList yes;
        for (QQuickItem *b : items(u"yesButton"_s))
            yes.append(nameOf(b));
        // Two names for three cards: the answered card no longer has a yes button.
        QCOMPARE(yes, (QStringList{u"Bought it"_s, u"Visited"_s}));
        QCOMPARE(nameOf(items(u"pictureButton"_s)[0]), u"Open shop.example"_s);
        // The strip: four ember squares and the line.
        QVERIFY(item(u"streakStrip"_s));
        QCOMPARE(nameOf(item(u"streakStrip"_s)), u"4-week streak · 1 of 3 done"_s);
        const int ember = count(img, rectOf(item(u"streakStrip"_s)), rgb(Lu::Colors::ember), 10);
        // Four lit squares must give more than 240 and fewer than 500 ember pixels. A range is
        // used because the count depends on how the edges are drawn.
        QVERIFY2(ember > 4 * 60 && ember < 5 * 100, qPrintable(QString::number(ember)));
        QCOMPARE(item(u"closingLine"_s)->findChildren<QQuickItem *>().value(0)->property("text").toString(),
                 u"That’s it for this week.\nZib will be back next Wednesday."_s);

        // Narrow: one column.
        m_shots.resize(QSize(620, 800));
        // The resize reaches the layout later, so this waits until the second card starts below
        // the end of the first.
        QTRY_VERIFY(rectOf(items(u"digestCard"_s)[1]).top() > rectOf(items(u"digestCard"_s)[0]).bottom());
        grab(u"digest-narrow"_s);
    }

    // Only the account is answered. The digest call is left waiting for the whole test, which
    // keeps the placeholders on screen for the picture.
    void loading()
    {
        // Nothing held yet: the account and the digest are still on their way.
        cleanup();
        m_rig = std::make_unique<AppRig>();
        // Comes before start(), so that the account's request is still there to answer below.
        m_rig->holdRefresh();
        m_rig->tokens->session = AppRig::session();
        run(m_rig->model->start());
        makeModel();
        Me me = fixtures::me();
        me.stats.streakWeeks = 2;
        m_rig->api->next(u"me"_s)->answer(me);
        QVERIFY(show());
        QTRY_VERIFY(item(u"skeletonGrid"_s));
        QCOMPARE(nameOf(item(u"skeletonGrid"_s)), u"Loading this week’s picks"_s);
        QCOMPARE(items(u"digestCardSkeleton"_s).size(), 3);
        QVERIFY(item(u"loadingStreak"_s));
        const QImage img = grab(u"digest-loading"_s);
        const int ember = count(img, rectOf(item(u"loadingStreak"_s)), rgb(Lu::Colors::ember), 10);
        // The same range per square as for the ready strip, now for 2 weeks: more than 120 and
        // fewer than 300.
        QVERIFY2(ember > 2 * 60 && ember < 3 * 100, qPrintable(QString::number(ember)));
    }

    void firstRun()
    {
        DigestCurrent empty = fixtures::emptyDigest();
        std::get<DigestCurrent::Empty>(empty.value).needed = 2;
        start(fixtures::me(), empty);
        QVERIFY(show());
        QTRY_VERIFY(item(u"digestEmpty"_s));
        QCOMPARE(item(u"emptyHeadline"_s)->property("text").toString(), u"2 more saves to go"_s);
        // The sample is offered because saves are still needed and this new rig has no sample used
        // yet.
        QVERIFY(item(u"sampleButton"_s));
        QCOMPARE(nameOf(item(u"zibButton"_s)), u"Wake Zib"_s);
        grab(u"digest-first-run"_s);
    }
};

QTEST_MAIN(TestDigestScreens)
#include "tst_app_digest_screenshots.moc"
