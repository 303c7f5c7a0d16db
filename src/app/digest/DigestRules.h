#pragma once

// What the Digest tab shows, decided from what the store holds: which face
// (failed, loading, empty, ready), the title blocks, the streak strip and its
// line, the closing line, the columns of the picks, the first-run face's
// words, and each pick's question, answer and opening.

#include "api/Digest.h"
#include "api/Save.h"
#include "api/User.h"
#include "store/LoadPhase.h"
#include "ui/Calendar.h"
#include "ui/DigestSlot.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace DigestRules {

inline constexpr double gridSpacing = 14;
inline constexpr qint64 streakSquares = 6;

enum class State { failed, loading, empty, ready };
// Nothing held: failed after a failed load, else loading. A held answer is
// shown whatever the phase (a failed refresh stays silent).
State state(const std::optional<DigestCurrent> &digest, const LoadPhase &phase);

// 3 columns from 900 points of usable width, 2 from 600, else 1 (also for a
// width that is not a number).
int columnCount(double width);

QString title();
// "3 picks · Week of 12 May": the word stays "picks" whatever the count.
QString readySubtitle(const Digest &digest);

// The user's digest slot; the standard one without a user record or prefs.
DigestSlot slot(const std::optional<Me> &me);

// The weeks of the ready face's strip: the account's streak when it has one,
// else the digest's. The strip shows from 1 week.
qint64 weeksShown(const Digest &digest, const std::optional<Me> &me);
// The weeks of the loading face's strip; none while the account is not loaded.
std::optional<qint64> weeksLoading(const std::optional<Me> &me);
bool frozenLastWeek(const std::optional<Me> &me);
// The larger of the digest's count and the picks answered "yes".
qint64 actedCount(const Digest &digest);
// How many of the strip's squares are lit.
qint64 litSquares(qint64 weeks);

// The streak line's two runs: "4-week streak · " and the status.
QString streakLead(qint64 weeks);
QString streakStatus(const Digest &digest, const std::optional<Me> &me);

// "That’s it for this week.\nZib will be back next Sunday."
QString closingLine(const DigestSlot &slot);

// The loading face's three placeholder cards.
struct SkeletonCard
{
    QString tone;
    double titleWidth = 0;
    friend bool operator==(const SkeletonCard &, const SkeletonCard &) = default;
};
QList<SkeletonCard> skeletonCards();
QString loadingName();

// ---- The first-run face ----
// Ready for the first digest: nothing more needed (a count at or below 0
// counts as none).
bool emptyReady(qint64 needed);
// "First digest · Monday 9:00 AM": the service's time when it gave one,
// else the user's slot.
QString firstDigestSubtitle(const std::optional<QDateTime> &nextAt, const DigestSlot &slot, const Calendar &calendar);
QString emptyHeadline(qint64 needed, const DigestSlot &slot);
QString emptyExplanation(qint64 needed, const DigestSlot &slot);

// ---- A pick ----
// The service's question about the pick, else one made from its intent.
DigestHint hint(const Save &save);
enum class Answer { open, yes, other };
Answer answer(const Save &save);
// "Nice one" (or the service's word) for yes, else "Archived".
QString answeredText(const Save &save);
// The chip over the picture: "Buy", "Visit", …, an unknown intent as it came.
QString intentChip(const Save &save);
// The picture opens for a screenshot or a save without a link; else the link.
bool opensPicture(const Save &save);
// Where the celebration of a "yes" starts: the middle of the card, 60 points
// below its top (half its height when it is shorter than 120).
QPointF burstPoint(const QRectF &frame);

} // namespace DigestRules
