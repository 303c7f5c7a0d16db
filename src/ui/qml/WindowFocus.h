#pragma once

// Where a window's keyboard focus goes when what held it goes away, and the
// window's modal layers (sheets, confirmations, panels over the window).
//
// One per window, made by the first ModalScope or FocusKeeper in it:
// - Tab and Shift+Tab always move the keys on, also from a text area (none
//   of the window's texts takes a tab) and from an item that holds them
//   without being a control.
// - While a ModalScope is up, the keys stay inside the topmost one: Tab and
//   Shift+Tab cycle through its controls, and focus that leaves it (a popup
//   that closed, a control behind it that grabbed the keys) comes back to the
//   control inside that last held it. Popups and menus opened from it hold
//   the keys until they close. When the scope goes, the keys go back to what
//   held them before it came (or to the scope below it).
// - When the focused control goes away (hidden, disabled, made anew by its
//   list) or a popup closes and the keys fall to the window itself, they go
//   back to that control, to its replacement (a control of the same kind and
//   name near where it was), or else to the first control near where it was;
//   never back to the start of the window.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>

class QQuickWindow;
class ModalScope;

class WindowFocus : public QObject
{
    Q_OBJECT

public:
    // The window's one instance, made on first use.
    static WindowFocus *of(QQuickWindow *window);

    void raise(ModalScope *scope);
    void lower(ModalScope *scope);
    ModalScope *top() const;

    // Where the keys go when nothing near a lost control takes them (the
    // selected screen, say); null: nowhere.
    void setFallback(QQuickItem *area) { m_fallback = area; }

    // The next (or previous) control inside `bound` after `from`, wrapping
    // round; null when `bound` holds none.
    static QQuickItem *step(QQuickItem *bound, QQuickItem *from, bool forward);
    // The first control inside `area` that Tab reaches; null when none.
    static QQuickItem *firstControl(QQuickItem *area);
    // `item` lies inside a popup or menu (which keep their own keys), or in a
    // menu bar (which holds them only between its menus).
    static bool inPopup(const QQuickItem *item);
    static bool isInside(const QQuickItem *item, const QQuickItem *area);
    // A control the keys can be on (Tab reaches it, or it takes typing).
    static bool isControl(const QQuickItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A control that held the keys, and how to find it again.
    struct Spot
    {
        QPointer<QQuickItem> item;
        QList<QPointer<QQuickItem>> ancestors; // nearest first
        QByteArray type;
        QString objectName;
        QString name;
        bool popup = false;
        // It showed its focus ring (the keys came from the keyboard): its
        // replacement shows it too.
        bool visual = false;
        bool empty() const { return ancestors.isEmpty(); }
    };

    explicit WindowFocus(QQuickWindow *window);

    Spot spotOf(QQuickItem *item) const;
    bool usable(const QQuickItem *item) const;
    bool isRoot(const QQuickItem *item) const;
    // How much `item` looks like the control of `spot`: 0 not at all.
    int likeness(const QQuickItem *item, const Spot &spot) const;
    QQuickItem *findMatch(QQuickItem *area, const Spot &spot) const;
    void focusChanged();
    void restoreLater(const Spot &spot, bool replace);
    void runRestore(quint64 serial, bool lastTry);
    bool restore(const Spot &spot, ModalScope *bound, bool exactOnly);

    QQuickWindow *m_window;
    QList<QPointer<ModalScope>> m_scopes;
    // What held the keys before each scope came, and last inside it.
    QHash<const ModalScope *, Spot> m_opener;
    QHash<const ModalScope *, Spot> m_lastInside;
    // What holds the keys, or held them last (while they are lost).
    Spot m_current;
    // What held the keys before a popup took them.
    Spot m_beforePopup;
    // The last controls that held the keys, the latest last.
    QList<Spot> m_history;
    QPointer<QQuickItem> m_fallback;

    // The one restore waiting for the event loop: what to find, and where
    // the keys were when it was asked (it is dropped once they have moved on
    // to a control).
    bool m_pending = false;
    Spot m_pendingSpot;
    QPointer<QQuickItem> m_pendingFrom;
    quint64 m_serial = 0;
};
