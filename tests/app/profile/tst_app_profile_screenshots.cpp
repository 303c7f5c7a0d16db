// The profile screen drawn on a real X server, light and dark: the page of a
// signed-in person with freezes, the loading page, and the error box of a
// first load that failed. The PNGs stay under the build tree
// (screenshots/profile); the checks look for what each part puts where.
#include "ImageChecks.h"
#include "ProfileRig.h"
#include "QuickItems.h"
#include "RunTask.h"
#include "TestPaths.h"

#include "design/Appearance.h"
#include "design/Lu.h"
#include "design/LurraFonts.h"

#include <QAccessible>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_ProfilePlugin)

using namespace Qt::StringLiterals;
using ImageChecks::count;

namespace {

QString outputDir()
{
    return testpaths::build(u"screenshots/profile"_s);
}

Me person()
{
    Me me = fixtures::me();
    me.user.name = u"Ada King Lovelace"_s;
    me.user.joined = u"March 2024"_s;
    me.user.provider = u"Apple"_s;
    me.user.prefs = Prefs{3, 18, u"gentle"_s, std::nullopt};
    me.stats.saves = 128;
    me.stats.actedOn = 12;
    Streak streak;
    streak.weeks = 6;
    streak.freezes = Streak::Freezes{2, 1};
    me.stats.streak = streak;
    return me;
}

} // namespace

class TestProfileScreens : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<ProfileRig> m_rig;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_root = nullptr;
    bool m_dark = false;

    bool show(QSize size = QSize(900, 1500))
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->setColor(Lu::Colors::paper.color(m_dark));
        QQmlComponent component(m_engine);
        component.setData("import Lurra.Profile\nProfileView {}", QUrl(u"qrc:/profile-test.qml"_s));
        m_root = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"model"_s, QVariant::fromValue(m_rig->profile.get())}}));
        if (!m_root) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        m_root->setParent(m_window.get());
        m_root->setParentItem(m_window->contentItem());
        m_root->setSize(size);
        m_window->resize(size);
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get());
    }

    QImage grab(const QString &name)
    {
        QTest::qWait(150);
        QImage img = m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
        img.save(QDir(outputDir()).filePath(name + (m_dark ? u"-dark"_s : u"-light"_s) + u".png"_s));
        return img;
    }

    QQuickItem *item(const QString &name) const
    {
        for (QQuickItem *i : allItems(m_window->contentItem())) {
            if (i->objectName() == name && i->isVisible())
                return i;
        }
        return nullptr;
    }
    static QRect rectOf(QQuickItem *i)
    {
        return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())).toAlignedRect();
    }
    QRgb rgb(const LuColor &token) const { return token.color(m_dark).rgb(); }
    QString nameOf(const QString &object) const
    {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item(object));
        return a ? a->text(QAccessible::Name) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(outputDir()));
        qInfo("screenshots: %s", qPrintable(outputDir()));
        LurraFonts::registerFonts();
        Appearance::instance()->setReduceMotionOverride(true);
        m_engine = new QQmlEngine(this);
    }

    void initTestCase_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void init()
    {
        QFETCH_GLOBAL(bool, dark);
        m_dark = dark;
        Appearance::instance()->setAppearance(dark ? u"dark"_s : u"light"_s);
        m_rig = std::make_unique<ProfileRig>();
    }

    void cleanup()
    {
        m_window.reset();
        m_root = nullptr;
        m_rig.reset();
    }

    void signedIn()
    {
        m_rig->app.startSignedIn(person());
        m_rig->app.api->always(u"me"_s, person());
        m_rig->app.appearance->setAppearance(m_dark ? u"dark"_s : u"light"_s);
        m_rig->open();
        QVERIFY(show());
        QTRY_VERIFY(item(u"nameLine"_s));
        const QImage img = grab(u"profile"_s);

        QCOMPARE(nameOf(u"nameLine"_s), u"Ada"_s);
        QCOMPARE(nameOf(u"detailLine"_s), u"ada@example.com · joined March 2024"_s);
        QCOMPARE(nameOf(u"statTile1"_s), u"128 saves"_s);
        QCOMPARE(nameOf(u"statTile0"_s), u"6 week streak"_s);
        QCOMPARE(nameOf(u"nameRow"_s), u"Name, Ada King Lovelace"_s);
        QCOMPARE(nameOf(u"digestRow"_s), u"Digest, Wednesdays, 6:00 PM"_s);
        QCOMPARE(nameOf(u"nudgesRow"_s), u"Nudges, Gentle · up to 3 a week"_s);
        QVERIFY(item(u"freezesRow"_s));
        QCOMPARE(item(u"freezesText"_s)->property("text").toString(), u"1 of 2 freezes left this month"_s);
        QCOMPARE(nameOf(u"extensionButton"_s), u"Turn on"_s);
        QCOMPARE(nameOf(u"providerRow"_s), u"Sign in with, Apple"_s);
        QVERIFY(item(u"providerMark"_s));
        QCOMPARE(item(u"extensionButton"_s)->height(), 36);

        // The cards are drawn on the card colour; the dark-mode switch's
        // track is ember exactly in the dark look.
        QVERIFY(count(img, rectOf(item(u"statTile1"_s)), rgb(Lu::Colors::card), 6) > 2000);
        QQuickItem *dark = item(u"darkModeRow"_s);
        QVERIFY(dark);
        const int ember = count(img, rectOf(dark), rgb(Lu::Colors::ember), 12);
        QVERIFY2(m_dark ? ember > 300 : ember < 50, qPrintable(QString::number(ember)));
        // The page is 640 wide at most, centred.
        const QRect header = rectOf(item(u"profileHeader"_s));
        QCOMPARE(header.width(), 640);
        QVERIFY(qAbs(header.center().x() - 450) <= 1);
    }

    void loading()
    {
        m_rig->app.tokens->session = AppRig::session();
        run(m_rig->app.model->start());
        m_rig->open();
        QVERIFY(show(QSize(900, 900)));
        const QImage img = grab(u"profile-loading"_s);
        QVERIFY(!item(u"nameLine"_s));
        QVERIFY(!item(u"freezesRow"_s));
        QCOMPARE(nameOf(u"profileHeader"_s), u"Loading your profile"_s);
        Q_UNUSED(img);
    }

    void failedFirstLoad()
    {
        m_rig->app.tokens->session = AppRig::session();
        m_rig->app.api->alwaysFail(u"me"_s, APIError(0, u"offline"_s, u"no connection"_s));
        run(m_rig->app.model->start());
        m_rig->open();
        QVERIFY(show(QSize(900, 700)));
        QTRY_VERIFY(item(u"profileError"_s));
        grab(u"profile-error"_s);
        QVERIFY(!item(u"profileScroll"_s));
    }
};

QTEST_MAIN(TestProfileScreens)
#include "tst_app_profile_screenshots.moc"
