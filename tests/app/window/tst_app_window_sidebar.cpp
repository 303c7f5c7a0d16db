// The sidebar's decisions: rows, badges, hints and tooltips, the save
// button's hot key and count, the profile row's fallbacks, and folding.
#include "AppRig.h"
#include "RunTask.h"

#include "app/window/qml/SidebarModel.h"
#include "services/Defaults.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A sidebar on its own rig, without the main shell around it. `bar` is declared last and so
// destroyed first, while the model and router it refers to are still alive.
struct Bar
{
    AppRig rig;
    int captures = 0;
    std::unique_ptr<SidebarModel> bar;

    // Signed in as `me`; with none, the model is not started (nobody known yet).
    explicit Bar(const std::optional<Me> &me = fixtures::me())
    {
        if (me)
            rig.startSignedIn(*me);
        // Built after the sign-in, if there is one. The callback keeps `this` and only counts, so
        // no capture panel is needed.
        bar = std::make_unique<SidebarModel>(*rig.model, rig.router, [this] { ++captures; });
    }
    Defaults &defaults() { return rig.services->defaults(); }
    // Asks the sidebar for its rows afresh on each call, so a check sees the state of that moment.
    // The order is 0 Library, 1 Projects, 2 Digest, 3 Search; the profile is not among them.
    QVariantMap row(int i) const { return bar->rows().at(i).toMap(); }
    // A digest with `open` picks not yet answered and one answered.
    void openPicks(int open)
    {
        QList<Save> picks;
        for (int i = 0; i < open; ++i)
            picks.append(fixtures::save(u"d"_s + QString::number(i)));
        // The answered pick is there to be left out of the count: openPicks(2) loads d0, d1 and
        // done, and the badge must say 2, not 3.
        Save answered = fixtures::save(u"done"_s);
        answered.outcome = u"yes"_s;
        picks.append(answered);
        rig.api->always(u"digest"_s, fixtures::readyDigest(picks));
        run(rig.model->store().loadDigest(true));
    }
    // Keeps n captures, c0 up to c(n-1), in the rig and then drains, so that the model's count
    // follows.
    void waiting(int n)
    {
        for (int i = 0; i < n; ++i)
            rig.keepCapture(u"c"_s + QString::number(i));
        // The model counts them at its next drain (they stay: the service is down).
        run(rig.model->drain(true));
    }
};

// Starts from the usual fixture and changes only the three values the profile row is built from.
Me meNamed(const QString &name, const QString &email, qint64 weeks)
{
    Me me = fixtures::me();
    me.user.name = name;
    me.user.email = email;
    me.stats.streakWeeks = weeks;
    return me;
}

} // namespace

class TestSidebar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sectionRows();
    void digestBadgeOnlyOffTheDigestTab();
    void foldedRowsHaveDotsAndTooltips();
    void foldingPersists();
    void hotKeyText_data();
    void hotKeyText();
    void saveButtonCountAndLabels();
    void profile_data();
    void profile();
    void profileWithoutAPerson();
    void selectionAndClicks();
};

// The plain state: unfolded, Library selected and no digest loaded. With no badge to add, the
// accessible names equal the titles.
void TestSidebar::sectionRows()
{
    Bar b;
    QStringList titles, hints, names, tooltips;
    for (int i = 0; i < 4; ++i) {
        titles << b.row(i).value(u"title"_s).toString();
        hints << b.row(i).value(u"hint"_s).toString();
        names << b.row(i).value(u"accessibleName"_s).toString();
        tooltips << b.row(i).value(u"tooltip"_s).toString();
    }
    QCOMPARE(titles, QStringList({u"Library"_s, u"Projects"_s, u"Digest"_s, u"Search"_s}));
    QCOMPARE(hints, QStringList({u"Ctrl+1"_s, u"Ctrl+2"_s, u"Ctrl+3"_s, u"Ctrl+F"_s}));
    QCOMPARE(names, titles);
    // Unfolded rows have no tooltips.
    QCOMPARE(tooltips, QStringList(4, QString()));
    // Only the control for the current state explains itself. Unfolded, the tooltip for showing is
    // empty; it is filled once the sidebar is folded.
    QCOMPARE(b.bar->showTooltip(), QString());
    QCOMPARE(b.bar->hideTooltip(), u"Hide Sidebar (Ctrl+Super+S)"_s);
    QCOMPARE(b.bar->hideName(), u"Hide sidebar"_s);
    QCOMPARE(b.bar->showName(), u"Show sidebar"_s);
    QCOMPARE(b.bar->sectionsName(), u"Sections"_s);
}

