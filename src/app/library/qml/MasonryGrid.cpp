/*
 * Turns a list of saves and a visible band into a small set of positioned delegate items. Changes
 * of model, width, viewport or margin request a polish, and updatePolish() then recomputes the
 * rectangles if they are stale and has placeTiles() match the tiles to the band. A tile is held in
 * one of three places: m_live by save id, m_pool for reuse, or m_leaving while it fades. One
 * animation from 0 to 1 drives glides and fades together. Focus changes take a separate path,
 * which may redirect the focus or scroll the viewport.
 */
#include "app/library/qml/MasonryGrid.h"

#include "app/library/Logging.h"
#include "app/library/qml/MasonryModel.h"
#include "app/library/qml/SaveTileModel.h"
#include "design/Appearance.h"
#include "design/Spring.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSet>

#include <algorithm>

namespace {
// Hidden tiles kept for reuse, at most.
constexpr qsizetype poolLimit = 6;
} // namespace

MasonryGrid::MasonryGrid(QQuickItem *parent)
    : QQuickItem(parent)
{
    // The grid paints nothing itself; its child tiles do the drawing.
    setFlag(ItemHasContents, false);
    m_move.setStartValue(0.0);
    m_move.setEndValue(1.0);
    m_move.setDuration(moveDuration);
    m_move.setEasingCurve(Timing::cubic(0.2, 0.8, 0.2, 1.0));
    connect(&m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { stepMove(v.toDouble()); });
    // Emitted when the move runs to its end, not when stop() cuts it short, so code that stops the
    // move has to tidy up the tiles itself.
    connect(&m_move, &QAbstractAnimation::finished, this, &MasonryGrid::endMove);
    connect(&m_move, &QAbstractAnimation::stateChanged, this, &MasonryGrid::movingChanged);
}

// Both connections are cut before clearTiles(), which stops the move and can delete the focused
// tile; otherwise movingChanged() or focusMoved() could run in the middle of the teardown.
MasonryGrid::~MasonryGrid()
{
    disconnect(m_focusConnection);
    m_move.disconnect(this);
    clearTiles();
}

void MasonryGrid::setModel(MasonryModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    // The tiles hold SaveTileModels made by the old model, so none is carried over, not even from
    // the pool.
    clearTiles();
    m_model = model;
    m_idsKey = 0;
    m_glideNext = false;
    if (m_model) {
        connect(m_model, &MasonryModel::savesChanged, this, &MasonryGrid::savesChanged);
        // Seeds the digest with the ids already there, so that a first savesChanged() with the
        // same ids in the same order does not start a glide.
        for (const Save &s : m_model->saves())
            m_idsKey = qHash(s.id, m_idsKey);
    }
    scheduleLayout();
    Q_EMIT modelChanged();
}

void MasonryGrid::setDelegate(QQmlComponent *delegate)
{
    if (m_delegate == delegate)
        return;
    // Live and pooled items alike were built from the old component and cannot be reused for the
    // new one.
    clearTiles();
    m_delegate = delegate;
    scheduleLayout();
    Q_EMIT delegateChanged();
}

void MasonryGrid::setViewport(QQuickItem *viewport)
{
    if (m_viewport == viewport)
        return;
    for (const auto &c : std::as_const(m_viewportConnections))
        disconnect(c);
    m_viewportConnections.clear();
    m_viewport = viewport;
    if (m_viewport) {
        // Scrolling (a Flickable's content position) and resizing move the visible part.
        const QMetaObject *meta = m_viewport->metaObject();
        // The viewport is typed as a plain QQuickItem, so its signals are looked up by name at run
        // time, and those it lacks are skipped. The slot is looked up the same way: renaming
        // viewportMoved(), or moving it out of the slots section, would leave scrolling
        // unconnected with no compile error.
        const int update = metaObject()->indexOfSlot("viewportMoved()");
        for (const char *signal : {"contentYChanged()", "heightChanged()", "contentHeightChanged()"}) {
            const int index = meta->indexOfSignal(signal);
            if (index >= 0 && update >= 0)
                m_viewportConnections.append(
                    connect(m_viewport, meta->method(index), this, metaObject()->method(update)));
        }
    }
    // A viewport changes which tiles are needed, not where the saves lie, so no new layout is
    // asked for.
    polish();
    Q_EMIT viewportChanged();
}

