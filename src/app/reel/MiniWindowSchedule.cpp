/*
 * Turns the reel time into fades, chapter clocks and sidebar values by arithmetic alone. No state
 * carries over from one call to the next, so times may be asked for in any order.
 */
#include "app/reel/MiniWindowSchedule.h"

#include "app/reel/ReelMath.h"
#include "ui/Phrases.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace Reel {

Envelopes envelopesAt(double t)
{
    Envelopes e;
    e.library = t < 10 ? fall(t, 5, 0.28) : easeOut(t, 14.6, 0.35);
    e.digest = easeOut(t, 5.12, 0.35) * fall(t, 10, 0.28);
    e.projects = easeOut(t, 10.12, 0.35) * fall(t, 14.5, 0.28);
    return e;
}

double libraryClock(double t)
{
    return t < 14.5 ? t : t - 15;
}

ChapterClocks clocksAt(double t)
{
    const double u = libraryClock(t);
    // std::clamp with a NaN would hand the NaN on; the lower bound stands in for it.
    auto hold = [](double x, double lo, double hi) { return std::isnan(x) ? lo : std::clamp(x, lo, hi); };
    ChapterClocks c;
    // At t = 14.5 u is −0.5, which is held at 3.3: the scene's first state.
    c.libraryScene = hold(u, 3.3, 4.15);
    c.captureLayer = hold(u, 0.25, 5);
    c.digestScene = hold(t - 5, 0, 3.05);
    c.digestLayer = hold(t - 5, 0.85, 4.35);
    c.projectsScene = hold(t - 10, 0, 4);
    c.projectsLayer = hold(t - 10, 0, 4.3);
    return c;
}

double puckEase(double x)
{
    const double c = clamp01(x) - 1;
    return 1 + 1.9 * c * c * c + 0.9 * c * c;
}

Sidebar sidebarAt(double t)
{
    Sidebar s;
    // The slides add up: 66, then 126 (row 2), 96 (row 1) and 66 again.
    s.puck = 66 + 60 * puckEase(2 * (t - 5)) - 30 * puckEase(2 * (t - 10)) - 30 * puckEase((t - 14.5) / 0.45);
    s.bought = t >= 7.55;
    // Half a sine wave: 0 at 0.6, 1 at 0.85, and held at its end from 1.1 on.
    s.saveGlow = t >= 0.6 ? std::sin(std::numbers::pi * std::min(2 * (t - 0.6), 1.0)) : 0;
    return s;
}

const std::array<QString, navRowCount> &navRows()
{
    static const std::array<QString, navRowCount> rows{u"Library"_s, u"Projects"_s, u"Digest"_s, u"Search"_s};
    return rows;
}

double closeness(double puck, int i)
{
    // Rows lie 30 apart, so a puck resting on one row gives its neighbours 0; halfway between two,
    // both get about 0.42.
    return std::max(0.0, 1 - std::abs(puck - navRowTop(i)) / 26);
}

QString demoPersonId()
{
    return u"maya-okafor"_s;
}

QString demoPersonName()
{
    return u"Maya Okafor"_s;
}

} // namespace Reel
