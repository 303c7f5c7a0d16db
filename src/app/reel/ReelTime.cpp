/*
 * Turns elapsed seconds into a place in the loop and derives chapters, still frames, caption
 * values and stage placement from it. steppedAt folds the start of a five-second step with
 * reelTime and passes it to chapterAt. Apart from the constant chapter list, every result depends
 * on the arguments alone, so calls may come in any order.
 */
#include "app/reel/ReelTime.h"

#include "app/reel/ReelMath.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace Reel {

const std::array<Chapter, chapterCount> &chapters()
{
    // The hot key is fixed text: the reel shows the default combination, not the person's own.
    static const std::array<Chapter, chapterCount> list{{
        {u"Save from any app"_s, u"Press Ctrl+Alt+K anywhere, paste a link, and Zib keeps it."_s},
        {u"Zib brings it back"_s, u"Every Sunday, three saves worth another look."_s},
        {u"Plan it together"_s, u"Sort saves into projects and share them with friends."_s},
    }};
    return list;
}

double reelTime(double elapsed)
{
    if (!std::isfinite(elapsed))
        return 0;
    double r = std::fmod(elapsed, loopLength);
    // fmod keeps the sign of its first operand: -2 becomes 13.
    if (r < 0)
        r += loopLength;
    // fmod of a tiny negative number plus 15 can round to 15 itself.
    return r >= loopLength ? 0 : r;
}

int chapterAt(double t)
{
    if (!std::isfinite(t))
        return 0;
    const double c = std::trunc(t / chapterLength);
    // Clamped while still a double, so a huge t cannot overflow the int.
    return int(std::clamp(c, 0.0, double(chapterCount - 1)));
}

double stillTime(double t)
{
    return std::isfinite(t) && std::abs(t) <= 1e6 ? t : 0;
}

Step steppedAt(double elapsed)
{
    if (!std::isfinite(elapsed))
        elapsed = 0;
    // floor keeps steps whole before the origin too: -1 gives k = -1, chapter 2 and next = 0,
    // while 12.3 gives chapter 2, time 14.45 and next = 15.
    const double k = std::floor(elapsed / chapterLength);
    Step step;
    step.chapter = chapterAt(reelTime(k * chapterLength));
    step.time = chapterLength * step.chapter + stillOffset;
    step.next = (k + 1) * chapterLength;
    return step;
}

double crossFadeAt(double since)
{
    return easeInOut(since, 0, crossFade);
}

Caption captionAt(double t)
{
    Caption caption;
    for (int i = 0; i < chapterCount; ++i) {
        // Makes the chapter's own time b run from -0.4 to 14.6, so its text can start to appear
        // before the chapter does, even across the loop's seam: t = 14.9 gives b = -0.1 for
        // chapter 0.
        double m = std::fmod(t - chapterLength * i + loopLength + 0.4, loopLength);
        if (m < 0)
            m += loopLength;
        const double b = m - 0.4;
        const double a = easeOut(b, -0.22, 0.3);
        const double z = fall(b, 4.56, 0.2);
        caption.shown[size_t(i)] = quantise(a * z, 60);
    }
    const double c = std::isfinite(t) ? std::trunc(t / chapterLength) : 0;
    const double fill0 = c >= 1 ? 1 : clamp01(t / 5);
    // Earlier segments stay full and later ones empty: t = 7 gives 1, 0.4 and 0 before rounding.
    const double fill1 = c >= 2 ? 1 : (c == 1 ? clamp01((t - 5) / 5) : 0);
    const double fill2 = c >= 2 ? clamp01((t - 10) / 5) : 0;
    caption.fill = {quantise(fill0, 68), quantise(fill1, 68), quantise(fill2, 68)};
    return caption;
}

double stageScale(double w, double h)
{
    const double a = std::min((h - 210) / windowHeight, (w - 80) / 720);
    const double b = std::min((h - 170) / windowHeight, (w - 24) / windowWidth);
    // The looser fit b may exceed the roomier fit a by 15% at most: 600 × 700 gives a = 0.722, b =
    // 0.835 and a scale of about 0.831.
    const double s = std::min(b, 1.15 * a);
    // Written as a negation so that NaN also ends up at 0.4.
    if (!(s > 0.4))
        return 0.4;
    return std::min(s, 1.3);
}

double stageBob(double t)
{
    // Two whole periods per loop, so the stage does not jump when t wraps to 0.
    return 3 * std::sin(4 * std::numbers::pi * t / loopLength);
}

} // namespace Reel
