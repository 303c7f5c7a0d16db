#pragma once

// Whether a compositing manager draws the desktop, so that windows without a
// frame get the desktop's shadow and can stand out from what lies under them.
//
// X11: a compositing manager owns the selection _NET_WM_CM_S<screen> of the
// screen it composites (one round trip to ask). Wayland always composites.
// Elsewhere (offscreen, no display) there is none.

namespace compositor {

bool running();

} // namespace compositor
