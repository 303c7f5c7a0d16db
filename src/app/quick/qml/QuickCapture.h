#pragma once

// Quick capture: the capture sheet in a small floating panel over whatever
// the person is doing. Every door outside the main window (the hot key,
// `lurra --quick-capture`, opened links and pictures, the selection, the
// tray) calls show(), with what arrived or nothing.
//
// The panel is made on the first show() and reused ever after; each show()
// gives it a new capture flow and a new sheet (an empty one is made ahead
// while the panel is hidden), places it on the screen under the pointer, on
// whichever workspace the person is, and brings it forward with the keyboard. A capture already
// running in the sheet it replaces still completes through the host. The
// sheet's close action (Escape, Done, a finished Undo) hides the panel;
// however the panel goes (or its sheet is replaced), a note typed after the
// save is sent as Done sends it.
//
// Main thread only.

#include "app/capture/Drop.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class CaptureHost;
class CaptureViewModel;
class QQmlComponent;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

class QuickCapture : public QObject
{
    Q_OBJECT
public:
    // `engine`: the engine that makes the panel; null: one of its own, made
    // on the first show.
    explicit QuickCapture(CaptureHost &host, QQmlEngine *engine = nullptr, QObject *parent = nullptr);
    ~QuickCapture() override;

    void show(std::optional<Drop> drop = std::nullopt);

    // Makes the panel and its first empty sheet ahead, hidden, so that the
    // first show() only has to show them: the views' types compile on Qt's
    // loading thread, then the panel and the sheet are made on this one.
    // Emits preloaded() once done (at once when the panel exists).
    void preload();

    // Null until the first show(), or when the panel did not load.
    QQuickWindow *panel() const;
    // The sheet shown last.
    CaptureViewModel *sheet() const;
    // Moves the panel to its opening place (the screen under the pointer).
    void place();

Q_SIGNALS:
    // The panel was brought forward with a new sheet.
    void shown();
    // preload() has made the panel and its next sheet.
    void preloaded();

private:
    struct Sheet
    {
        QPointer<CaptureViewModel> model;
        QPointer<QQuickItem> view;
    };

    QQmlEngine &engine();
    QQuickWindow *makePanel();
    // A new flow and its sheet in the panel, hidden.
    Sheet makeSheet(std::optional<Drop> drop);
    // Makes the next empty sheet while the panel is hidden.
    void prepare();

    CaptureHost &m_host;
    QQmlEngine *m_engine;
    std::unique_ptr<QQmlEngine> m_ownEngine;
    std::unique_ptr<QQmlComponent> m_sheetComponent;
    // The types preload() asked the loading thread for, while they load.
    QList<QQmlComponent *> m_loading;
    QPointer<QQuickWindow> m_panel;
    Sheet m_current;
    Sheet m_next;
};