void TestSidebar::digestBadgeOnlyOffTheDigestTab()
{
    Bar b;
    // No digest loaded, or nothing open: no count.
    QCOMPARE(b.row(2).value(u"badge"_s).toInt(), 0);
    // Loads a digest whose single pick is already answered, which must count the same as having no
    // digest.
    b.openPicks(0);
    QCOMPARE(b.row(2).value(u"badge"_s).toInt(), 0);
    QCOMPARE(b.row(2).value(u"accessibleName"_s).toString(), u"Digest"_s);

    // Created after the first load, so it hears only the second. A load may signal more than once,
    // so at least one is asked for.
    QSignalSpy changed(b.bar.get(), &SidebarModel::changed);
    b.openPicks(2);
    QVERIFY(changed.count() >= 1);
    QCOMPARE(b.row(2).value(u"badge"_s).toInt(), 2);
    QCOMPARE(b.row(2).value(u"accessibleName"_s).toString(), u"Digest, 2 new"_s);
    QCOMPARE(b.row(2).value(u"dot"_s).toBool(), false); // unfolded: the pill, no dot
    for (int i : {0, 1, 3})
        QCOMPARE(b.row(i).value(u"badge"_s).toInt(), 0);

    // Being on the Digest tab hides the count but does not clear it: the picks are still
    // unanswered, and going back to Library shows 2 again.
    b.rig.router.go(RouterTab::digest);
    QCOMPARE(b.row(2).value(u"badge"_s).toInt(), 0);
    QCOMPARE(b.row(2).value(u"accessibleName"_s).toString(), u"Digest"_s);
    b.rig.router.go(RouterTab::library);
    QCOMPARE(b.row(2).value(u"badge"_s).toInt(), 2);
}

// Folded rows have no room for a title or a pill, so a dot marks open picks and the tooltip
// carries the rest. It is the accessible name with the keys after it: "Digest, 2 new" and
// "(Ctrl+3)".
void TestSidebar::foldedRowsHaveDotsAndTooltips()
{
    Bar b;
    b.openPicks(2);
    b.bar->fold();
    QCOMPARE(b.row(2).value(u"dot"_s).toBool(), true);
    QCOMPARE(b.row(2).value(u"tooltip"_s).toString(), u"Digest, 2 new (Ctrl+3)"_s);
    QCOMPARE(b.row(3).value(u"tooltip"_s).toString(), u"Search (Ctrl+F)"_s);
    QCOMPARE(b.row(0).value(u"dot"_s).toBool(), false);
    QCOMPARE(b.bar->showTooltip(), u"Show Sidebar (Ctrl+Super+S)"_s);
    // The accessible name does not change with folding.
    QCOMPARE(b.row(2).value(u"accessibleName"_s).toString(), u"Digest, 2 new"_s);
}

void TestSidebar::foldingPersists()
{
    // Lies outside the rig's home, so the copy can be read after the Bar and its rig are gone.
    const QString file = QDir::temp().filePath(u"tst_window_sidebar_fold.ini"_s);
    // QFile::copy refuses to overwrite, so a file left by an interrupted run would make the copy
    // below fail.
    QFile::remove(file);
    {
        // The block ends the first run: the Bar and its defaults are destroyed before the copy is
        // opened.
        Bar b;
        QSignalSpy collapsed(b.bar.get(), &SidebarModel::collapsedChanged);
        QCOMPARE(b.bar->collapsed(), false);
        b.bar->fold();
        QCOMPARE(b.bar->collapsed(), true);
        QCOMPARE(collapsed.count(), 1);
        b.bar->fold(); // no change, no write
        QCOMPARE(collapsed.count(), 1);
        // The menu command writes the same preference; the sidebar follows.
        b.defaults().setValue(QLatin1String(SidebarModel::collapsedKey), false);
        QCOMPARE(b.bar->collapsed(), false);
        QCOMPARE(collapsed.count(), 2);
        // The menu's write left the preference at false. Folding again makes it true, so the read
        // below cannot be satisfied by a default of false.
        b.bar->fold();
        // Writes pending values to disk first; otherwise the copied file could lack the last fold.
        b.defaults().sync();
        QVERIFY(QFile::copy(b.rig.home.filePath(u"defaults.ini"_s), file));
    }
    // A later run reads it back.
    Defaults again(file);
    QCOMPARE(again.value(QLatin1String(SidebarModel::collapsedKey)).toBool(), true);
    QFile::remove(file);
}

