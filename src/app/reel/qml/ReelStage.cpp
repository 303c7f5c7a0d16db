#include "app/reel/qml/ReelStage.h"

#include "app/reel/ReelPainter.h"
#include "app/reel/ReelTime.h"
#include "design/Appearance.h"

#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSGTexture>

#include <cmath>

namespace {

// A texture node that owns the texture of the frame it shows.
class StageNode : public QSGSimpleTextureNode
{
public:
    std::unique_ptr<QSGTexture> frame;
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
    if (!node) {
        node = new StageNode;
        node->setFiltering(QSGTexture::Linear);
    }
    // The last frame's texture lets go of the pixels before they are drawn over.
    node->frame.reset();
    if (m_frame.size() != pixels)
        m_frame = QImage(pixels, frameFormat);
    m_painter->paintStageInto(m_frame, m_scale * dpr, m_time, Appearance::instance()->isDark());
    node->frame.reset(window()->createTextureFromImage(m_frame));
    node->setTexture(node->frame.get());
    // Its pixels land one to one on the screen's.
    node->setRect(QRectF(0, 0, pixels.width() / dpr, pixels.height() / dpr));
    return node;
}

#include "moc_ReelStage.cpp"
