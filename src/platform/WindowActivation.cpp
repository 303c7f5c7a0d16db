/*
 * Shows a window and asks for activation through Qt, then on the xcb platform repeats the request
 * in X11 terms. A window already exposed gets the X11 step at once; otherwise WhenShown waits for
 * its exposure. activateOnX11() asks the window manager when managed() finds one, and sets the
 * input focus itself when not.
 */
#include "platform/WindowActivation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE here means that
    // the request failed.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, quint16(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// Takes the first screen the server lists, or gives XCB_WINDOW_NONE when it lists none.
xcb_window_t rootOf(xcb_connection_t *connection)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// A window manager runs: the root names its check window.
bool managed(xcb_connection_t *connection, xcb_window_t root)
{
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return false;
    // The length is counted in 32-bit units, so 1 asks for the four bytes of one window id. A root
    // without the property answers with another type and no bytes, which counts as unmanaged.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    const bool found = reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) >= 4;
    std::free(reply);
    return found;
}

void activateOnX11(QWindow &window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_window_t root = rootOf(connection);
    const auto id = xcb_window_t(window.winId());
    if (root == XCB_WINDOW_NONE)
        return;
    if (managed(connection, root)) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = atom(connection, "_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2; // a direct action of the person
        message.data.data32[1] = XCB_CURRENT_TIME;
        message.data.data32[2] = XCB_WINDOW_NONE;
        // The event goes to the root with the substructure masks because that is where a window
        // manager listens; sent to the window itself, it would not reach it.
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&message));
    } else {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    }
    // xcb buffers requests and nothing here waits for a reply, so without the flush the request
    // could stay unsent.
    xcb_flush(connection);
}

// Activates the window at its first exposure (a window that is not mapped
// yet cannot take the input focus).
class WhenShown : public QObject
{
public:
    // The window is the parent, so a window destroyed before it is exposed takes the waiting
    // object with it.
    explicit WhenShown(QWindow &window)
        : QObject(&window)
        , m_window(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
            activateOnX11(*m_window);
            // The object is still running its own event filter here, so it may not be deleted on
            // the spot.
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWindow> m_window;
};

} // namespace

namespace windowactivation {

void bringForward(QWindow &window)
{
    window.show();
    window.raise();
    window.requestActivate();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (window.isExposed())
        activateOnX11(window);
    else if (!window.findChild<WhenShown *>(QString(), Qt::FindDirectChildrenOnly))
        new WhenShown(window);
}

} // namespace windowactivation