// Nothing stored and something unreadable are different cases. With no value the text is the
// default Ctrl+Alt+K; with a value that does not give a shortcut it is empty, and the default does
// not step in.
void TestSidebar::hotKeyText_data()
{
    QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
    QTest::addColumn<QString>("text");

    QTest::newRow("nothing stored") << QVariant() << u"Ctrl+Alt+K"_s;
    QTest::newRow("a stored key") << QVariant(QByteArray(R"({"keyCode":1,"modifiers":1179648,"key":"S"})"))
                                  << u"Ctrl+Shift+S"_s;
    // The same kind of JSON held as a string instead of bytes; both forms have to be read.
    QTest::newRow("stored as text") << QVariant(u"{\"keyCode\":40,\"modifiers\":262144,\"key\":\"K\"}"_s)
                                    << u"Super+K"_s;
    QTest::newRow("not a shortcut") << QVariant(QByteArray("{\"keyCode\":\"x\"}")) << QString();
    QTest::newRow("JSON null") << QVariant(QByteArray("null")) << QString();
    QTest::newRow("not JSON") << QVariant(QByteArray("\x01\x02")) << QString();
}

void TestSidebar::hotKeyText()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, text);
    Bar b;
    // An invalid variant means the key is absent, so nothing is written. The value goes in after
    // the sidebar was built, so the text must not be fixed at construction.
    if (stored.isValid())
        b.defaults().setValue(u"quickCaptureShortcut"_s, stored);
    QCOMPARE(b.bar->hotKeyText(), text);
    // Without a key the whole hint goes, not just the key's name, so no half sentence is left. The
    // folded tooltip likewise drops its parentheses.
    QCOMPARE(b.bar->saveAccessibleHint(), text.isEmpty() ? QString() : u"Also "_s + text + u" from any app"_s);
    QCOMPARE(b.bar->saveTooltip(), QString()); // unfolded
    b.bar->fold();
    QCOMPARE(b.bar->saveTooltip(),
             text.isEmpty() ? u"Save a link or picture"_s : u"Save a link or picture ("_s + text + u")"_s);
    // The button still opens the panel.
    b.bar->save();
    QCOMPARE(b.captures, 1);
}

void TestSidebar::saveButtonCountAndLabels()
{
    Bar b;
    QCOMPARE(b.bar->waitingShown(), false);
    b.waiting(3);
    // The count may arrive a little after the drain, so it is waited for before the sidebar's
    // texts are compared.
    QTRY_COMPARE(b.rig.model->waiting(), 3);
    QCOMPARE(b.bar->waitingShown(), true);
    QCOMPARE(b.bar->waitingText(), u"3 waiting to go up"_s);
    QCOMPARE(b.bar->saveBadgeShown(), false);
    QCOMPARE(b.bar->saveAccessibleName(), u"Save a link or a picture"_s);

    // Folding moves the count. Unfolded it is a line of its own and the button's name leaves it
    // out; folded the line is hidden, and the badge, the accessible name and the tooltip take it
    // over.
    b.bar->fold();
    QCOMPARE(b.bar->waitingShown(), false);
    QCOMPARE(b.bar->saveBadgeShown(), true);
    QCOMPARE(b.bar->saveAccessibleName(), u"Save a link or a picture, 3 waiting to go up"_s);
    QCOMPARE(b.bar->saveTooltip(), u"Save a link or picture (Ctrl+Alt+K), 3 waiting to go up"_s);
}

