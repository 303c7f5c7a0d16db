/*
 * Draws a disc that swells and fades in a loop by moving scene graph nodes instead of repainting
 * the item. updatePaintNode makes or refreshes a HaloNode, which keeps the disc as a texture;
 * moveTo takes the pose for a time from poseAt and applies it as a matrix and an opacity. The
 * item's clock asks the window for frames, while a change of colour or motion brings
 * updatePaintNode round again.
 */
#include "ui/qml/PulseHalo.h"

#include "design/qml/FrameClock.h"
#include "design/qml/MovingNode.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>

#include <cmath>
#include <memory>

namespace {

class HaloNode : public MovingNode
{
public:
    explicit HaloNode(QQuickWindow *window)
        : m_fade(new QSGOpacityNode)
        , m_disc(window->createImageNode())
    {
        m_disc->setFiltering(QSGTexture::Linear);
        m_fade->appendChildNode(m_disc);
        appendChildNode(m_fade);
    }
    ~HaloNode() override
    {
        // The disc's node goes before the texture it shows.
        delete m_fade;
    }

    // The disc of `colour` over `rect`, drawn `pixels` across (its size when grown).
    void show(QQuickWindow *window, const QRectF &rect, const QColor &colour, int pixels)
    {
        // The disc is rasterised again only for a new colour or pixel size; a new rectangle alone
        // reuses the texture.
        if (!m_texture || colour != m_colour || pixels != m_pixels) {
            QImage disc(QSize(pixels, pixels), QImage::Format_ARGB32_Premultiplied);
            disc.fill(Qt::transparent);
            {
                // The inner scope ends the painter before the image is turned into a texture.
                QPainter p(&disc);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                p.drawEllipse(QRectF(0, 0, pixels, pixels));
            }
            std::unique_ptr<QSGTexture> texture(window->createTextureFromImage(disc));
            // The node gets the new texture before the move below frees the old one, so it does
            // not point at a deleted texture in between.
            m_disc->setTexture(texture.get());
            m_texture = std::move(texture);
            m_colour = colour;
            m_pixels = pixels;
        }
        m_rect = rect;
        m_disc->setRect(rect);
    }

    void rest()
    {
        // Clears the last pose, or the halo would stay at the size and opacity it had when motion
        // stopped.
        setMatrix(QMatrix4x4());
        m_fade->setOpacity(1);
    }

protected:
    void moveTo(double t) override
    {
        const PulseHalo::Pose pose = PulseHalo::poseAt(t);
        const QPointF c = m_rect.center();
        QMatrix4x4 m;
        // Scales about the centre. The matrix applies the last step first: the centre goes to the
        // origin, the disc is scaled, then moved back.
        m.translate(float(c.x()), float(c.y()));
        m.scale(float(pose.scale), float(pose.scale));
        m.translate(float(-c.x()), float(-c.y()));
        setMatrix(m);
        m_fade->setOpacity(pose.opacity);
    }

private:
    QSGOpacityNode *m_fade;
    QSGImageNode *m_disc;
    std::unique_ptr<QSGTexture> m_texture;
    QColor m_colour;
    int m_pixels = 0;
    QRectF m_rect;
};

} // namespace

PulseHalo::Pose PulseHalo::poseAt(double t)
{
    // Negative times count as 0. At t = 2.1 the remainder is 0.7, so phase is 0.5 and eased 0.75,
    // which gives scale 2.05 and opacity 0.25.
    const double phase = std::fmod(std::max(t, 0.0), period) / period;
    // Ease-out (quadratic) from the dot's size and full opacity.
    const double eased = 1 - (1 - phase) * (1 - phase);
    return {1 + (grown - 1) * eased, 1 - eased};
}

PulseHalo::PulseHalo(QQuickItem *parent)
    : QQuickItem(parent)
    , m_clock(new FrameClock(this, [this](double t) { return m_moving ? t : qInf(); }))
{
    setFlag(ItemHasContents);
    // A frame for every tick: the node moves the halo itself.
    connect(m_clock, &FrameClock::timeChanged, this, [this] {
        if (window())
            window()->update();
    });
}

PulseHalo::~PulseHalo()
{
    // Leaving the window while the base item is destroyed must not reach back
    // into this (already destroyed) part through the clock.
    delete m_clock;
}

void PulseHalo::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void PulseHalo::setMoving(bool moving)
{
    if (moving == m_moving)
        return;
    m_moving = moving;
    m_clock->poke();
    update();
    Q_EMIT movingChanged();
}

QSGNode *PulseHalo::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<HaloNode *>(old);
    // When null is returned the old node is this method's to delete.
    if (width() <= 0 || height() <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node)
        node = new HaloNode(window());
    const double dpr = window()->effectiveDevicePixelRatio();
    // Sized for the grown disc so that scaling up does not blur it: a 10 point item at pixel ratio
    // 2 gets 48 pixels.
    node->show(window(), boundingRect(), m_color, int(std::ceil(std::max(width(), height()) * grown * dpr)));
    node->setMoving(m_moving);
    if (!m_moving)
        node->rest();
    return node;
}

#include "moc_PulseHalo.cpp"
