#include "ui/qml/WindowFocus.h"

#include "ui/qml/ModalScope.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <QSet>

namespace {

// The accessible name a control is read by (its Accessible.name), else its text.
QString nameOf(const QQuickItem *item)
{
    const QObjectList children = item->children();
    for (const QObject *child : children) {
        if (child->inherits("QQuickAccessibleAttached")) {
            const QString name = child->property("name").toString();
            if (!name.isEmpty())
                return name;
        }
    }
    return item->property("text").toString();
}

} // namespace

WindowFocus::WindowFocus(QQuickWindow *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &WindowFocus::focusChanged);
}

WindowFocus *WindowFocus::of(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    if (auto *found = window->findChild<WindowFocus *>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new WindowFocus(window);
}

ModalScope *WindowFocus::top() const
{
    for (qsizetype i = m_scopes.size() - 1; i >= 0; --i) {
        if (m_scopes[i])
            return m_scopes[i];
    }
    return nullptr;
}

bool WindowFocus::isInside(const QQuickItem *item, const QQuickItem *area)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (p == area)
            return true;
    }
    return false;
}

bool WindowFocus::inPopup(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        // A menu bar holds the keys only on their way between its menus.
        if (p->inherits("QQuickPopupItem") || p->inherits("QQuickOverlay") || p->inherits("QQuickMenuBar"))
            return true;
    }
    return false;
}

bool WindowFocus::isRoot(const QQuickItem *item) const
{
    return item == m_window->contentItem() || !item->parentItem();
}

bool WindowFocus::isControl(const QQuickItem *item)
{
    return item->activeFocusOnTab() || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

bool WindowFocus::usable(const QQuickItem *item) const
{
    return item && item->window() == m_window && item->isVisible() && item->isEnabled();
}

QQuickItem *WindowFocus::step(QQuickItem *bound, QQuickItem *from, bool forward)
{
    QSet<QQuickItem *> seen;
    QQuickItem *item = from;
    while (item) {
        item = item->nextItemInFocusChain(forward);
        if (!item || seen.contains(item))
            return nullptr;
        seen.insert(item);
        if (item == from)
            return from != bound && isInside(from, bound) ? from : nullptr;
        if (item != bound && isInside(item, bound))
            return item;
    }
    return nullptr;
}

QQuickItem *WindowFocus::firstControl(QQuickItem *area)
{
    // The chain runs through the tree depth first: an area's controls come
    // right after it, one after the other.
    QQuickItem *next = area ? area->nextItemInFocusChain(true) : nullptr;
    return next && next != area && isInside(next, area) ? next : nullptr;
}

WindowFocus::Spot WindowFocus::spotOf(QQuickItem *item) const
{
    Spot spot;
    spot.item = item;
    if (!item)
        return spot;
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
        spot.ancestors.append(p);
    spot.type = item->metaObject()->className();
    spot.objectName = item->objectName();
    spot.name = nameOf(item);
    spot.popup = inPopup(item);
    spot.visual = item->property("visualFocus").toBool();
    return spot;
}

int WindowFocus::likeness(const QQuickItem *item, const Spot &spot) const
{
    if (item->metaObject()->className() != spot.type || item->objectName() != spot.objectName)
        return 0;
    // The same kind, name and text; or the same named control whose text
    // followed the action ("…, click to create" became "…, created").
    if (nameOf(item) == spot.name)
        return 2;
    return spot.objectName.isEmpty() ? 0 : 1;
}

QQuickItem *WindowFocus::findMatch(QQuickItem *area, const Spot &spot) const
{
    QSet<QQuickItem *> seen;
    QQuickItem *best = nullptr;
    int bestLikeness = 0;
    for (QQuickItem *item = area->nextItemInFocusChain(true); item && item != area && isInside(item, area);
         item = item->nextItemInFocusChain(true)) {
        if (seen.contains(item))
            break;
        seen.insert(item);
        const int like = usable(item) ? likeness(item, spot) : 0;
        if (like > bestLikeness) {
            best = item;
            bestLikeness = like;
        }
    }
    return best;
}

bool WindowFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    ModalScope *scope = top();
    QQuickItem *now = m_window->activeFocusItem();
    if (now && inPopup(now))
        return false;
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    if (!scope) {
        // Qt moves on from a control or the window itself. From an item that
        // holds the keys without being a control (a focus scope whose control
        // went), and from a text area (which would take the Tab as text:
        // none of this window's texts holds one), the next control.
        const bool textArea = now && now->inherits("QQuickTextEdit");
        if (now && !textArea && (isControl(now) || isRoot(now)))
            return false;
        QQuickItem *root = m_window->contentItem();
        if (QQuickItem *next = step(root, now ? now : root, forward))
            next->forceActiveFocus(reason);
        return true;
    }
    QQuickItem *from = now && isInside(now, scope) ? now : scope;
    if (QQuickItem *next = step(scope, from, forward))
        next->forceActiveFocus(reason);
    return true;
}

