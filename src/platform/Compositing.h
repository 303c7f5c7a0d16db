#pragma once

// Whether the desktop composites windows, so that a window's transparent
// pixels show what lies beneath it. Without a compositor they show black,
// and a window with rounded corners is better drawn square.
namespace compositing {

// Wayland always composites; on X11 a compositing manager holds the
// selection _NET_WM_CM_S<screen>; anything else (offscreen) does not.
bool active();

} // namespace compositing
