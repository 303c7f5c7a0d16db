/*
 * Scrolls a flickable by key and brings a newly focused control into sight. An event filter on the
 * flickable passes keys to target, and the window's activeFocusItemChanged leads through
 * focusChanged to reveal. Both paths take their limits from currentRange and write contentY
 * through scrollTo. The flickable is held as a plain QQuickItem, so its scrolling values are read
 * and set by property name.
 */
#include "ui/qml/ScrollKeys.h"

#include <QKeyEvent>
#include <QQuickWindow>

#include <algorithm>

ScrollKeys::Range ScrollKeys::range(double originY, double contentHeight, double height, double topMargin,
                                    double bottomMargin)
{
    const double first = originY - topMargin;
    // Content shorter than the view would put last before first; the max makes them equal, as the
    // clamps below need. Origin 0, content 1000 and height 400 without margins give 0 to 600.
    return {first, std::max(first, originY + contentHeight + bottomMargin - height)};
}

double ScrollKeys::target(int key, double y, double height, Range range)
{
    // A view 400 high moves by 352. Below a height of 96 the half wins, so a view 60 high moves by
    // 30 and not by 12.
    const double page = std::max(height - overlap, height / 2);
    double to = y;
    switch (key) {
    case Qt::Key_PageDown: to = y + page; break;
    case Qt::Key_PageUp: to = y - page; break;
    case Qt::Key_Home: to = range.first; break;
    case Qt::Key_End: to = range.last; break;
    default: return y;
    }
    return std::clamp(to, range.first, range.last);
}

double ScrollKeys::reveal(double y, double height, double top, double bottom, Range range)
{
    double to = y;
    // A span too tall to fit is treated like one above the view: its top wins. Otherwise the view
    // moves just far enough: at y 0 and height 400, a span from 500 to 540 gives 540 + 16 - 400 =
    // 156.
    if (bottom - top + 2 * margin > height || top - margin < y)
        to = top - margin;
    else if (bottom + margin > y + height)
        to = bottom + margin - height;
    return std::clamp(to, range.first, range.last);
}

ScrollKeys::ScrollKeys(QObject *parent)
    : QObject(parent)
{ }

void ScrollKeys::setFlickable(QQuickItem *flickable)
{
    if (m_flickable == flickable)
        return;
    if (m_flickable) {
        m_flickable->removeEventFilter(this);
        disconnect(m_windowChange);
    }
    m_flickable = flickable;
    if (m_flickable) {
        m_flickable->installEventFilter(this);
        m_windowChange = connect(m_flickable, &QQuickItem::windowChanged, this, &ScrollKeys::watchWindow);
    }
    // windowChanged tells only of later changes, so the present window is taken up here.
    watchWindow(m_flickable ? m_flickable->window() : nullptr);
    Q_EMIT flickableChanged();
}

void ScrollKeys::watchWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    disconnect(m_focus);
    m_window = window;
    if (m_window)
        m_focus = connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &ScrollKeys::focusChanged);
}

ScrollKeys::Range ScrollKeys::currentRange() const
{
    const QQuickItem &f = *m_flickable;
    return range(f.property("originY").toDouble(), f.property("contentHeight").toDouble(), f.height(),
                 f.property("topMargin").toDouble(), f.property("bottomMargin").toDouble());
}

void ScrollKeys::scrollTo(double y)
{
    if (y != m_flickable->property("contentY").toDouble())
        m_flickable->setProperty("contentY", y);
}

bool ScrollKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_flickable || event->type() != QEvent::KeyPress || !m_flickable->isVisible())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int k = key->key();
    // The keypad flag is let through so that the keypad's own paging keys work; any other modifier
    // leaves the key alone.
    if ((k != Qt::Key_PageUp && k != Qt::Key_PageDown && k != Qt::Key_Home && k != Qt::Key_End)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    scrollTo(target(k, m_flickable->property("contentY").toDouble(), m_flickable->height(), currentRange()));
    // The key counts as handled even when the view is already at its end and does not move.
    key->accept();
    return true;
}

void ScrollKeys::focusChanged()
{
    if (!m_flickable || !m_window || !m_flickable->isVisible())
        return;
    auto *content = m_flickable->property("contentItem").value<QQuickItem *>();
    QQuickItem *focus = m_window->activeFocusItem();
    if (!content || !focus || focus == content)
        return;
    bool inside = false;
    // Focus can move anywhere in the window, so only descendants of the content item go on to be
    // revealed.
    for (QQuickItem *p = focus->parentItem(); p && !inside; p = p->parentItem())
        inside = p == content;
    if (!inside)
        return;
    const QRectF rect = focus->mapRectToItem(content, QRectF(0, 0, focus->width(), focus->height()));
    scrollTo(reveal(m_flickable->property("contentY").toDouble(), m_flickable->height(), rect.top(), rect.bottom(),
                    currentRange()));
}

#include "moc_ScrollKeys.cpp"