void TestSidebar::profile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<qint64>("weeks");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("tooltip");

    // The row shows the first word of the name, and the initials come from the first two words
    // only: "Ada Lovelace King" gives "Ada" and "AL". A streak of 0 is not mentioned anywhere.
    QTest::newRow("several words, no streak")
        << u"Ada Lovelace King"_s << u"ada@example.com"_s << qint64(0) << u"Ada"_s << u"AL"_s << u"Profile & settings"_s
        << u"Profile and settings"_s << u"Profile & settings (Ctrl+,)"_s;
    // An empty name falls back to the whole address, and the initials come from the part before
    // the @, split at the dot: grace.hopper gives "GH". The visible texts shorten the streak to
    // "wk", while the accessible name says "week".
    QTest::newRow("no name: the address")
        << QString() << u"grace.hopper@example.com"_s << qint64(1) << u"grace.hopper@example.com"_s << u"GH"_s
        << u"1 wk streak"_s << u"Profile and settings, 1 week streak"_s
        << u"Profile & settings, 1 wk streak (Ctrl+,)"_s;
    QTest::newRow("a long streak") << u"Lin"_s << u"l@x.org"_s << qint64(12) << u"Lin"_s << u"L"_s << u"12 wk streak"_s
                                   << u"Profile and settings, 12 week streak"_s
                                   << u"Profile & settings, 12 wk streak (Ctrl+,)"_s;
}

void TestSidebar::profile()
{
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(qint64, weeks);
    Bar b(meNamed(name, email, weeks));
    // The profile texts depend on the loaded person, so the test waits for the store to have one.
    QTRY_VERIFY(b.rig.model->store().me());
    QTEST(b.bar->profileName(), "shown");
    QTEST(b.bar->profileInitials(), "initials");
    QCOMPARE(b.bar->profileWeeks(), int(weeks));
    QTEST(b.bar->profileLine(), "line");
    QTEST(b.bar->profileAccessibleName(), "accessibleName");
    QCOMPARE(b.bar->profileTooltip(), QString());
    b.bar->fold();
    QTEST(b.bar->profileTooltip(), "tooltip");
    // The tooltip appears with folding, but the accessible name stays as it was.
    QTEST(b.bar->profileAccessibleName(), "accessibleName");
}

// Two stages before the library is there. With nobody signed in the row falls back to "You" and
// "Y"; after sign-in with the refresh held back, the user is known but the streak is not, so it
// counts as 0.
void TestSidebar::profileWithoutAPerson()
{
    Bar b(std::nullopt);
    QCOMPARE(b.bar->profileName(), u"You"_s);
    QCOMPARE(b.bar->profileInitials(), u"Y"_s);
    QCOMPARE(b.bar->profileLine(), u"Profile & settings"_s);
    QCOMPARE(b.bar->profileWeeks(), 0);

    // Signed in with the library not loaded yet: the signed-in user.
    b.rig.holdRefresh();
    // The session has to be in place before start(), which is where the model finds its user.
    b.rig.tokens->session = AppRig::session();
    run(b.rig.model->start());
    QVERIFY(b.rig.model->user());
    QVERIFY(!b.rig.model->store().me());
    QCOMPARE(b.bar->profileWeeks(), 0);
    QCOMPARE(b.bar->profileLine(), u"Profile & settings"_s);
}

void TestSidebar::selectionAndClicks()
{
    Bar b;
    QCOMPARE(b.bar->selectedIndex(), 0);
    QCOMPARE(b.row(0).value(u"selected"_s).toBool(), true);
    b.bar->go(u"search"_s);
    QCOMPARE(b.rig.router.tab(), RouterTab::search);
    // Going to Search also asks for the focus of the search field, counted so that each request
    // can be noticed.
    QCOMPARE(b.rig.router.searchFocus(), 1);
    QCOMPARE(b.bar->selectedIndex(), 3);
    b.bar->go(u"profile"_s);
    // The profile comes after the four section rows as index 4, so none of those rows may be
    // marked as selected.
    QCOMPARE(b.bar->selectedIndex(), 4);
    QVERIFY(b.bar->profileSelected());
    for (int i = 0; i < 4; ++i)
        QCOMPARE(b.row(i).value(u"selected"_s).toBool(), false);
    // An unknown name is ignored and the current tab stays.
    b.bar->go(u"nowhere"_s);
    QCOMPARE(b.rig.router.tab(), RouterTab::profile);
    b.bar->unfold();
    QCOMPARE(b.bar->collapsed(), false);
}

// Supplies main() and runs the private slots as tests. The class is declared in a .cpp file, so
// its moc output is included after it.
QTEST_MAIN(TestSidebar)
#include "tst_app_window_sidebar.moc"
