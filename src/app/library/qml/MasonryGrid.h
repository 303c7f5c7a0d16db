#pragma once

// The masonry grid as an item: lays its model's saves out in columns (the
// arithmetic of Masonry) and keeps a tile, made from `delegate`, only for the
// saves whose place lies within the visible part of `viewport` plus a margin
// above and below. Tiles that leave that band are kept hidden in a small pool
// and handed the next save that enters it, so the number of tiles follows the
// window, not the library. Its implicit height is the whole grid's.
//
// The delegate gets `tile` (a SaveTileModel) when it is made; the grid sets
// each tile's position and size.
//
// When saves come, go or change order, tiles that stay in their column glide
// to their new places over 0.3 seconds (timing curve 0.2, 0.8, 0.2, 1) and
// tiles of saves that are gone fade out over the same time; a tile that lands
// in another column comes in there afresh. Nothing moves with reduce motion,
// while the grid is not shown, or for a change that leaves the saves and
// their order as they were (a new width, a save's contents).
//
// The keyboard goes through the tiles in the order of the saves (the tiles
// are kept in that order among the grid's children). Focus that comes into
// the grid from outside lands on the first visible tile (the last, coming
// back from below), not on a tile kept beyond the visible part, and the
// viewport scrolls to show the tile that has the keyboard's focus.

#include "app/library/Masonry.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class MasonryModel;
class SaveTileModel;

class MasonryGrid : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MasonryModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QQmlComponent *delegate READ delegate WRITE setDelegate NOTIFY delegateChanged)
    // The scrolling item the grid sits in (whose own rectangle is what is visible).
    Q_PROPERTY(QQuickItem *viewport READ viewport WRITE setViewport NOTIFY viewportChanged)
    // How far beyond the visible part tiles are made, as a share of the visible height.
    Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY marginChanged)
    Q_PROPERTY(double columnWidth READ columnWidth NOTIFY layoutChanged)
    Q_PROPERTY(int columnCount READ columnCount NOTIFY layoutChanged)
    // Tiles alive (shown and pooled), and those shown.
    Q_PROPERTY(int tilesAlive READ tilesAlive NOTIFY tilesChanged)
    Q_PROPERTY(int tilesShown READ tilesShown NOTIFY tilesChanged)
    // Tiles are gliding to new places (or fading out).
    Q_PROPERTY(bool moving READ moving NOTIFY movingChanged)

public:
    explicit MasonryGrid(QQuickItem *parent = nullptr);
    ~MasonryGrid() override;

    MasonryModel *model() const { return m_model; }
    void setModel(MasonryModel *model);
    QQmlComponent *delegate() const { return m_delegate; }
    void setDelegate(QQmlComponent *delegate);
    QQuickItem *viewport() const { return m_viewport; }
    void setViewport(QQuickItem *viewport);
    double margin() const { return m_margin; }
    void setMargin(double margin);

    double columnWidth() const { return m_layout.metrics.columnWidth; }
    int columnCount() const { return m_layout.metrics.columnCount; }
    int tilesAlive() const { return int(m_live.size() + m_pool.size() + m_leaving.size()); }
    int tilesShown() const { return int(m_live.size()); }
    // The saves whose place intersects the visible part (no margin).
    Q_INVOKABLE int visibleCount() const;
    const Masonry::Layout &currentLayout() const { return m_layout; }
    // Where the tile of a save is drawn now, and where it is headed (the same
    // unless it is moving); null when the save has no tile.
    QQuickItem *tileItem(const QString &saveId) const;
    QPointF tileTarget(const QString &saveId) const;
    bool moving() const { return m_move.state() != QAbstractAnimation::Stopped; }
    // The move in progress (tests step it by hand).
    QVariantAnimation &moveAnimation() { return m_move; }
    static constexpr int moveDuration = 300; // ms

    // Lays the grid out again now (the benchmark times this).
    void relayout();
    // Makes, moves and pools tiles for the current view.
    void updateTiles();

Q_SIGNALS:
    void modelChanged();
    void delegateChanged();
    void viewportChanged();
    void marginChanged();
    void layoutChanged();
    void tilesChanged();
    void movingChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;
    void componentComplete() override;

private Q_SLOTS:
    // The visible part moved or changed size.
    void viewportMoved() { polish(); }

private:
    struct Tile
    {
        QQuickItem *item = nullptr;
        SaveTileModel *model = nullptr;
        // Set while the tile glides from `from` to `to`.
        bool gliding = false;
        QPointF from;
        QPointF to;
    };
    // The part of the grid to keep tiles for, in the grid's coordinates.
    QRectF band(double margin) const;
    Tile takeTile();
    // Puts a tile aside for reuse; trimPool() hides what is aside and keeps a few.
    void release(Tile tile);
    void trimPool();
    void clearTiles();
    void scheduleLayout();
    // The saves changed: whether their ids or order did decides if tiles glide.
    void savesChanged();
    void placeTiles(bool glide);
    // Whether a change may be animated now.
    bool mayAnimate() const;
    void stepMove(double progress);
    void endMove();
    void dropLeaving();
    // The window's focus moved: keeps it on visible tiles and in view.
    void focusMoved();
    // The first (or last) tile whose place is at least partly visible.
    QQuickItem *visibleEnd(bool first) const;
    // Scrolls the viewport so that `tile` shows whole.
    void reveal(const QQuickItem *tile);

    QPointer<MasonryModel> m_model;
    QPointer<QQmlComponent> m_delegate;
    QPointer<QQuickItem> m_viewport;
    QList<QMetaObject::Connection> m_viewportConnections;
    double m_margin = 0.25;
    Masonry::Layout m_layout;
    bool m_layoutDirty = true;
    QHash<QString, Tile> m_live; // by save id
    QList<Tile> m_pool;
    QList<Tile> m_leaving; // tiles of saves that are gone, fading out
    size_t m_idsKey = 0; // a digest of the saves' ids in order
    bool m_glideNext = false; // the next layout moves tiles
    QVariantAnimation m_move;
    QMetaObject::Connection m_focusConnection;
    bool m_focusInside = false; // a tile has the window's focus
};
