#pragma once
// The reel's clock: a 15-second loop of three 5-second chapters. Everything the
// reel shows is a function of one number, the reel time; this turns the time
// since the reel's origin into it, chooses the still frames of the stepped
// mode, and gives the caption's values and the stage's scale.

#include <QString>

#include <array>

namespace Reel {

inline constexpr double loopLength = 15;
inline constexpr double chapterLength = 5;
inline constexpr int chapterCount = 3;
// The mock window's own size and content area.
inline constexpr double windowWidth = 690;
inline constexpr double windowHeight = 460;
// The still frame of a chapter: late in it, just before its caption fades.
inline constexpr double stillOffset = 4.45;
// Seconds one still frame takes to cross-fade into the next.
inline constexpr double crossFade = 0.6;

struct Chapter
{
    QString title;
    QString line;
};
// The three chapters in order.
const std::array<Chapter, chapterCount> &chapters();

// The reel time for `elapsed` seconds since the origin: folded into 0 ≤ t < 15,
// also for a negative `elapsed` (a clock set back).
double reelTime(double elapsed);

// The chapter (0…2) of a reel time; a time that is not finite counts as 0.
int chapterAt(double t);

// A still reel time as an embedder gives it: used unchanged when it is finite
// and within ±1e6 s (the chapter arithmetic needs a whole chapter number),
// otherwise 0.
double stillTime(double t);

// Stepped mode: the frames come every 5 s from the origin, each the still
// frame of its chapter.
struct Step
{
    int chapter = 0; // the chapter whose still frame shows
    double time = stillOffset; // its reel time, 5 × chapter + 4.45
    double next = chapterLength; // elapsed seconds at which the next frame comes
};
Step steppedAt(double elapsed);
// How far a cross-fade has gone `since` seconds after it began (ease-in-out, 0.6 s).
double crossFadeAt(double since);

// The caption at reel time t: how visible each chapter's text is (multiples of
// 1/60) and how full its progress segment is (multiples of 1/68).
struct Caption
{
    std::array<double, chapterCount> shown{};
    std::array<double, chapterCount> fill{};
    friend bool operator==(const Caption &, const Caption &) = default;
};
Caption captionAt(double t);

// The stage's scale in a space of w × h points: 0.4 … 1.3.
double stageScale(double w, double h);

// The stage's vertical bob at reel time t, in points (two per loop, ±3).
double stageBob(double t);

} // namespace Reel
