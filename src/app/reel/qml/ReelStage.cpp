#include "app/reel/qml/ReelStage.h"

#include "app/reel/FrameTiles.h"
#include "app/reel/ReelPainter.h"
#include "app/reel/ReelTime.h"
#include "design/Appearance.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The stage's picture as a grid of tiles, one texture each: a frame gives
// new textures to the tiles whose pixels it changed, so only those are drawn
// again on the screen. Clear tiles have no node.
class StageNode : public QSGNode
{
public:
    struct TileNode
    {
        QSGImageNode *node = nullptr; // a child of this node
        std::unique_ptr<QSGTexture> texture;
    };

    ~StageNode() override
    {
        // The tiles' nodes go before the textures they show.
        for (TileNode &t : nodes)
            delete t.node;
    }

    // Brings the tiles' nodes to the frame the tiles took, `dpr` pixels to the point.
    void show(QQuickWindow *window, const std::vector<int> &changed, double dpr)
    {
        const std::vector<FrameTiles::Tile> &all = tiles.tiles();
        if (nodes.size() != all.size() || dpr != m_dpr) {
            for (TileNode &t : nodes)
                delete t.node;
            nodes = std::vector<TileNode>(all.size());
            m_dpr = dpr;
            for (size_t i = 0; i < all.size(); ++i)
                update(window, int(i));
            return;
        }
        for (int i : changed)
            update(window, i);
    }

    FrameTiles tiles;
    std::vector<TileNode> nodes;

private:
    void update(QQuickWindow *window, int i)
    {
        const FrameTiles::Tile &tile = tiles.tiles()[size_t(i)];
        TileNode &t = nodes[size_t(i)];
        if (tile.cover == FrameTiles::Cover::clear) {
            delete t.node;
            t.node = nullptr;
            t.texture.reset();
            return;
        }
        // An opaque tile says so, so that nothing under it is drawn: its
        // pixels are those of the opaque format of the same layout.
        QImage pixels = tile.pixels;
        if (tile.cover == FrameTiles::Cover::opaque)
            pixels.reinterpretAsFormat(pixels.format() == QImage::Format_RGBA8888_Premultiplied
                                           ? QImage::Format_RGBX8888
                                           : QImage::Format_RGB32);
        std::unique_ptr<QSGTexture> texture(window->createTextureFromImage(pixels));
        const bool made = !t.node;
        if (made) {
            t.node = window->createImageNode();
            // Each pixel lands on one of the screen's: no tile is resampled
            // at its edges against its neighbours.
            t.node->setFiltering(QSGTexture::Nearest);
            t.node->setRect(QRectF(tile.rect.x() / m_dpr, tile.rect.y() / m_dpr, tile.rect.width() / m_dpr,
                                   tile.rect.height() / m_dpr));
        }
        t.node->setTexture(texture.get());
        t.texture = std::move(texture);
        if (made)
            appendChildNode(t.node);
    }

    double m_dpr = 0;
};

} // namespace

ReelStage::ReelStage(QQuickItem *parent)
    : QQuickItem(parent)
    , m_painter(std::make_unique<ReelPainter>())
{
    setFlag(ItemHasContents);
    resize();
    connect(Appearance::instance(), &Appearance::darkChanged, this, [this] { update(); });
}

ReelStage::~ReelStage() = default;

void ReelStage::setTime(double t)
{
    if (t == m_time)
        return;
    m_time = t;
    update();
    Q_EMIT timeChanged();
}

void ReelStage::setStageScale(double s)
{
    if (s == m_scale)
        return;
    m_scale = s;
    resize();
    update();
    Q_EMIT stageScaleChanged();
}

double ReelStage::margin() const
{
    return ReelPainter::margin;
}

void ReelStage::resize()
{
    setImplicitWidth((Reel::windowWidth + 2 * ReelPainter::margin) * m_scale);
    setImplicitHeight((Reel::windowHeight + 2 * ReelPainter::margin) * m_scale);
}

QSGNode *ReelStage::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<StageNode *>(old);
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    if (pixels.isEmpty() || !window()) {
        delete node;
        return nullptr;
    }
    if (!node)
        node = new StageNode;
    if (m_frame.size() != pixels)
        m_frame = QImage(pixels, frameFormat);
    const QRect touched = m_painter->paintStageInto(m_frame, m_scale * dpr, m_time, Appearance::instance()->isDark());
    node->show(window(), node->tiles.take(m_frame, touched), dpr);
    return node;
}

#include "moc_ReelStage.cpp"
