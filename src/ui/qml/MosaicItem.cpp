#include "ui/qml/MosaicItem.h"

#include "design/Appearance.h"
#include "design/Mosaic.h"
#include "ui/qml/ShimmerClock.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

MosaicItem::MosaicItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
    connect(Appearance::instance(), &Appearance::darkChanged, this, [this] { update(); });
    connect(Appearance::instance(), &Appearance::reduceMotionChanged, this, [this] { update(); });
    connect(ShimmerClock::instance(), &ShimmerClock::phaseChanged, this, [this] {
        if (m_attached)
            update();
    });
}

MosaicItem::~MosaicItem()
{
    if (m_attached)
        ShimmerClock::instance()->detach();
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
    refresh();
    update();
    Q_EMIT ghostChanged();
}

void MosaicItem::setShimmer(bool shimmer)
{
    if (shimmer == m_shimmer)
        return;
    m_shimmer = shimmer;
    refresh();
    update();
    Q_EMIT shimmerChanged();
}

void MosaicItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        disconnect(m_windowVisible);
        m_window = data.window;
        if (m_window)
            m_windowVisible = connect(m_window, &QWindow::visibleChanged, this, &MosaicItem::refresh);
    }
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        refresh();
}

void MosaicItem::refresh()
{
    const bool attach = m_ghost && m_shimmer && isVisible() && m_window && m_window->isVisible();
    if (attach == m_attached)
        return;
    m_attached = attach;
    if (attach)
        ShimmerClock::instance()->attach();
    else
        ShimmerClock::instance()->detach();
}

void MosaicItem::paint(QPainter *painter)
{
    const Appearance *look = Appearance::instance();
    const bool dark = look->isDark();
    // Mosaic::draw gives sage tiles for an empty list; it never indexes into it.
    Mosaic::draw(*painter, Mosaic::tonesFromNames(m_tones), m_size, m_ghost, dark);
    if (!m_attached || m_size <= 0)
        return;
    QPainterPath corner;
    corner.addRoundedRect(QRectF(0, 0, m_size, m_size), Mosaic::cornerRadius, Mosaic::cornerRadius);
    QPainterPath tiles;
    for (const Mosaic::Tile &tile : Mosaic::tiles({}, m_size))
        tiles.addRect(tile.rect);
    // The band at its place in the window, in step with every other placeholder.
    ShimmerClock::instance()->paintBand(*painter, corner.intersected(tiles), mapToScene(QPointF(0, 0)).x(), dark);
}
