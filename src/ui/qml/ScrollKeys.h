#pragma once

// The keys of a scrolling view: PageUp and PageDown move it by a page (less
// a little, so a line stays in sight), Home and End to its top and bottom,
// when they reach it (the focused control inside leaves them, as a button
// does and a text field does Home and End); a control inside that takes the
// keys out of sight is scrolled into view.
//
//   Flickable { id: scroll; ScrollKeys { flickable: scroll } }

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

class ScrollKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)

public:
    // What of the page stays in sight after PageUp or PageDown.
    static constexpr double overlap = 48;
    // The room kept between a control scrolled into view and the view's edge.
    static constexpr double margin = 16;

    // The first and last contentY of a view `height` high over content
    // starting at `originY`, `contentHeight` high, with the view's margins
    // above and below it.
    struct Range
    {
        double first;
        double last;
    };
    static Range range(double originY, double contentHeight, double height, double topMargin = 0,
                       double bottomMargin = 0);
    // Where a key moves the view from `y` (unchanged for other keys).
    static double target(int key, double y, double height, Range range);
    // Where the view goes so that the span [top, bottom] (content
    // coordinates) is in sight with `margin` around it; `y` when it is.
    // A span taller than the view shows its top.
    static double reveal(double y, double height, double top, double bottom, Range range);

    explicit ScrollKeys(QObject *parent = nullptr);

    QQuickItem *flickable() const { return m_flickable; }
    void setFlickable(QQuickItem *flickable);

Q_SIGNALS:
    void flickableChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);
    void focusChanged();
    Range currentRange() const;
    void scrollTo(double y);

    QPointer<QQuickItem> m_flickable;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_focus;
    QMetaObject::Connection m_windowChange;
};
