// What the Digest tab shows, rule by rule, on a fixed calendar: the columns,
// the streak strip and its line, the closing line, the first-run face's
// words, and a pick's question, answer, chip, opening and burst point.
#include "StoreFixtures.h"

#include "app/digest/DigestRules.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace fixtures;

namespace {

// The slot a user chose. In the tables below, weekday 3 reads as Wednesday and hour 19 as 7:00 PM.
Prefs prefs(qint64 weekday, qint64 hour)
{
    Prefs p;
    p.digestWeekday = weekday;
    p.digestHour = hour;
    return p;
}

// An account can tell its streak in two ways, as a streak object and as a plain number of weeks.
// They are set apart here so that a test can give them different values and see which one wins.
Me meWith(std::optional<Streak> streak, qint64 streakWeeks = 0, std::optional<Prefs> p = std::nullopt)
{
    Me m = me();
    m.stats.streak = std::move(streak);
    m.stats.streakWeeks = streakWeeks;
    m.user.prefs = std::move(p);
    return m;
}

// The freeze has three states: absent, false and true. Only true makes the strip speak of a
// freeze.
Streak streak(qint64 weeks, std::optional<bool> frozenLastWeek = std::nullopt)
{
    Streak s;
    s.weeks = weeks;
    s.frozenLastWeek = frozenLastWeek;
    return s;
}

// Makes one pick per outcome, named s0, s1 and so on, next to the service's own counts for this
// week and last. The two can disagree on purpose: digestOf(0, 2, {yes, none, no}) has a yes among
// its picks while the service still counts 0 this week.
Digest digestOf(qint64 thisWeek, qint64 lastWeek, QList<std::optional<QString>> outcomes, qint64 weeks = 2)
{
    Digest d;
    d.dateLabel = u"Sunday, May 12"_s;
    // Filled by position, with the weeks first, although this helper takes them last.
    d.streak = DigestStreak{weeks, thisWeek, lastWeek};
    for (qsizetype i = 0; i < outcomes.size(); ++i) {
        Save s = save(u"s"_s + QString::number(i));
        s.outcome = outcomes[i];
        d.picks.append(s);
    }
    return d;
}

} // namespace

