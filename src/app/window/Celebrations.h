#pragma once
// The two celebrations the main window's overlay plays for a burst: the save
// celebration (the mascot pops out above the point where a save was marked
// done, flips once and bows out inside 48 pieces of confetti) and the
// milestone celebration (a large mascot flips twice inside 96 pieces, and a
// card with six squares, the streak and its line rises below it).
//
// Each plays a fixed sequence of steps, timed as offsets from its start, so a
// late wake-up never pushes the later steps back; the layout arithmetic of
// both views lives here too.

#include "services/ContinuousClock.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>

namespace Celebrations {

// The curve a change animates along: one of the design's springs, or a plain
// ease-out or ease-in of `seconds`.
enum class Curve { springBouncy, spring, easeOut, easeIn };
struct Motion
{
    Curve curve;
    double seconds = 0; // for the ease curves
    friend bool operator==(const Motion &, const Motion &) = default;
};

enum class Change { enter, flip, card, square, leave };

struct Step
{
    double at; // seconds after the start
    Change change;
    Motion motion;
    friend bool operator==(const Step &, const Step &) = default;
};

// The state a sequence drives; it only ever moves forward.
struct State
{
    bool entered = false;
    bool card = false;
    bool leaving = false;
    int flip = 0;
    int squares = 0;
    friend bool operator==(const State &, const State &) = default;
};

// The steps in the order they happen (equal offsets in the order given).
QList<Step> saveSteps(bool reduceMotion);
QList<Step> milestoneSteps(bool reduceMotion);

// `state` after `step`.
void apply(State &state, Change change);

// Save celebration layout, in the overlay's coordinates.
inline constexpr double saveMascotSize = 64;
// Where the mascot's centre sits: 60 above the point, never closer than 44 to
// the top, left or right edge.
QPointF saveMascotCentre(QPointF point, QSizeF size);
double saveMascotScale(const State &state, bool reduceMotion);
double saveMascotOffset(const State &state, bool reduceMotion);
// 1 while entered and not leaving, else 0 (both mascots and the card's `card`).
double shownOpacity(bool shown, bool leaving);

// Milestone celebration layout.
inline constexpr double milestoneMascotSize = 96;
inline constexpr double squaresCount = 6;
// 0.28 of the overlay's height: where the large mascot's top sits once entered.
double milestoneTop(QSizeF size);
// Where the confetti bursts from: the large mascot's centre once entered.
QPointF milestoneOrigin(QSizeF size);
double milestoneMascotScale(const State &state);
// The large mascot's top, from the overlay's top.
double milestoneMascotOffset(const State &state, QSizeF size);
// The card's top, from the overlay's top.
double milestoneCardOffset(const State &state, QSizeF size, bool reduceMotion);
double milestoneCardScale(const State &state);
// How many of the six squares are lit for a streak of `weeks`.
int litSquares(int weeks);
// The size of square `index`: full once popped (or with reduce motion), else 0.2.
double squareScale(int index, const State &state, bool reduceMotion);
// "12-week streak!"
QString milestoneTitle(int weeks);

// Plays a sequence of steps on a clock: each step at its offset from start(),
// whatever time the steps before it took. A wait cut short (cutShort()) does
// not stop the sequence: the steps left are applied at once, so the last
// state is always reached.
class Run
{
public:
    using Apply = std::function<void(const Step &)>;

    Run(ContinuousClock &clock, QList<Step> steps, Apply apply);
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // Starts the sequence (once; later calls do nothing).
    void start();
    // Applies every step left now.
    void cutShort();
    bool started() const { return m_start >= 0; }
    bool finished() const { return m_next >= m_steps.size(); }

private:
    void wake();
    void schedule();

    ContinuousClock &m_clock;
    QList<Step> m_steps;
    Apply m_apply;
    qsizetype m_next = 0;
    qint64 m_start = -1;
    ContinuousClock::Handle m_sleep;
};

} // namespace Celebrations
