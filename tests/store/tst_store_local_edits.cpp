// The local effect of edits on cached copies, and the rules under them.

#include "StoreFixtures.h"

#include "store/LocalEdits.h"

#include <QTest>

using namespace fixtures;

// Checks the LocalEdits functions that predict, on a cached copy, what an edit to a save, a
// project or a user leaves behind, along with the tone, date and reminder rules beneath them. Qt
// Test runs the private slots in declaration order and calls a test once for each row of its
// matching _data slot, where the two meet only through column names. Tests build a value from the
// fixtures, apply a patch and compare the returned copy, so no test depends on another's result.
// Times are given explicitly as epoch() and a zone, which keeps the outcomes independent of the
// machine's clock.
class tst_LocalEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toneTrio_data();
    void toneTrio();
    void parseDueAt_data();
    void parseDueAt();
    void reminderTime_data();
    void reminderTime();
    void saveApplying();
    void projectApplying();
    void removingMember();
    void userApplying_data();
    void userApplying();
};

// The rows describe two closed rings of three: sage, sand, slate and clay, blush, olive. A trio
// starts at the given tone and follows its ring around, so slate gives slate, sage, sand.
void tst_LocalEdits::toneTrio_data()
{
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QStringList>("trio");
    QTest::newRow("sage") << "sage" << QStringList{"sage", "sand", "slate"};
    QTest::newRow("clay") << "clay" << QStringList{"clay", "blush", "olive"};
    QTest::newRow("sand") << "sand" << QStringList{"sand", "slate", "sage"};
    QTest::newRow("blush") << "blush" << QStringList{"blush", "olive", "clay"};
    QTest::newRow("slate") << "slate" << QStringList{"slate", "sage", "sand"};
    QTest::newRow("olive") << "olive" << QStringList{"olive", "clay", "blush"};
    // Matching is case-sensitive: "Sage" belongs to neither ring, so it is kept as given in first
    // place and followed by sand and slate.
    QTest::newRow("unknown") << "Sage" << QStringList{"Sage", "sand", "slate"};
}

void tst_LocalEdits::toneTrio()
{
    QFETCH(QString, tone);
    QFETCH(QStringList, trio);
    QCOMPARE(QStringList(LocalEdits::toneTrio(tone)), trio);
}

void tst_LocalEdits::parseDueAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: nothing
    // The three accepted spellings must all give this one instant. QDateTime equality compares
    // moments, so 01:00 at +01:00 equals 00:00 UTC.
    const QDateTime march(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc());
    QTest::newRow("Z") << "2026-03-01T00:00:00Z" << march;
    QTest::newRow("offset") << "2026-03-01T01:00:00+0100" << march;
    QTest::newRow("offset with colon") << "2026-03-01T01:00:00+01:00" << march;
    // The accepted form is narrow: whole seconds and an explicit zone. A fraction, a bare day or a
    // missing zone gives no value rather than a guessed instant.
    QTest::newRow("fraction") << "2026-03-01T00:00:00.5Z" << QDateTime();
    QTest::newRow("day only") << "2026-03-01" << QDateTime();
    QTest::newRow("no zone") << "2026-03-01T00:00:00" << QDateTime();
    QTest::newRow("no such day") << "2026-02-30T00:00:00Z" << QDateTime();
    QTest::newRow("words") << "next week" << QDateTime();
}

void tst_LocalEdits::parseDueAt()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const auto got = LocalEdits::parseDueAt(text);
    // An invalid expected date stands for "no value", so presence is compared first. QCOMPARE
    // leaves the function on failure, and the guard below keeps an empty optional from being
    // dereferenced.
    QCOMPARE(got.has_value(), expected.isValid());
    if (got)
        QCOMPARE(*got, expected);
}

