#pragma once

// A window that shows on every workspace (virtual desktop) of the desktop,
// whichever one the person is on when it opens.
//
// X11: before the window is mapped, _NET_WM_DESKTOP is set to 0xFFFFFFFF
// ("all desktops") and _NET_WM_STATE_STICKY is added to _NET_WM_STATE, which
// is where a window manager reads them when the window appears. A window
// manager removes a window's state when it is withdrawn, so this is called
// before every showing. Elsewhere (Wayland, offscreen) it does nothing: there
// the desktop alone decides.

class QWindow;

namespace allworkspaces {

// Marks the hidden `window` (making its native window if need be); false
// when there is no X11 or the window is already showing.
bool prepare(QWindow &window);

} // namespace allworkspaces