void MasonryGrid::setMargin(double margin)
{
    margin = std::max(0.0, margin);
    if (qFuzzyCompare(m_margin, margin))
        return;
    m_margin = margin;
    polish();
    Q_EMIT marginChanged();
}

// Several changes before the next frame collapse into one updatePolish().
void MasonryGrid::scheduleLayout()
{
    m_layoutDirty = true;
    polish();
}

// Each id's hash seeds the next, so the digest depends on order as well as content: a, b and b, a
// give different keys. m_glideNext is set here but not cleared, so a mere content change arriving
// before the polish does not cancel a glide already due.
void MasonryGrid::savesChanged()
{
    size_t key = 0;
    for (const Save &s : m_model->saves())
        key = qHash(s.id, key);
    if (key != m_idsKey) {
        m_idsKey = key;
        m_glideNext = true;
    }
    scheduleLayout();
}

bool MasonryGrid::mayAnimate() const
{
    return isVisible() && window() && window()->isVisible() && !Appearance::instance()->reduceMotion();
}

void MasonryGrid::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Column widths and tile heights follow from the width alone. The height can change because
    // relayout() sets the implicit height, so treating it as a reason for a new layout would make
    // each layout ask for another.
    if (newGeometry.width() != oldGeometry.width())
        scheduleLayout();
    else
        polish();
}

void MasonryGrid::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    // The focus signal belongs to the window, so the connection is renewed when the item enters
    // another scene and dropped when it leaves one.
    disconnect(m_focusConnection);
    m_focusInside = false;
    if (value.window)
        m_focusConnection
            = connect(value.window, &QQuickWindow::activeFocusItemChanged, this, &MasonryGrid::focusMoved);
}

void MasonryGrid::focusMoved()
{
    QQuickItem *focus = window() ? window()->activeFocusItem() : nullptr;
    const bool inside = focus && isAncestorOf(focus);
    const bool cameIn = inside && !m_focusInside;
    // Recorded before the mouse check below, so that a Tab following a click counts as moving
    // within the grid, not as coming in.
    m_focusInside = inside;
    if (!inside)
        return;
    // A click focuses the tile under the pointer, which stays where it is.
    const auto reason = Qt::FocusReason(focus->property("focusReason").toInt());
    // Qt::MouseFocusReason is 0, which is also what an item without a focusReason property reads
    // as, so focus on such an item is left alone too.
    if (reason == Qt::MouseFocusReason)
        return;
    const QQuickItem *tile = focus;
    // Climbs to the grid's direct child; the loop ends because isAncestorOf() has shown the grid
    // to be above the focused item.
    while (tile->parentItem() != this)
        tile = tile->parentItem();
    const QRectF seen = band(0);
    const QRectF place(tile->position(), tile->size());
    if (cameIn && !place.intersects(seen)) {
        // The tab chain enters at the first tile (or the last, backwards),
        // which may be one kept ready beyond the visible part.
        const bool above = place.top() < seen.top();
        // Once the tab chain has done its work (it hands the focus to the
        // scopes above the tile after this), the focus moves on.
        if (QQuickItem *end = visibleEnd(above); end && end != tile) {
            // Looks for something focusable inside the visible tile. If the chain leads straight
            // out of it, the redirect is given up and the original tile is scrolled into view
            // instead.
            QQuickItem *target = end->nextItemInFocusChain(true);
            if (target && end->isAncestorOf(target)) {
                // The queued call runs later, when the target may have been deleted or hidden in
                // the pool. Its focus change comes back through focusMoved() with m_focusInside
                // already set, so it is not redirected a second time.
                const QPointer<QQuickItem> guard(target);
                const Qt::FocusReason why = above ? Qt::TabFocusReason : Qt::BacktabFocusReason;
                QMetaObject::invokeMethod(
                    this,
                    [guard, why] {
                        if (guard && guard->isVisible())
                            guard->forceActiveFocus(why);
                    },
                    Qt::QueuedConnection);
                return;
            }
        }
    }
    reveal(tile);
}