void tst_LocalEdits::reminderTime_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<QDateTime>("expected");
    const QTimeZone berlin("Europe/Berlin");
    // A bare day means 09:00 in the zone passed in, not in UTC. Berlin is at UTC+1 in January, so
    // this reminder falls at 08:00 UTC.
    QTest::newRow("future day at nine local") << "2026-01-10" << QDateTime(QDate(2026, 1, 10), QTime(9, 0), berlin);
    QTest::newRow("past day") << "2026-01-01" << QDateTime();
    // The day itself is not past, but its 09:00 is, so there is no reminder; it does not roll over
    // to the next day.
    QTest::newRow("today after nine") << "2026-01-05" << QDateTime(); // now is 13:00 there
    QTest::newRow("future instant") << "2026-02-01T08:30:00Z"
                                    << QDateTime(QDate(2026, 2, 1), QTime(8, 30), QTimeZone::utc());
    // Unlike parseDueAt, a fraction of a second is accepted here, and its 250 milliseconds must
    // survive in the result.
    QTest::newRow("future instant with fraction")
        << "2026-02-01T08:30:00.250Z" << QDateTime(QDate(2026, 2, 1), QTime(8, 30, 0, 250), QTimeZone::utc());
    QTest::newRow("past instant") << "2025-12-01T08:30:00Z" << QDateTime();
    // A time of day without a zone is refused, even though a zone is passed in and used for bare
    // days.
    QTest::newRow("instant without zone") << "2026-02-01T08:30" << QDateTime();
    QTest::newRow("words") << "Saturday" << QDateTime();
    // The whole text has to be a date; a valid day at the start does not count when words follow
    // it.
    QTest::newRow("day with words after") << "2026-01-10 morning" << QDateTime();
}

void tst_LocalEdits::reminderTime()
{
    QFETCH(QString, when);
    QFETCH(QDateTime, expected);
    const auto got = LocalEdits::reminderTime(when, epoch(), QTimeZone("Europe/Berlin"));
    QCOMPARE(got.has_value(), expected.isValid());
    if (got)
        QCOMPARE(*got, expected);
}

void tst_LocalEdits::saveApplying()
{
    const QTimeZone zone("Europe/Berlin");
    Save s = save(QStringLiteral("s1"), QStringLiteral("A"));
    // Starts as false so that the check after the patch shows that setting an intent also marks it
    // as chosen by the user.
    s.intentSetByUser = false;
    s.why = QStringLiteral("old");
    s.when = QStringLiteral("2026-01-10");
    s.remindAt = QDateTime(QDate(2026, 1, 10), QTime(9, 0), zone);
    s.whenAt = s.remindAt;

    SavePatch patch;
    patch.intent = Intent(Intent::Visit);
    patch.title = QStringLiteral("New title");
    patch.tags = QList<QString>{QStringLiteral("a")};
    // A Patch field has three states: untouched, set and cleared. Setting an empty text must leave
    // a present, empty value, which differs from the absent value that clear() gives.
    patch.why = Patch<QString>::set(QString());
    // "soon" gives no reminder time, so the text is stored while the old reminder for 10 January
    // has to go; keeping it would remind for a date the save no longer names.
    patch.when = Patch<QString>::set(QStringLiteral("soon"));
    patch.projectId = Patch<QString>::clear();
    Save got = LocalEdits::applying(s, patch, epoch(), zone);
    QCOMPARE(got.intent, Intent(Intent::Visit));
    QVERIFY(got.intentSetByUser);
    QCOMPARE(got.title, QStringLiteral("New title"));
    QCOMPARE(got.tags, QList<QString>{QStringLiteral("a")});
    QCOMPARE(*got.why, QString());
    QCOMPARE(*got.when, QStringLiteral("soon"));
    QVERIFY(!got.remindAt);
    QCOMPARE(got.whenAt, s.whenAt); // never changed here
    QVERIFY(!got.projectId);

    SavePatch clear;
    clear.when = Patch<QString>::clear();
    clear.why = Patch<QString>::clear();
    // Starts again from s, not from the previous result, so clearing acts on a save that still has
    // a date, a reminder and a reason.
    got = LocalEdits::applying(s, clear, epoch(), zone);
    QVERIFY(!got.when);
    QVERIFY(!got.remindAt);
    QVERIFY(!got.why);
    // The flag follows the intent alone: a patch without one leaves it as it was.
    QCOMPARE(got.intentSetByUser, false);

    // An empty patch changes nothing.
    QCOMPARE(LocalEdits::applying(s, SavePatch{}, epoch(), zone), s);
}