// A slot whose name ends in _data fills the rows for the slot it is named after, and Qt Test runs
// that test once per row.
class TestDigestRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both limits belong to the wider layout: 599 gives one column and 600 two, 899 gives two and
    // 900 three.
    void columns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("599") << 599.0 << 1;
        QTest::newRow("600") << 600.0 << 2;
        QTest::newRow("899") << 899.0 << 2;
        QTest::newRow("900") << 900.0 << 3;
        QTest::newRow("0") << 0.0 << 1;
        // Comparisons with NaN are false, so the order in which the limits are tested decides the
        // result. It has to come out as one column, never as none.
        QTest::newRow("not a number") << std::nan("") << 1;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 3;
    }
    void columns()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(DigestRules::columnCount(width), columns);
    }

    // A held digest decides the face before the load's phase does. Without one, only a failed
    // phase shows the error. A phase that hasn't begun counts as loading, so the first frame isn't
    // blank.
    void state()
    {
        using DigestRules::State;
        const APIError offline = APIError::networkFailure();
        QCOMPARE(DigestRules::state(std::nullopt, LoadPhase()), State::loading);
        QCOMPARE(DigestRules::state(std::nullopt, LoadPhase(LoadPhase::Loading)), State::loading);
        QCOMPARE(DigestRules::state(std::nullopt, LoadPhase::failed(offline)), State::failed);
        QCOMPARE(DigestRules::state(emptyDigest(), LoadPhase(LoadPhase::Loaded)), State::empty);
        // A refresh that failed leaves the digest held on screen.
        QCOMPARE(DigestRules::state(readyDigest({save(u"s1"_s)}), LoadPhase::failed(offline)), State::ready);
    }

    // The strip's line: what was done this week, a freeze, last week, or none.
    void streakLine_data()
    {
        QTest::addColumn<Digest>("digest");
        QTest::addColumn<std::optional<Me>>("account");
        QTest::addColumn<qint64>("weeks");
        QTest::addColumn<QString>("status");
        const QList<std::optional<QString>> open{std::nullopt, std::nullopt, std::nullopt};
        // One yes, one open and one no. Only the yes counts as done, so these picks give 1 of 3.
        const QList<std::optional<QString>> oneYes{u"yes"_s, std::nullopt, u"no"_s};
        // The service counts 0 this week but the picks hold a yes, so the larger number, 1, is
        // shown. That keeps the line right between a tap and the next load. The weeks come from
        // the account's streak, 5, and not from the digest's 2.
        QTest::newRow("one picked yes") << digestOf(0, 2, oneYes) << std::optional(meWith(streak(5))) << qint64(5)
                                        << u"1 of 3 done"_s;
        // Now the service's 2 beats the single yes among the picks. The account has no streak
        // object, so the digest's own 2 weeks are shown and the plain count of 4 is passed over.
        QTest::newRow("service counts more")
            << digestOf(2, 0, oneYes) << std::optional(meWith(std::nullopt, 4)) << qint64(2) << u"2 of 3 done"_s;
        // Nothing is done this week, so the line looks back. The freeze comes before last week's
        // count, although that count is 1.
        QTest::newRow("freeze") << digestOf(0, 1, open) << std::optional(meWith(streak(3, true))) << qint64(3)
                                << u"Zib used a freeze last week"_s;
        // The same digest with the freeze denied falls through to last week's count.
        QTest::newRow("last week") << digestOf(0, 1, open) << std::optional(meWith(streak(3, false))) << qint64(3)
                                   << u"1 of 3 done last week"_s;
        // The last resort still gives a full line: without an account the weeks come from the
        // digest, here 0.
        QTest::newRow("no account, no streak")
            << digestOf(0, 0, open, 0) << std::optional<Me>() << qint64(0) << u"0 of 3 done last week"_s;
    }
    void streakLine()
    {
        QFETCH(Digest, digest);
        QFETCH(std::optional<Me>, account);
        QFETCH(qint64, weeks);
        QFETCH(QString, status);
        QCOMPARE(DigestRules::weeksShown(digest, account), weeks);
        // The lead ends with its separator, so the status can be put straight after it: "5-week
        // streak · " and "1 of 3 done".
        QCOMPARE(DigestRules::streakLead(weeks), QString::number(weeks) + u"-week streak · "_s);
        QCOMPARE(DigestRules::streakStatus(digest, account), status);
    }

    // The strip has six squares, so the number of lit ones is held between 0 and 6: 40 weeks light
    // 6, and -2 light none.
    void streakSquaresAndLoadingWeeks()
    {
        QCOMPARE(DigestRules::litSquares(0), 0);
        QCOMPARE(DigestRules::litSquares(6), 6);
        QCOMPARE(DigestRules::litSquares(40), 6);
        QCOMPARE(DigestRules::litSquares(-2), 0);
        // No account means no value, which is different from zero weeks: there is nothing to show
        // yet. With an account, the streak object's 7 wins over the plain 2, which serves only
        // when the object is absent.
        QCOMPARE(DigestRules::weeksLoading(std::nullopt), std::nullopt);
        QCOMPARE(DigestRules::weeksLoading(meWith(std::nullopt, 2)), 2);
        QCOMPARE(DigestRules::weeksLoading(meWith(streak(7), 2)), 7);
    }

    // A missing account and an account without preferences both fall back to the standard slot, so
    // the line always names a day.
    void closingLine_data()
    {
        QTest::addColumn<std::optional<Me>>("account");
        QTest::addColumn<QString>("line");
        QTest::newRow("no account") << std::optional<Me>()
                                    << u"That’s it for this week.\nZib will be back next Sunday."_s;
        QTest::newRow("no prefs") << std::optional(meWith(std::nullopt))
                                  << u"That’s it for this week.\nZib will be back next Sunday."_s;
        QTest::newRow("Wednesday") << std::optional(meWith(std::nullopt, 0, prefs(3, 19)))
                                   << u"That’s it for this week.\nZib will be back next Wednesday."_s;
    }
    void closingLine()
    {
        QFETCH(std::optional<Me>, account);
        QFETCH(QString, line);
        QCOMPARE(DigestRules::closingLine(DigestRules::slot(account)), line);
    }

    void readySubtitle()
    {
        QCOMPARE(DigestRules::readySubtitle(digestOf(0, 0, {std::nullopt})), u"1 picks · Sunday, May 12"_s);
    }

    void firstDigestSubtitle_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("nextAt");
        QTest::addColumn<std::optional<Prefs>>("userPrefs");
        QTest::addColumn<QString>("subtitle");
        // The service's time wins when it is there, and its weekday comes from the date: May 18,
        // 2026 is a Monday. The user's slot is used only without it, and the standard slot only
        // without both.
        QTest::newRow("service's time") << std::optional(QDateTime(QDate(2026, 5, 18), QTime(9, 0), QTimeZone::utc()))
                                        << std::optional<Prefs>() << u"First digest · Monday 9:00 AM"_s;
        QTest::newRow("the slot") << std::optional<QDateTime>() << std::optional(prefs(3, 19))
                                  << u"First digest · Wednesday 7:00 PM"_s;
        QTest::newRow("standard slot") << std::optional<QDateTime>() << std::optional<Prefs>()
                                       << u"First digest · Sunday 9:00 AM"_s;
    }
    void firstDigestSubtitle()
    {
        QFETCH(std::optional<QDateTime>, nextAt);
        QFETCH(std::optional<Prefs>, userPrefs);
        QFETCH(QString, subtitle);
        // A fixed UTC calendar, so that 9:00 in the answer reads as 9:00 AM whatever time zone the
        // machine is in.
        const Calendar utc(QTimeZone::utc());
        QCOMPARE(DigestRules::firstDigestSubtitle(nextAt, DigestSlot::from(userPrefs), utc), subtitle);
    }

    // The first-run face's headline and explanation by `needed` ("absent"
    // decodes as 3). A count at or below 0 reads as ready.
    void emptyWords_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("explanation");
        const QString picks = u"Zib will pick three of your saves to look at again."_s;
        const QString each = u"Each Sunday, Zib picks three saves worth another look."_s;
        // One save is singular, "1 more save to go", while the absent count below reads as 3 and
        // takes the plural.
        QTest::newRow("1") << QByteArray(R"({"needed":1,"eligibleCount":2})") << u"1 more save to go"_s << each;
        QTest::newRow("0") << QByteArray(R"({"needed":0,"eligibleCount":3})") << u"See you Sunday"_s << picks;
        QTest::newRow("absent") << QByteArray(R"({"eligibleCount":0})") << u"3 more saves to go"_s << each;
        QTest::newRow("negative") << QByteArray(R"({"needed":-1,"eligibleCount":5})") << u"See you Sunday"_s << picks;
    }
    void emptyWords()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, headline);
        QFETCH(QString, explanation);
        // The answers go through the real decoder, so the default for an absent count is tested
        // together with the words that depend on it.
        const DigestCurrent current = DigestCurrent::fromJson(QJsonDocument::fromJson(answer).object());
        // Guards the dereference below: a failed QVERIFY returns from the test at once.
        QVERIFY(current.empty());
        const qint64 needed = current.empty()->needed;
        QCOMPARE(DigestRules::emptyHeadline(needed, DigestSlot::standard()), headline);
        QCOMPARE(DigestRules::emptyExplanation(needed, DigestSlot::standard()), explanation);
    }

    // The answer button by intent: the service's own words first.
    void question_data()
    {
        QTest::addColumn<QString>("intent");
        QTest::addColumn<std::optional<DigestHint>>("serviceHint");
        QTest::addColumn<QString>("yesLabel");
        QTest::addColumn<QString>("yesResult");
        QTest::addColumn<QString>("chip");
        const std::optional<DigestHint> none;
        QTest::newRow("buy") << u"Buy"_s << none << u"Bought"_s << u"Nice one"_s << u"Buy"_s;
        QTest::newRow("visit") << u"Visit"_s << none << u"Visited"_s << u"Nice one"_s << u"Visit"_s;
        QTest::newRow("try") << u"Try"_s << none << u"Made it"_s << u"Nice one"_s << u"Try"_s;
        QTest::newRow("inspire") << u"Inspire"_s << none << u"Used it"_s << u"Nice one"_s << u"Inspire"_s;
        // An intent this version doesn't know keeps its raw word on the chip, and its button falls
        // back to "Done", so a new intent from the service still gives a usable card.
        QTest::newRow("unknown") << u"wishlist"_s << none << u"Done"_s << u"Nice one"_s << u"wishlist"_s;
        // The service's hint replaces the button and the result, but the chip still comes from the
        // intent.
        QTest::newRow("service's hint") << u"Visit"_s
                                        << std::optional(DigestHint{u"Saved 3 weeks ago"_s, u"Went there"_s,
                                                                    u"Visited"_s, u"d1"_s})
                                        << u"Went there"_s << u"Visited"_s << u"Visit"_s;
    }
    void question()
    {
        QFETCH(QString, intent);
        QFETCH(std::optional<DigestHint>, serviceHint);
        QFETCH(QString, yesLabel);
        QFETCH(QString, yesResult);
        QFETCH(QString, chip);
        Save s = save(u"s1"_s);
        // A word that isn't known gives no value here, and the fallback wraps it unchanged, so the
        // chip can still show it.
        s.intent = Intent::fromRawValue(intent).value_or(Intent::unknown(intent));
        s.digest = serviceHint;
        const DigestHint h = DigestRules::hint(s);
        QCOMPARE(h.yesLabel, yesLabel);
        QCOMPARE(h.reason, serviceHint ? serviceHint->reason : QString());
        QCOMPARE(DigestRules::intentChip(s), chip);
        QCOMPARE(DigestRules::answer(s), DigestRules::Answer::open);
        s.outcome = u"yes"_s;
        QCOMPARE(DigestRules::answer(s), DigestRules::Answer::yes);
        QCOMPARE(DigestRules::answeredText(s), yesResult);
        s.outcome = u"no"_s;
        QCOMPARE(DigestRules::answer(s), DigestRules::Answer::other);
        // Holds in the row with a hint too: the service's result words belong to a yes, and
        // turning a pick down reads "Archived" whatever the hint says.
        QCOMPARE(DigestRules::answeredText(s), u"Archived"_s);
    }

    // The point is the middle across, 40 + 300 / 2 = 190, and half the height down but at most 60.
    // So 100 high gives 200 + 50 = 250, and 300 high gives 200 + 60 = 260, which keeps the burst
    // near the top of a tall card.
    void burstPoint_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("100 high") << QRectF(40, 200, 300, 100) << QPointF(190, 250);
        QTest::newRow("300 high") << QRectF(40, 200, 300, 300) << QPointF(190, 260);
        QTest::newRow("empty") << QRectF() << QPointF();
    }
    void burstPoint()
    {
        QFETCH(QRectF, frame);
        QFETCH(QPointF, point);
        QCOMPARE(DigestRules::burstPoint(frame), point);
    }

    // Either sign is enough for the picture: an image origin, or no link to follow. Each copy
    // changes just one of them, so the screenshot still has its link and the last save still has
    // its link origin.
    void opening()
    {
        Save web = save(u"s1"_s);
        web.origin = u"link"_s;
        web.url = u"https://example.org/a"_s;
        QVERIFY(!DigestRules::opensPicture(web));
        Save screenshot = web;
        screenshot.origin = u"image"_s;
        QVERIFY(DigestRules::opensPicture(screenshot));
        Save noLink = web;
        noLink.url.reset();
        QVERIFY(DigestRules::opensPicture(noLink));
    }

    // The list is compared whole, so the order of the placeholders is fixed as well as their
    // number and contents.
    void skeletons()
    {
        const QList<DigestRules::SkeletonCard> expected{{u"sand"_s, 190}, {u"sage"_s, 230}, {u"clay"_s, 170}};
        QCOMPARE(DigestRules::skeletonCards(), expected);
    }
};

// The rules need no window, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestDigestRules)
#include "tst_app_digest_rules.moc"
