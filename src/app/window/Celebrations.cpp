#include "app/window/Celebrations.h"

#include <algorithm>
#include <cmath>

namespace Celebrations {

QList<Step> saveSteps(bool reduceMotion)
{
    const Motion in = reduceMotion ? Motion{Curve::easeOut, 0.18} : Motion{Curve::springBouncy};
    const Motion out{Curve::easeIn, 0.22};
    // Pop in; 0.17 s later flip; 1.01 s after that (0.73 s) bow out.
    const double flipAt = 0.17;
    const double leaveAt = flipAt + (reduceMotion ? 0.73 : 1.01);
    return {
        {0, Change::enter, in},
        {flipAt, Change::flip, {Curve::springBouncy}},
        {leaveAt, Change::leave, out},
    };
}

QList<Step> milestoneSteps(bool reduceMotion)
{
    QList<Step> steps{
        {0, Change::enter, {Curve::springBouncy}},
        {0.22, Change::flip, {Curve::springBouncy}},
        {0.38, Change::card, reduceMotion ? Motion{Curve::easeOut, 0.24} : Motion{Curve::spring}},
        {0.22 + 0.8, Change::flip, {Curve::springBouncy}},
        {0.22 + 0.8 + 1.68, Change::leave, {Curve::easeIn, 0.3}},
    };
    // The squares pop one after another, 0.07 s apart, 0.14 s after the card.
    for (int n = 0; n < int(squaresCount); ++n)
        steps.append({0.38 + 0.14 + 0.07 * n, Change::square, {Curve::springBouncy}});
    std::stable_sort(steps.begin(), steps.end(), [](const Step &a, const Step &b) { return a.at < b.at; });
    return steps;
}

void apply(State &state, Change change)
{
    switch (change) {
    case Change::enter: state.entered = true; break;
    case Change::flip: ++state.flip; break;
    case Change::card: state.card = true; break;
    case Change::square: state.squares = std::min(state.squares + 1, int(squaresCount)); break;
    case Change::leave: state.leaving = true; break;
    }
}

QPointF saveMascotCentre(QPointF point, QSizeF size)
{
    const double edge = 44;
    // Never past the right edge, even in an overlay narrower than 88.
    const double x = std::min(std::max(edge, point.x()), size.width() - edge);
    const double y = std::max(edge, point.y() - 60);
    return {x, y};
}

double saveMascotScale(const State &state, bool reduceMotion)
{
    if (reduceMotion)
        return 1;
    return (state.entered ? 1 : 0.4) * (state.leaving ? 0.7 : 1);
}

double saveMascotOffset(const State &state, bool reduceMotion)
{
    if (reduceMotion)
        return 0;
    return (state.entered ? 0 : 36) + (state.leaving ? 18 : 0);
}

double shownOpacity(bool shown, bool leaving)
{
    return shown && !leaving ? 1 : 0;
}

double milestoneTop(QSizeF size)
{
    return 0.28 * size.height();
}

QPointF milestoneOrigin(QSizeF size)
{
    return {0.5 * size.width(), milestoneTop(size) + milestoneMascotSize / 2};
}

double milestoneMascotScale(const State &state)
{
    return (state.entered ? 1 : 0.4) * (state.leaving ? 0.7 : 1);
}

double milestoneMascotOffset(const State &state, QSizeF size)
{
    return (state.entered ? 0 : 40) + milestoneTop(size) + (state.leaving ? 24 : 0);
}

double milestoneCardOffset(const State &state, QSizeF size, bool reduceMotion)
{
    return milestoneTop(size) + (reduceMotion ? 24 : 124) + (state.card ? 0 : 18) + (state.leaving ? 12 : 0);
}

double milestoneCardScale(const State &state)
{
    return state.card ? 1 : 0.92;
}

int litSquares(int weeks)
{
    return std::clamp(weeks, 0, int(squaresCount));
}

double squareScale(int index, const State &state, bool reduceMotion)
{
    return index < state.squares || reduceMotion ? 1 : 0.2;
}

QString milestoneTitle(int weeks)
{
    return QString::number(weeks) + QStringLiteral("-week streak!");
}

Run::Run(ContinuousClock &clock, QList<Step> steps, Apply apply)
    : m_clock(clock)
    , m_steps(std::move(steps))
    , m_apply(std::move(apply))
{ }

Run::~Run()
{
    if (m_sleep)
        m_sleep->cancel();
}

void Run::start()
{
    if (started())
        return;
    m_start = m_clock.now();
    wake();
}

void Run::cutShort()
{
    if (!started())
        m_start = m_clock.now();
    if (m_sleep) {
        m_sleep->cancel();
        m_sleep.reset();
    }
    while (!finished())
        m_apply(m_steps.at(m_next++));
}

void Run::wake()
{
    m_sleep.reset();
    const double now = double(m_clock.now() - m_start) / 1000;
    // A step due in under a millisecond is due now: the clock counts whole ones.
    while (!finished() && m_steps.at(m_next).at <= now + 0.0005)
        m_apply(m_steps.at(m_next++));
    schedule();
}

void Run::schedule()
{
    if (finished())
        return;
    const double now = double(m_clock.now() - m_start) / 1000;
    const double wait = std::max(0.0, m_steps.at(m_next).at - now);
    auto sleep = m_clock.sleep(wait, [this] { wake(); });
    m_sleep = sleep;
}

} // namespace Celebrations