void tst_LocalEdits::projectApplying()
{
    Project p = project(QStringLiteral("p1"), QStringLiteral("Old"));
    p.tones = QList<QString>{QStringLiteral("sage"), QStringLiteral("sand"), QStringLiteral("slate")};
    p.due = QStringLiteral("Mar 1");
    const QDateTime at(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc());

    ProjectPatch patch;
    patch.name = QStringLiteral("New");
    patch.tone = QStringLiteral("clay");
    patch.due = Patch<QString>::set(QStringLiteral("2026-04-01"));
    patch.dueAt = Patch<QString>::set(QStringLiteral("2026-04-01"));
    // The due instant comes in as a separate argument and wins over the patch's text: dueAt
    // becomes 1 March although the patch says 2026-04-01. The patch's due text is not copied
    // either, so due still reads "Mar 1".
    Project got = LocalEdits::applying(p, patch, at);
    QCOMPARE(got.name, QStringLiteral("New"));
    QCOMPARE(got.tone, QStringLiteral("clay"));
    // Changing the tone to clay does not recompute the stored trio, which stays sage, sand, slate.
    QCOMPARE(got.tones, p.tones);
    QCOMPARE(*got.due, QStringLiteral("Mar 1"));
    QCOMPARE(*got.dueAt, at);
    // A set date without an instant keeps the old one.
    QCOMPARE(LocalEdits::applying(got, patch, std::nullopt).dueAt, got.dueAt);
}

void tst_LocalEdits::removingMember()
{
    Project p = project(QStringLiteral("p1"));
    p.shared = true;
    p.members
        = QList<ProjectMember>{{QStringLiteral("u0"), QStringLiteral("A"), QStringLiteral("owner"), std::nullopt},
                               {QStringLiteral("u1"), QStringLiteral("B"), QStringLiteral("member"), std::nullopt},
                               {QStringLiteral("u2"), QStringLiteral("C"), QStringLiteral("member"), std::nullopt}};
    // Sharing depends on how many remain: three members less u1 leaves two, still shared; less u2
    // leaves only the owner, and the flag turns false.
    Project got = LocalEdits::removingMember(p, QStringLiteral("u1"));
    QCOMPARE(got.members->size(), 2);
    QCOMPARE(*got.shared, true);
    got = LocalEdits::removingMember(got, QStringLiteral("u2"));
    QCOMPARE(*got.shared, false);
    Project none = project(QStringLiteral("p2"));
    none.shared = true;
    // Without a member list there is nothing to remove from: the list stays absent instead of
    // becoming empty, yet shared still turns false.
    got = LocalEdits::removingMember(none, QStringLiteral("u1"));
    QVERIFY(!got.members);
    QCOMPARE(*got.shared, false);
}

// The rows pin down how nudges and the switches move together. Nudges drive the first four
// switches, and those four drive nudges back: one on means "gentle", all off means "off". E-mail
// stands outside this in both directions.
void tst_LocalEdits::userApplying_data()
{
    // Switches as five letters d r s h e (upper case: on), "-" for none.
    QTest::addColumn<QString>("nudges");
    QTest::addColumn<QString>("switches");
    QTest::addColumn<QString>("patchNudges"); // empty: not in the patch
    QTest::addColumn<QString>("patchSwitches"); // letters present in the patch; "-" none
    QTest::addColumn<QString>("wantNudges");
    QTest::addColumn<QString>("wantSwitches");

    QTest::newRow("nudges off turns four off, keeps e-mail") << "gentle"
                                                             << "DRSHe"
                                                             << "off"
                                                             << "-"
                                                             << "off"
                                                             << "drshe";
    QTest::newRow("nudges on turns four on") << "off"
                                             << "drshE"
                                             << "gentle"
                                             << "-"
                                             << "gentle"
                                             << "DRSHE";
    QTest::newRow("nudges without switches") << "gentle"
                                             << "-"
                                             << "off"
                                             << "-"
                                             << "off"
                                             << "-";
    // With no switches stored, a patch naming only the digest must still yield a full set: digest
    // on, the other three off and e-mail on. The digest being on also lifts nudges from "off" to
    // "gentle".
    QTest::newRow("one switch on, person without switches") << "off"
                                                            << "-"
                                                            << ""
                                                            << "D"
                                                            << "gentle"
                                                            << "DrshE";
    QTest::newRow("all four off") << "gentle"
                                  << "DRSHE"
                                  << ""
                                  << "drsh"
                                  << "off"
                                  << "drshE";
    QTest::newRow("e-mail only keeps the rest") << "gentle"
                                                << "DRSHE"
                                                << ""
                                                << "e"
                                                << "gentle"
                                                << "DRSHe";
}

