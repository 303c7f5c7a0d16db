#pragma once
// The mock window's schedule: from the reel time, how visible each chapter is,
// the clock each scene and layer of a chapter receives, and the sidebar's
// moving values.

#include <QString>

#include <array>

namespace Reel {

struct Envelopes
{
    double library = 0;
    double digest = 0;
    double projects = 0;
};
Envelopes envelopesAt(double t);

// The library chapter's clock: the reel time, or t − 15 from 14.5 s on, so the
// chapter shows its opening state while it fades back in before the wrap.
double libraryClock(double t);

// The chapter-local clocks of the scenes and layers, each held in its window.
struct ChapterClocks
{
    double libraryScene = 0; // 3.3 … 4.15
    double captureLayer = 0; // 0.25 … 5
    double digestScene = 0; // 0 … 3.05
    double digestLayer = 0; // 0.85 … 4.35
    double projectsScene = 0; // 0 … 4
    double projectsLayer = 0; // 0 … 4.3
};
ChapterClocks clocksAt(double t);

// How far a view of a fading chapter sinks below its place, in points.
inline double sinkOf(double envelope)
{
    return (1 - envelope) * 8;
}

// A back-out easing from 0 to 1 overshooting by about 3 % (the puck's slide).
double puckEase(double x);

struct Sidebar
{
    double puck = 66; // top of the selection capsule, from the sidebar's top
    bool bought = false; // the digest's pick has been bought
    double saveGlow = 0; // 0 … 1, how lit "Save a link" is
};
Sidebar sidebarAt(double t);

// The sidebar's navigation rows, top to bottom.
inline constexpr int navRowCount = 4;
const std::array<QString, navRowCount> &navRows();
inline double navRowTop(int i)
{
    return 66 + 30.0 * i;
}
// How close the puck is to row i: 1 on it, 0 from 26 pt away.
double closeness(double puck, int i);

// The demo person of the sidebar and of the projects chapter.
QString demoPersonId();
QString demoPersonName();

} // namespace Reel