QQuickItem *MasonryGrid::visibleEnd(bool first) const
{
    if (!m_model)
        return nullptr;
    const QRectF seen = band(0);
    const QList<Save> &saves = m_model->saves();
    // The saves can be newer than the layout until the next polish; the smaller size keeps the
    // index valid in both lists.
    const qsizetype n = std::min(saves.size(), m_layout.rects.size());
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype i = first ? k : n - 1 - k;
        if (!m_layout.rects[i].intersects(seen))
            continue;
        if (QQuickItem *item = tileItem(saves[i].id))
            return item;
    }
    return nullptr;
}

// Scrolls by the least that shows the tile with its padding. In a viewport 600 high, a tile from
// 500 to 700 moves by min(112, 488) = 112. One from 100 to 900 cannot fit, so it moves by min(312,
// 88) = 88, which puts its top at 12.
void MasonryGrid::reveal(const QQuickItem *tile)
{
    if (!m_viewport)
        return;
    // Room around the tile for its focus ring.
    constexpr double pad = 12;
    const QRectF r = m_viewport->mapRectFromItem(tile, QRectF(0, 0, tile->width(), tile->height()));
    const double height = m_viewport->height();
    double dy = 0;
    if (r.top() < pad)
        dy = r.top() - pad;
    else if (r.bottom() > height - pad)
        dy = std::min(r.bottom() - height + pad, r.top() - pad); // a tall tile shows its top
    if (dy == 0)
        return;
    const double y = m_viewport->property("contentY").toDouble();
    // The furthest scroll position, or 0 when the content is shorter than the viewport, which also
    // keeps the clamp's bounds in order.
    const double last = std::max(0.0, m_viewport->property("contentHeight").toDouble() - height);
    m_viewport->setProperty("contentY", std::clamp(y + dy, 0.0, last));
    // The saves that came into view get their tiles now, so that the next
    // Tab finds the tile after this one even before the next frame.
    if (!m_layoutDirty && !moving())
        placeTiles(false);
}

void MasonryGrid::componentComplete()
{
    QQuickItem::componentComplete();
    scheduleLayout();
}

// The layout comes first because placeTiles() reads its rectangles.
void MasonryGrid::updatePolish()
{
    if (m_layoutDirty)
        relayout();
    // The flag is used up even when animation is not allowed, so a change made while the grid is
    // hidden does not glide later.
    const bool glide = std::exchange(m_glideNext, false) && mayAnimate();
    if (glide) {
        // Every tile starts from where it is drawn now (midway, when a move
        // is under way); a move in progress gives way to the new one.
        m_move.stop();
        // The stopped move did not reach endMove(), so the fading tiles are returned to the pool
        // here.
        dropLeaving();
        for (Tile &t : m_live) {
            t.from = t.item->position();
            t.gliding = true;
        }
    }
    placeTiles(glide);
    if (!glide)
        return;
    // With nothing to glide or fade, as when saves are appended and the earlier ones keep their
    // places, no animation starts.
    bool moves = !m_leaving.isEmpty();
    for (const Tile &t : std::as_const(m_live))
        moves = moves || t.gliding;
    if (moves)
        m_move.start();
}

// Interpolates from the recorded start: a tile going from y 100 to y 300 is at 150 when progress
// is 0.25.
void MasonryGrid::stepMove(double progress)
{
    for (const Tile &t : std::as_const(m_live)) {
        if (t.gliding)
            t.item->setPosition(t.from + (t.to - t.from) * progress);
    }
    for (const Tile &t : std::as_const(m_leaving))
        t.item->setOpacity(std::clamp(1.0 - progress, 0.0, 1.0));
}

void MasonryGrid::endMove()
{
    for (Tile &t : m_live) {
        if (t.gliding)
            t.item->setPosition(t.to);
        t.gliding = false;
    }
    dropLeaving();
}

void MasonryGrid::dropLeaving()
{
    if (m_leaving.isEmpty())
        return;
    for (const Tile &t : std::as_const(m_leaving)) {
        // The pool hands this item to another save, which would stay invisible if the faded
        // opacity were kept.
        t.item->setOpacity(1);
        release(t);
    }
    m_leaving.clear();
    trimPool();
    Q_EMIT tilesChanged();
}

