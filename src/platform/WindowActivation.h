#pragma once

// Brings a window forward with the keys because the person asked for it
// from outside the application (a launcher starting `lurra` again). A window
// manager gives the keys to an application's own request only while the
// person was just using it; this request comes from the person, so it goes
// as one:
//
// X11 with a window manager: _NET_ACTIVE_WINDOW with source indication 2 (a
// direct user action, as task bars and pagers send it). X11 without one: the
// input focus set at the current server time. Both once the window is on the
// screen. Elsewhere: what Qt's requestActivate() does.

class QWindow;

namespace windowactivation {

// Shows, raises and activates `window`.
void bringForward(QWindow &window);

} // namespace windowactivation
