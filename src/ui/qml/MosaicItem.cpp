/*
 * Paints the tiles of a mosaic and, for a shimmering ghost, a moving band over them. The setters
 * store a value, request a repaint and notify; those for `ghost` and `shimmer` also tell m_hold
 * whether the band is wanted. Ticks of the shared ShimmerClock repaint the item while the hold is
 * held, and paint() checks the same condition before it adds the band.
 */
#include "ui/qml/MosaicItem.h"

#include "design/Appearance.h"
#include "design/Mosaic.h"
#include "ui/qml/ShimmerClock.h"

#include <QPainter>
#include <QPainterPath>

MosaicItem::MosaicItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
    // Matches the defaults, as neither `ghost` nor `shimmer` is set yet.
    m_hold.setWanted(false);
    // paint() reads the dark setting afresh, so a repaint is enough to follow the change.
    connect(Appearance::instance(), &Appearance::darkChanged, this, [this] { update(); });
    connect(Appearance::instance(), &Appearance::reduceMotionChanged, this, [this] { update(); });
    connect(ShimmerClock::instance(), &ShimmerClock::phaseChanged, this, [this] {
        // Skips the repaint on each tick for marks that show no band.
        if (m_hold.held())
            update();
    });
}

void MosaicItem::setTones(const QStringList &tones)
{
    if (tones == m_tones)
        return;
    m_tones = tones;
    update();
    Q_EMIT tonesChanged();
}

void MosaicItem::setSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    setImplicitSize(size, size);
    update();
    Q_EMIT sizeChanged();
}

void MosaicItem::setGhost(bool ghost)
{
    if (ghost == m_ghost)
        return;
    m_ghost = ghost;
    // Both flags are needed, so either setter works out the condition again and their order does
    // not matter.
    m_hold.setWanted(m_ghost && m_shimmer);
    update();
    Q_EMIT ghostChanged();
}

void MosaicItem::setShimmer(bool shimmer)
{
    if (shimmer == m_shimmer)
        return;
    m_shimmer = shimmer;
    m_hold.setWanted(m_ghost && m_shimmer);
    update();
    Q_EMIT shimmerChanged();
}

void MosaicItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    // Passed on so that the hold can follow the item's own changes, such as of window or
    // visibility.
    m_hold.itemChange(change, data);
}

void MosaicItem::paint(QPainter *painter)
{
    const Appearance *look = Appearance::instance();
    const bool dark = look->isDark();
    // Mosaic::draw gives sage tiles for an empty list; it never indexes into it.
    Mosaic::draw(*painter, Mosaic::tonesFromNames(m_tones), m_size, m_ghost, dark);
    if (!m_hold.held() || m_size <= 0)
        return;
    // The band is clipped to the tiles within the rounded square, so it does not show in the gaps
    // or outside the corners.
    QPainterPath corner;
    corner.addRoundedRect(QRectF(0, 0, m_size, m_size), Mosaic::cornerRadius, Mosaic::cornerRadius);
    QPainterPath tiles;
    // Just the rectangles are used here, so no tones are passed.
    for (const Mosaic::Tile &tile : Mosaic::tiles({}, m_size))
        tiles.addRect(tile.rect);
    // The band at its place in the window, in step with every other placeholder.
    ShimmerClock::instance()->paintBand(*painter, corner.intersected(tiles), mapToScene(QPointF(0, 0)).x(), dark);
}

#include "moc_MosaicItem.cpp"