QQuickItem *MasonryGrid::tileItem(const QString &saveId) const
{
    const auto it = m_live.constFind(saveId);
    return it == m_live.cend() ? nullptr : it->item;
}

QPointF MasonryGrid::tileTarget(const QString &saveId) const
{
    const auto it = m_live.constFind(saveId);
    if (it == m_live.cend())
        return {};
    return it->gliding ? it->to : it->item->position();
}

void MasonryGrid::relayout()
{
    // Cleared first, so that a width change set off by the signals below marks the layout stale
    // again instead of being lost.
    m_layoutDirty = false;
    const Masonry::Metrics metrics = Masonry::metrics(width());
    QList<double> heights;
    if (m_model) {
        const QList<Save> &saves = m_model->saves();
        heights.reserve(saves.size());
        for (const Save &s : saves)
            heights.append(Masonry::mediaHeight(s, metrics.columnWidth));
    }
    m_layout = Masonry::layout(heights, metrics);
    setImplicitHeight(m_layout.height);
    Q_EMIT layoutChanged();
}

// The margin is a share of the visible height, added at both ends: with 1000 to 1800 in view and a
// margin of 0.25, the band runs from 800 to 2000.
QRectF MasonryGrid::band(double margin) const
{
    if (!m_viewport || !window())
        return QRectF(0, 0, width(), height()); // nothing to scroll: the whole grid shows
    const QRectF seen = m_viewport->mapRectToItem(this, QRectF(0, 0, m_viewport->width(), m_viewport->height()));
    const double extra = seen.height() * margin;
    return seen.adjusted(0, -extra, 0, extra);
}

int MasonryGrid::visibleCount() const
{
    const QRectF seen = band(0);
    return int(std::count_if(m_layout.rects.cbegin(), m_layout.rects.cend(),
                             [&](const QRectF &r) { return r.intersects(seen); }));
}

// Returns a pooled tile, which still carries its previous save until show() is called, or builds a
// new one. On failure the returned item is null, and callers must check for that.
MasonryGrid::Tile MasonryGrid::takeTile()
{
    if (!m_pool.isEmpty())
        return m_pool.takeLast();
    Tile tile;
    if (!m_delegate || !m_model)
        return tile;
    tile.model = m_model->makeTile(this);
    // The context the delegate was declared in lets its bindings reach the ids and properties
    // around it.
    QQmlContext *context = m_delegate->creationContext();
    if (!context)
        context = qmlContext(this);
    QObject *made
        = m_delegate->createWithInitialProperties({{QStringLiteral("tile"), QVariant::fromValue(tile.model)}}, context);
    tile.item = qobject_cast<QQuickItem *>(made);
    if (!tile.item) {
        if (m_delegate->isError())
            qCWarning(lcLibrary) << "a grid tile could not be made:" << m_delegate->errorString();
        delete made;
        delete tile.model;
        return {};
    }
    // The grid deletes its tiles itself, so the QML engine's garbage collector must not claim
    // them.
    QQmlEngine::setObjectOwnership(tile.item, QQmlEngine::CppOwnership);
    tile.item->setParentItem(this);
    return tile;
}

// The item stays visible until trimPool(), so one reused in the same pass is not hidden and shown
// again. The caller removes the tile from its old container and calls trimPool() afterwards.
void MasonryGrid::release(Tile tile)
{
    tile.gliding = false;
    m_pool.append(tile);
}

void MasonryGrid::trimPool()
{
    // Drops the longest-pooled tiles from the front, while takeTile() reuses from the back: with 9
    // pooled, 3 are deleted.
    while (m_pool.size() > poolLimit) {
        const Tile tile = m_pool.takeFirst();
        tile.item->setParentItem(nullptr);
        delete tile.item;
        delete tile.model;
    }
    for (const Tile &t : std::as_const(m_pool))
        t.item->setVisible(false);
}

