#pragma once

// Whether a pointer button is held down anywhere on the desktop, over another
// application's window too: a press elsewhere that may be the start of a drag.
//
// X11: the server's pointer state (QueryPointer on the root window). Elsewhere
// (Wayland, offscreen) a client is not told of presses outside its own
// windows: none.

#include <optional>

namespace pointerbuttons {

// True while the first, second or third button is held; none when the
// desktop does not say.
std::optional<bool> held();

} // namespace pointerbuttons
