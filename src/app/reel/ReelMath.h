#pragma once
// The curves every moving part of the reel is written in: each takes the clock
// `p` (seconds) and the start `s` and length `w` of its window, and is
// continuous in `p`, so any instant can be computed on its own.

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Reel {

// Limits x to 0…1; a value that is not a number gives 0.
inline double clamp01(double x)
{
    if (!(x > 0))
        return 0;
    return x < 1 ? x : 1;
}

inline double progress(double p, double s, double w)
{
    return clamp01((p - s) / w);
}

// An ease-out cubic from 0 (until s) to 1 (from s + w).
inline double easeOut(double p, double s, double w)
{
    const double c = 1 - progress(p, s, w);
    return 1 - c * c * c;
}

// A linear fall from 1 (until s) to 0 (from s + w).
inline double fall(double p, double s, double w)
{
    return 1 - progress(p, s, w);
}

// An ease-in-out cubic from 0 to 1.
inline double easeInOut(double p, double s, double w)
{
    const double c = progress(p, s, w);
    if (c < 0.5)
        return 4 * c * c * c;
    const double d = 2 - 2 * c;
    return 1 - d * d * d / 2;
}

// A half-sine: 0 before s, 1 at the middle of the window, 0 again from s + w.
inline double pulse(double p, double s, double w)
{
    if (!(p >= s))
        return 0;
    return std::sin(std::numbers::pi * progress(p, s, w));
}

// A back-out easing from 0 to 1 that overshoots on the way (k sets how far).
inline double back(double k, double p, double s, double w)
{
    const double u = progress(p, s, w) - 1;
    return 1 + (k + 1) * u * u * u + k * u * u;
}

// Rounds x to the nearest multiple of 1/n, halves away from zero.
inline double quantise(double x, int n)
{
    return std::round(x * n) / n;
}

} // namespace Reel