void MasonryGrid::clearTiles()
{
    // Stopped first, since a further step would touch the items deleted below.
    m_move.stop();
    for (const Tile &t : std::as_const(m_leaving)) {
        delete t.item;
        delete t.model;
    }
    m_leaving.clear();
    for (const Tile &t : std::as_const(m_live)) {
        delete t.item;
        delete t.model;
    }
    for (const Tile &t : std::as_const(m_pool)) {
        delete t.item;
        delete t.model;
    }
    const bool had = !m_live.isEmpty() || !m_pool.isEmpty();
    m_live.clear();
    m_pool.clear();
    if (had)
        Q_EMIT tilesChanged();
}

// Works from the last computed layout; after a change of saves or width, relayout() has to come
// first.
void MasonryGrid::updateTiles()
{
    placeTiles(false);
}

void MasonryGrid::placeTiles(bool glide)
{
    if (!m_model || !m_delegate || !isComponentComplete())
        return;
    const QRectF keep = band(m_margin);
    const QList<Save> &saves = m_model->saves();
    const qsizetype n = std::min(saves.size(), m_layout.rects.size());

    // Which saves keep or need a tile, and where.
    QHash<QString, qsizetype> wanted;
    for (qsizetype i = 0; i < n; ++i) {
        // Keyed by id, so if an id occurred twice the later place would win.
        if (m_layout.rects[i].intersects(keep))
            wanted.insert(saves[i].id, i);
    }
    // Tiles whose save left the band (or the list) go back to the pool first,
    // so that the saves coming in take them over (scrolling a screen reuses
    // the screen's tiles); in a move, those whose save is gone fade out instead.
    QSet<QString> present;
    // Tells a save that is gone, whose tile fades, from one merely outside the band, whose tile
    // goes to the pool. Without a glide both are pooled, so the set is not built.
    if (glide) {
        present.reserve(saves.size());
        for (const Save &s : saves)
            present.insert(s.id);
    }
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (!wanted.contains(it.key())) {
            if (glide && !present.contains(it.key())) {
                it->gliding = false;
                m_leaving.append(it.value());
            } else {
                release(it.value());
            }
            it = m_live.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const qsizetype i = it.value();
        const Save &save = saves[i];
        const int column = m_layout.column[i];
        const QRectF &r = m_layout.rects[i];
        auto live = m_live.find(save.id);
        const bool made = live == m_live.end();
        if (made) {
            Tile tile = takeTile();
            if (!tile.item)
                break;
            live = m_live.insert(save.id, tile);
        }
        // Taken after the insertion, which can rehash m_live and invalidate earlier references.
        Tile &tile = live.value();
        if (made) {
            tile.gliding = false;
        } else if (glide) {
            // Only a tile that stays in its column glides; one that lands in
            // another comes in there afresh.
            tile.to = r.topLeft();
            // The tile's model still holds the old column here; show() below overwrites it, so
            // this comparison has to come first.
            tile.gliding = tile.model->column() == column && tile.from != tile.to;
        } else if (tile.gliding) {
            tile.to = r.topLeft(); // the move goes on, to the new place
        }
        const bool risen = m_model->hasRisen(save.id, column);
        // This runs on each scroll step, so tiles whose save and place are unchanged are not
        // filled again.
        if (made || tile.model->save() != save || tile.model->column() != column || tile.model->row() != m_layout.row[i]
            || tile.model->width() != m_layout.metrics.columnWidth)
            tile.model->show(save, m_model->addedBy(save), column, m_layout.row[i], m_layout.metrics.columnWidth,
                             risen);
        // While a tile glides its position belongs to stepMove(); its size takes effect at once.
        if (!tile.gliding)
            tile.item->setPosition(r.topLeft());
        tile.item->setSize(r.size());
        tile.item->setVisible(true);
    }
    // The tab chain follows the children: keep the tiles in the saves' order.
    QList<qsizetype> order(wanted.cbegin(), wanted.cend());
    // The hash yields the indices in no set order, so they are sorted before the tiles are stacked
    // one after another.
    std::sort(order.begin(), order.end());
    QQuickItem *previous = nullptr;
    for (const qsizetype i : std::as_const(order)) {
        QQuickItem *item = tileItem(saves[i].id);
        if (!item)
            continue;
        if (previous)
            item->stackAfter(previous);
        previous = item;
    }
    // Trimmed only now, after the incoming saves have taken what they need from the pool.
    trimPool();
    Q_EMIT tilesChanged();
}

#include "moc_MasonryGrid.cpp"
