/*
 * Pure functions that turn the store's values (digest, load phase, user record, save) into the
 * words, counts and choices the digest screen shows. They keep no state and leave their arguments
 * alone, so they can be called in any order. Some rest on others: emptyReady picks the wording of
 * both first-run texts, and answer with hint settles what an answered pick says.
 */
#include "app/digest/DigestRules.h"

#include "ui/Dates.h"
#include "ui/Phrases.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace DigestRules {

State state(const std::optional<DigestCurrent> &digest, const LoadPhase &phase)
{
    if (!digest)
        return phase.isFailed() ? State::failed : State::loading;
    return digest->isReady() ? State::ready : State::empty;
}

int columnCount(double width)
{
    if (std::isnan(width))
        return 1;
    if (width >= 900)
        return 3;
    if (width >= 600)
        return 2;
    return 1;
}

QString title()
{
    return u"This week"_s;
}

QString readySubtitle(const Digest &digest)
{
    return QString::number(digest.picks.size()) + u" picks · "_s + digest.dateLabel;
}

DigestSlot slot(const std::optional<Me> &me)
{
    return DigestSlot::from(me ? me->user.prefs : std::nullopt);
}

qint64 weeksShown(const Digest &digest, const std::optional<Me> &me)
{
    // Presence decides, not size: an account streak of 0 weeks still wins over a digest that says
    // 4.
    if (me && me->stats.streak)
        return me->stats.streak->weeks;
    return digest.streak.weeks;
}

std::optional<qint64> weeksLoading(const std::optional<Me> &me)
{
    if (!me)
        return std::nullopt;
    return me->stats.weeks();
}

bool frozenLastWeek(const std::optional<Me> &me)
{
    return me && me->stats.streak && me->stats.streak->frozenLastWeek.value_or(false);
}

qint64 actedCount(const Digest &digest)
{
    // Counting the picks held here lets an answer show even when the digest's own count is behind:
    // a count of 1 with two picks at "yes" gives 2.
    const qint64 yes = std::count_if(digest.picks.cbegin(), digest.picks.cend(),
                                     [](const Save &s) { return s.outcome && *s.outcome == u"yes"_s; });
    return std::max(digest.streak.actedThisWeek, yes);
}

qint64 litSquares(qint64 weeks)
{
    // 9 weeks light 6 squares, and a negative count lights none.
    return std::clamp<qint64>(weeks, 0, streakSquares);
}

QString streakLead(qint64 weeks)
{
    return QString::number(weeks) + u"-week streak · "_s;
}

QString streakStatus(const Digest &digest, const std::optional<Me> &me)
{
    // The first case that fits wins: something done this week, then a freeze, then last week's
    // count. With 2 of 3 picks acted on, a freeze is not mentioned.
    const qint64 acted = actedCount(digest);
    if (acted > 0)
        return QString::number(acted) + u" of "_s + QString::number(digest.picks.size()) + u" done"_s;
    if (frozenLastWeek(me))
        return u"Zib used a freeze last week"_s;
    return QString::number(digest.streak.actedLastWeek) + u" of 3 done last week"_s;
}

QString closingLine(const DigestSlot &slot)
{
    return u"That’s it for this week.\nZib will be back next "_s + slot.day() + u"."_s;
}

QList<SkeletonCard> skeletonCards()
{
    return {{u"sand"_s, 190}, {u"sage"_s, 230}, {u"clay"_s, 170}};
}

QString loadingName()
{
    return u"Loading this week’s picks"_s;
}

bool emptyReady(qint64 needed)
{
    return needed <= 0;
}

QString firstDigestSubtitle(const std::optional<QDateTime> &nextAt, const DigestSlot &slot, const Calendar &calendar)
{
    return u"First digest · "_s + (nextAt ? Dates::dayTime(*nextAt, calendar) : slot.when());
}

QString emptyHeadline(qint64 needed, const DigestSlot &slot)
{
    // A need of 4 reads "4 more saves to go", 1 takes the singular, and 0 or less names the day
    // instead.
    if (emptyReady(needed))
        return u"See you "_s + slot.day();
    return QString::number(needed) + u" more "_s + (needed == 1 ? u"save"_s : u"saves"_s) + u" to go"_s;
}

QString emptyExplanation(qint64 needed, const DigestSlot &slot)
{
    if (emptyReady(needed))
        return u"Zib will pick three of your saves to look at again."_s;
    return u"Each "_s + slot.day() + u", Zib picks three saves worth another look."_s;
}

DigestHint hint(const Save &save)
{
    if (save.digest)
        return *save.digest;
    // The empty reason makes the card leave out its reason line.
    return DigestHint{QString(), Phrases::doneLabel(save.intent), u"Nice one"_s, std::nullopt};
}

Answer answer(const Save &save)
{
    if (!save.outcome)
        return Answer::open;
    // An outcome other than "yes" counts as other, including a word not known here.
    return *save.outcome == u"yes"_s ? Answer::yes : Answer::other;
}

QString answeredText(const Save &save)
{
    return answer(save) == Answer::yes ? hint(save).yesResult : u"Archived"_s;
}

QString intentChip(const Save &save)
{
    // The four intents' wire values are their names.
    return save.intent.rawValue();
}

bool opensPicture(const Save &save)
{
    return save.isScreenshot();
}

QPointF burstPoint(const QRectF &frame)
{
    // For a card with its top at 100, a height of 300 gives y 160 and a height of 80 gives y 140.
    return {frame.center().x(), frame.top() + std::min(60.0, frame.height() / 2)};
}

} // namespace DigestRules
