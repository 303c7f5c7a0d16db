#include "platform/AllWorkspaces.h"

#include <QGuiApplication>
#include <QList>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

constexpr quint32 allDesktops = 0xFFFFFFFF;

struct Atoms
{
    xcb_connection_t *connection = nullptr;
    xcb_atom_t desktop = XCB_ATOM_NONE;
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t sticky = XCB_ATOM_NONE;
};

// The atoms of the connection, asked for once (in one round trip).
const Atoms &atomsOf(xcb_connection_t *connection)
{
    static Atoms atoms;
    if (atoms.connection == connection)
        return atoms;
    const char *names[] = {"_NET_WM_DESKTOP", "_NET_WM_STATE", "_NET_WM_STATE_STICKY"};
    xcb_intern_atom_cookie_t cookies[3];
    for (int i = 0; i < 3; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, quint16(qstrlen(names[i])), names[i]);
    xcb_atom_t values[3];
    for (int i = 0; i < 3; ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        values[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
    atoms = {connection, values[0], values[1], values[2]};
    return atoms;
}

} // namespace

namespace allworkspaces {

bool prepare(QWindow &window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || window.isVisible())
        return false;
    const auto id = xcb_window_t(window.winId());
    const Atoms &atoms = atomsOf(connection);
    const xcb_atom_t desktop = atoms.desktop;
    const xcb_atom_t state = atoms.state;
    const xcb_atom_t sticky = atoms.sticky;
    if (desktop == XCB_ATOM_NONE || state == XCB_ATOM_NONE || sticky == XCB_ATOM_NONE)
        return false;

    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);

    // The state the window has so far (Qt adds its own to it when mapping),
    // with sticky added once.
    QList<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
            for (int i = 0; i < count; ++i)
                states.append(atoms[i]);
        }
        std::free(reply);
    }
    if (!states.contains(sticky))
        states.append(sticky);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, quint32(states.size()),
                        states.constData());
    xcb_flush(connection);
    return true;
}

} // namespace allworkspaces
