#pragma once
// Work that need not happen before the application's first window is on the
// screen. The application holds it back at its start and releases it once
// that frame is shown (or a time limit passes); anywhere nothing holds it
// (tests, the other executables), the work runs at once.

#include <QObject>

#include <functional>

namespace afterFirstFrame {

// From here on, run() keeps its work until release().
void hold();
// Runs the kept work, in the order it came; later work runs at once.
void release();
// Whether work is being kept.
bool isHeld();
// Runs `work` now, or at release() while held; not at all once `context` is gone.
void run(QObject *context, std::function<void()> work);

} // namespace afterFirstFrame
