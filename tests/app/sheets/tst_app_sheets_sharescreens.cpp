// The share sheet drawn on a real X server, light and dark: the owner's face
// with a link, the full project and a member's face. The PNGs stay under the
// build tree (screenshots/sheets); the checks look for what each face puts
// where.
#include "ScreenshotRig.h"
#include "ShareFixture.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Builds the share sheet from in-memory projects and checks both the item tree and the grabbed
// pixels. The appearance rows run each test again, with the appearance set before the sheet is
// drawn. show() builds the sheet state first and hands its model to the QML. An owner test then
// waits for the invite request and answers it by hand before it grabs the image, as the link line
// depends on that answer.
Q_IMPORT_QML_PLUGIN(Lurra_SheetsPlugin)

using namespace Qt::StringLiterals;
using namespace share;
using ImageChecks::count;

class TestShareScreens : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"sheets"_s};
    // The QML gets a bare pointer to the model inside this object, so it has to outlive the view.
    std::unique_ptr<Sheet> m_sheet;

    bool show(const Project &project)
    {
        m_sheet = std::make_unique<Sheet>(project);
        return m_shots.show("import Lurra.Sheets\nShareProjectSheet {}",
                            {{u"model"_s, QVariant::fromValue(m_sheet->model.get())}});
    }
    QQuickItem *item(const QString &name) const { return m_shots.item(name); }
    QRect rectOf(const QString &name) const { return m_shots.rectOf(name); }
    QRgb rgb(const LuColor &token) const { return m_shots.rgb(token); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_shots.start()); }
    // Being the data of initTestCase, these rows are global: Qt Test runs each test function once
    // per row, with init() and cleanup() around it.
    void initTestCase_data() { ScreenshotRig::addAppearances(); }
    void init()
    {
        m_shots.useAppearance();
        // Qt Test drops this setting when a test function ends, so it is made again for each run.
        // The pattern matches any text, so one QML warning fails the test.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
    }
    void cleanup()
    {
        // The view goes before the model its bindings read.
        m_shots.close();
        m_sheet.reset();
    }

    void owner()
    {
        Project p = trip(1);
        p.name = u"Lisbon trip"_s;
        QVERIFY(show(p));
        // The request has to be recorded before answer(0, ...) can refer to it.
        QTRY_COMPARE(m_sheet->invites.calls.size(), 1);
        m_sheet->invites.answer(0, invite(5));
        const QImage img = m_shots.grab(u"share-owner"_s);
        QCOMPARE(m_shots.root()->width(), 500.0);
        QVERIFY(m_shots.shows(u"Plan Lisbon trip together"_s));
        QVERIFY(m_shots.shows(u"Link works until Jan 12 · "_s));
        QVERIFY(m_shots.shows(u"2 of 6"_s));
        QVERIFY(item(u"emptySeat"_s));
        QVERIFY(item(u"turnOffButton"_s));
        QVERIFY(!item(u"leaveButton"_s));
        QCOMPARE(m_shots.items(u"removeButton"_s).size(), 1);
        // The share button: ink, the content's full width.
        QCOMPARE(rectOf(u"shareButton"_s).width(), 452);
        QVERIFY(item(u"shareButton"_s)->isEnabled());
        // Of the button's pixels, at least 30 full rows' worth (452 * 30 = 13560) must be ink,
        // which leaves room for the label and the rounded corners.
        QVERIFY(count(img, rectOf(u"shareButton"_s), rgb(Lu::Colors::ink)) > 452 * 30);
        // The link line sits under the button, the people under the line.
        QVERIFY(rectOf(u"linkLine"_s).top() > rectOf(u"shareButton"_s).bottom());
        QVERIFY(rectOf(u"peopleCount"_s).top() > rectOf(u"linkLine"_s).bottom());
    }

    void full()
    {
        QVERIFY(show(trip(5)));
        // A full project still asks for its link; the answer must bring up neither the link line
        // nor an enabled button.
        QTRY_COMPARE(m_sheet->invites.calls.size(), 1);
        m_sheet->invites.answer(0, invite(5));
        m_shots.grab(u"share-full"_s);
        QVERIFY(m_shots.shows(u"This project is full"_s));
        QVERIFY(m_shots.shows(u"6 of 6"_s));
        QVERIFY(!item(u"shareButton"_s)->isEnabled());
        QVERIFY(!item(u"emptySeat"_s));
        QVERIFY(!item(u"linkLine"_s));
        // Six people, less the owner, who has no remove button.
        QCOMPARE(m_shots.items(u"removeButton"_s).size(), 5);
    }

    void memberSheet()
    {
        Project p = trip(2, u"member"_s);
        p.name = u"Lisbon trip"_s;
        (*p.members)[0] = share::member(u"o1"_s, u"Grace Hopper"_s, u"owner"_s);
        (*p.members)[1]
            = share::member(u"u1"_s, u"Ada"_s, u"member"_s, QDateTime(QDate(2026, 1, 2), QTime(9, 0), zone));
        QVERIFY(show(p));
        const QImage img = m_shots.grab(u"share-member"_s);
        // Checked after the grab, when the sheet has been drawn and had its chance to ask.
        QCOMPARE(m_sheet->invites.calls.size(), 0);
        QVERIFY(m_shots.shows(u"Lisbon trip"_s));
        QVERIFY(m_shots.shows(u"Leave Lisbon trip"_s));
        QVERIFY(m_shots.shows(u"Ada (you)"_s));
        QVERIFY(!item(u"shareButton"_s));
        QVERIFY(!item(u"emptySeat"_s));
        QVERIFY(m_shots.items(u"removeButton"_s).isEmpty());
        // The strip holds 500 * 18 = 9000 pixels and more than 7200 must be paper, so the top edge
        // is bare.
        QVERIFY(count(img, QRect(0, 0, 500, 18), rgb(Lu::Colors::paper)) > 400 * 18);
    }
};

QTEST_MAIN(TestShareScreens)
#include "tst_app_sheets_sharescreens.moc"