void WindowFocus::raise(ModalScope *scope)
{
    if (m_scopes.contains(scope))
        return;
    // What held the keys before: the control outside the scope that had
    // them last (the scope's own content may have taken them already).
    Spot opener;
    QQuickItem *now = m_window->activeFocusItem();
    if (now && !isRoot(now) && !isInside(now, scope) && !inPopup(now)) {
        opener = spotOf(now);
    } else {
        for (qsizetype i = m_history.size() - 1; i >= 0; --i) {
            const Spot &spot = m_history.at(i);
            if (!spot.popup && !(spot.item && isInside(spot.item, scope))
                && !(!spot.ancestors.isEmpty() && spot.ancestors.first() && isInside(spot.ancestors.first(), scope))) {
                opener = spot;
                break;
            }
        }
    }
    m_opener.insert(scope, opener);
    m_lastInside.remove(scope);
    m_scopes.append(scope);
    // The keys go in, unless they are there already.
    if (now && isInside(now, scope))
        m_lastInside.insert(scope, spotOf(now));
    else
        scope->forceActiveFocus(opener.visual ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

void WindowFocus::lower(ModalScope *scope)
{
    const qsizetype at = m_scopes.indexOf(scope);
    if (at < 0)
        return;
    const bool wasTop = top() == scope;
    m_scopes.removeAt(at);
    m_scopes.removeAll(nullptr);
    const Spot opener = m_opener.take(scope);
    m_lastInside.remove(scope);
    if (!wasTop)
        return;
    if (ModalScope *below = top())
        restoreLater(m_lastInside.value(below), true);
    else
        restoreLater(opener, true);
}

void WindowFocus::focusChanged()
{
    QQuickItem *now = m_window->activeFocusItem();
    ModalScope *scope = top();
    if (now && inPopup(now)) {
        if (!m_current.popup)
            m_beforePopup = m_current;
        m_current = spotOf(now);
        return;
    }
    // A window that is not active has let its keys go (they come back with it).
    if (!m_window->isActive() && !scope)
        return;
    const bool nobody = !now || isRoot(now);
    if (scope && (nobody || !isInside(now, scope))) {
        restoreLater(m_lastInside.value(scope), false);
        return;
    }
    if (nobody) {
        const Spot &lost = m_current.popup ? m_beforePopup : m_current;
        if (!lost.empty())
            restoreLater(lost, false);
        return;
    }
    // The keys fell back to an item around the control that held them: the
    // control went (hidden, disabled, taken out or destroyed).
    if (m_current.item != now && !isControl(now) && m_current.ancestors.contains(now)) {
        restoreLater(m_current, false);
        return;
    }
    // The keys are on a control: a restore still waiting is void.
    if (isControl(now))
        m_pending = false;
    m_current = spotOf(now);
    m_history.append(m_current);
    if (m_history.size() > 8)
        m_history.removeFirst();
    if (scope)
        m_lastInside.insert(scope, m_current);
}

void WindowFocus::restoreLater(const Spot &spot, bool replace)
{
    if (m_pending && !replace)
        return;
    m_pending = true;
    m_pendingSpot = spot;
    m_pendingFrom = m_window->activeFocusItem();
    const quint64 serial = ++m_serial;
    QMetaObject::invokeMethod(
        this, [this, serial] { runRestore(serial, false); }, Qt::QueuedConnection);
}

void WindowFocus::runRestore(quint64 serial, bool lastTry)
{
    if (!m_pending || serial != m_serial)
        return;
    ModalScope *scope = top();
    QQuickItem *now = m_window->activeFocusItem();
    // The keys went to a control meanwhile, as something asked: they stay.
    const bool movedOn = now && now != m_pendingFrom && isControl(now) && usable(now) && !inPopup(now)
        && (!scope || isInside(now, scope));
    if (movedOn || (now && inPopup(now))) {
        m_pending = false;
        return;
    }
    if (restore(m_pendingSpot, scope, !lastTry)) {
        m_pending = false;
        return;
    }
    if (scope && m_pendingSpot.empty()) {
        // Nothing inside held the keys yet: the scope's own focus chain.
        m_pending = false;
        scope->forceActiveFocus(m_pendingSpot.visual ? Qt::TabFocusReason : Qt::OtherFocusReason);
        return;
    }
    if (lastTry || !m_window->isVisible()) {
        m_pending = false;
        if (!restore(m_pendingSpot, scope, false) && scope)
            scope->forceActiveFocus(Qt::OtherFocusReason);
        return;
    }
    // Lists make their rows when the next frame is laid out: one more look then.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_window, &QQuickWindow::afterAnimating, this, [this, serial, connection] {
        disconnect(*connection);
        QMetaObject::invokeMethod(
            this, [this, serial] { runRestore(serial, true); }, Qt::QueuedConnection);
    });
    m_window->update();
}

bool WindowFocus::restore(const Spot &spot, ModalScope *bound, bool exactOnly)
{
    const auto take = [&spot](QQuickItem *item) {
        item->forceActiveFocus(spot.visual ? Qt::TabFocusReason : Qt::OtherFocusReason);
        return true;
    };
    const QQuickItem *parent = spot.ancestors.isEmpty() ? nullptr : spot.ancestors.first().data();
    if (usable(spot.item) && (!bound || isInside(spot.item, bound)) && parent && isInside(spot.item, parent))
        return take(spot.item);
    // Its replacement, then (once the lists are made) the first control
    // near where it was.
    QList<QQuickItem *> around;
    for (const QPointer<QQuickItem> &ancestor : spot.ancestors) {
        if (!ancestor || !ancestor->isVisible() || ancestor->window() != m_window)
            continue;
        if (bound && !isInside(ancestor, bound))
            break;
        around.append(ancestor);
        // Not past the screen a control was on (the fallback area) or the window.
        if (isRoot(ancestor) || ancestor == m_fallback)
            break;
    }
    for (QQuickItem *area : std::as_const(around)) {
        if (QQuickItem *match = findMatch(area, spot))
            return take(match);
    }
    if (exactOnly)
        return false;
    for (QQuickItem *area : std::as_const(around)) {
        if (isRoot(area))
            break;
        if (QQuickItem *first = firstControl(area); first && usable(first))
            return take(first);
    }
    if (!bound && m_fallback && usable(m_fallback)) {
        if (QQuickItem *first = firstControl(m_fallback))
            return take(first);
    }
    return false;
}

#include "moc_WindowFocus.cpp"
