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

#include "app/library/Masonry.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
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
    int tilesAlive() const { return int(m_live.size() + m_pool.size()); }
    int tilesShown() const { return int(m_live.size()); }
    // The saves whose place intersects the visible part (no margin).
    Q_INVOKABLE int visibleCount() const;
    const Masonry::Layout &currentLayout() const { return m_layout; }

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

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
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
    };
    // The part of the grid to keep tiles for, in the grid's coordinates.
    QRectF band(double margin) const;
    Tile takeTile();
    void release(Tile tile);
    void clearTiles();
    void scheduleLayout();

    QPointer<MasonryModel> m_model;
    QPointer<QQmlComponent> m_delegate;
    QPointer<QQuickItem> m_viewport;
    QList<QMetaObject::Connection> m_viewportConnections;
    double m_margin = 0.25;
    Masonry::Layout m_layout;
    bool m_layoutDirty = true;
    QHash<QString, Tile> m_live; // by save id
    QList<Tile> m_pool;
};
