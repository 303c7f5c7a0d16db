#pragma once
// Springs and timing curves as plain functions of time, and their conversion to
// QEasingCurve so that QML animations (which run for a fixed duration) can play
// them.

#include "design/Lu.h"

#include <QEasingCurve>
#include <QList>
#include <QPointF>

namespace Spring {

// Position at time t (seconds) of a spring released at rest at `from`, pulled
// towards `to` (initial velocity 0). Under-, critically and over-damped springs.
double value(const SpringSpec &spec, double t, double from = 0.0, double to = 1.0);
// Velocity (units per second) of the same motion.
double velocity(const SpringSpec &spec, double t, double from = 0.0, double to = 1.0);

// Time after which the spring stays within 0.001 of its target (for a unit move).
double settleTime(const SpringSpec &spec);
// settleTime in whole milliseconds, rounded up: the duration of its animations.
int durationMs(const SpringSpec &spec);

// The spring from 0 to 1 over durationMs(), as the control points of a
// QEasingCurve::BezierSpline (c1, c2, end for each segment; the last end is
// (1, 1)). `segments` cubic segments, each matching value and slope at its ends.
// At most 10: Qt 6.4's QEasingCurve writes past its buffers when a BezierSpline
// has 11 segments or more (seen under valgrind), so more are clamped to 10.
QList<QPointF> bezierSpline(const SpringSpec &spec, int segments = 10);
QEasingCurve easingCurve(const SpringSpec &spec, int segments = 10);

} // namespace Spring

namespace Timing {

// A cubic timing curve through (0,0), (x1,y1), (x2,y2), (1,1).
QEasingCurve cubic(double x1, double y1, double x2, double y2);
// Eased transitions of the design (Lu::Motion::ease).
QEasingCurve ease();
// The standard ease-in, ease-out and ease-in-out curves of animations.
QEasingCurve easeIn();
QEasingCurve easeOut();
QEasingCurve easeInOut();

// Progress (0…1, possibly overshooting for springs) of an animation that
// repeats forever, going there and back: 0 at t ≤ delay, 1 half a period
// later, 0 again a full period later; `curve` shapes each half.
double autoreverse(const QEasingCurve &curve, double period, double delay, double t);
// Progress of an animation that repeats forever without reversing: 0 → 1 each period.
double repeat(double period, double delay, double t);

} // namespace Timing