// Reads the letters by position, so anything but "-" needs all five in the order d r s h e. Only
// case matters: "drshE" turns on e-mail alone.
static std::optional<NotifyPrefs> notifyFrom(const QString &letters)
{
    if (letters == QStringLiteral("-"))
        return std::nullopt;
    return NotifyPrefs{letters[0].isUpper(), letters[1].isUpper(), letters[2].isUpper(), letters[3].isUpper(),
                       letters[4].isUpper()};
}

// The inverse of notifyFrom, so a failed comparison shows readable letters; absent switches become
// "-" and stay distinct from "drshe", where all are off.
static QString lettersOf(const std::optional<NotifyPrefs> &n)
{
    if (!n)
        return QStringLiteral("-");
    auto l = [](bool on, char c) { return on ? QChar(c).toUpper() : QChar(c); };
    QString out;
    for (QChar c : {l(n->digest, 'd'), l(n->reminders, 'r'), l(n->streak, 's'), l(n->shared, 'h'), l(n->email, 'e')})
        out.append(c);
    return out;
}

void tst_LocalEdits::userApplying()
{
    QFETCH(QString, nudges);
    QFETCH(QString, switches);
    QFETCH(QString, patchNudges);
    QFETCH(QString, patchSwitches);
    QFETCH(QString, wantNudges);
    QFETCH(QString, wantSwitches);

    User user = me().user;
    user.prefs = Prefs{2, 9, nudges, notifyFrom(switches)};
    MePatch::PrefsPatch prefs;
    // An empty column leaves the field unset, so the patch says nothing about nudges instead of
    // setting them to an empty text.
    if (!patchNudges.isEmpty())
        prefs.nudges = patchNudges;
    if (patchSwitches != QStringLiteral("-")) {
        MePatch::PrefsPatch::NotifyPatch n;
        // Only letters in the column fill a field. "drsh" sets four switches to false and leaves
        // e-mail unset, which is how a patch tells "turn off" from "not mentioned".
        for (QChar c : patchSwitches) {
            const bool on = c.isUpper();
            switch (c.toLower().toLatin1()) {
            case 'd': n.digest = on; break;
            case 'r': n.reminders = on; break;
            case 's': n.streak = on; break;
            case 'h': n.shared = on; break;
            case 'e': n.email = on; break;
            }
        }
        prefs.notify = n;
    }
    MePatch patch;
    patch.prefs = prefs;
    const User got = LocalEdits::applying(user, patch);
    QCOMPARE(got.prefs->nudges, wantNudges);
    QCOMPARE(lettersOf(got.prefs->notify), wantSwitches);
    // Changing nudges or switches must not disturb the other settings; the hour stays at the 9
    // given above.
    QCOMPARE(got.prefs->digestHour, 9);

    // A person without settings waits for the service.
    User bare = me().user;
    QCOMPARE(LocalEdits::applying(bare, patch), bare);
    MePatch named;
    named.name = QStringLiteral("Grace");
    named.appearance = QStringLiteral("dark");
    // Only the settings wait: a name in the patch applies at once, even to a user who has none.
    QCOMPARE(LocalEdits::applying(bare, named).name, QStringLiteral("Grace"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_LocalEdits)
#include "tst_store_local_edits.moc"
