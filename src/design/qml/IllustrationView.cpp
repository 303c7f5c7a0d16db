#include "design/qml/IllustrationView.h"

#include "design/Appearance.h"
#include "design/Illustration.h"
#include "design/LuPainter.h"
#include "design/qml/FrameClock.h"
#include "design/qml/MovingNode.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <QSGTransformNode>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// An image node with the texture it shows and the picture that texture was made from.
struct Shown
{
    QSGImageNode *node = nullptr;
    std::unique_ptr<QSGTexture> texture;
    qint64 picture = 0; // the picture's cache key

    void show(QQuickWindow *window, const QImage &image, const QRectF &rect)
    {
        if (!texture || image.cacheKey() != picture) {
            std::unique_ptr<QSGTexture> made(window->createTextureFromImage(image));
            node->setTexture(made.get());
            texture = std::move(made);
            picture = image.cacheKey();
        }
        if (node->rect() != rect)
            node->setRect(rect);
    }
};

// One part of the scene in the scene graph: its sparks (when its mascot
// shows them), then its picture, moved and faded.
struct PartNodes
{
    QSGTransformNode *sparksMove = nullptr;
    Shown sparks;
    QSGTransformNode *move = nullptr;
    QSGOpacityNode *fade = nullptr;
    Shown picture;
};

// The scene's nodes: a part's nodes are made as it first shows something
// and kept while the scene keeps its parts. While the scene moves, the node
// brings its parts to each frame itself, from pictures of its own.
class SceneNode : public MovingNode
{
public:
    // What the frames are of.
    struct Scene
    {
        const Illustration *illustration = nullptr;
        double width = 0;
        double dpr = 1;
        bool dark = false;
        bool reduceMotion = false;
        bool motionStarted = true;
    };

    explicit SceneNode(QQuickWindow *window)
        : m_window(window)
    { }
    ~SceneNode() override
    {
        // The image nodes go before the textures they show.
        while (QSGNode *child = firstChild())
            delete child;
    }

    // The scene, moving by itself or shown still at `t`.
    void show(const Scene &scene, bool moving, double t)
    {
        m_scene = scene;
        setMoving(moving);
        if (!moving)
            moveTo(t);
    }

protected:
    void moveTo(double t) override
    {
        if (!m_scene.illustration)
            return;
        showFrame(m_frames.frame(*m_scene.illustration, m_scene.width, m_scene.dpr, m_scene.dark, t,
                                 m_scene.reduceMotion, m_scene.motionStarted),
                  t);
    }

private:
    void showFrame(const std::vector<LuPainter::IllustrationFrames::Placed> &frame, double t)
    {
        QQuickWindow *window = m_window;
        const double dpr = m_scene.dpr;
        if (frame.size() != m_parts.size()) {
            while (QSGNode *child = firstChild())
                delete child;
            m_parts = std::vector<PartNodes>(frame.size());
        }
        for (size_t i = 0; i < frame.size(); ++i) {
            const LuPainter::IllustrationFrames::Placed &placed = frame[i];
            PartNodes &part = m_parts[i];
            if (!part.move) {
                part.sparksMove = new QSGTransformNode;
                part.move = new QSGTransformNode;
                part.fade = new QSGOpacityNode;
                part.move->appendChildNode(part.fade);
                appendChildNode(part.sparksMove);
                appendChildNode(part.move);
            }
            showSparks(window, part, placed, dpr, t);
            // Parts that stay where they are are left alone: a matrix set
            // anew, even the same, would have them drawn again.
            const QMatrix4x4 matrix(placed.transform);
            if (part.move->matrix() != matrix)
                part.move->setMatrix(matrix);
            part.fade->setOpacity(placed.opacity);
            if (!placed.picture) {
                delete part.picture.node;
                part.picture = {};
                continue;
            }
            if (!part.picture.node) {
                part.picture.node = window->createImageNode();
                part.picture.node->setFiltering(QSGTexture::Linear);
                part.picture.show(window, *placed.picture, placed.rect);
                part.fade->appendChildNode(part.picture.node);
                continue;
            }
            part.picture.show(window, *placed.picture, placed.rect);
        }
    }

private:
    // A mascot's sparks change with every frame: drawn into a small picture
    // of their own, in the space they are drawn in.
    static void showSparks(QQuickWindow *window, PartNodes &part, const LuPainter::IllustrationFrames::Placed &placed,
                           double dpr, double t)
    {
        QRectF bounds;
        if (placed.sparks) {
            for (const Zib::Spark &spark : Zib::sparks(placed.sparksSize, t)) {
                if (spark.scale > 0 && spark.opacity > 0)
                    bounds |= spark.rect.translated(0, spark.rise).adjusted(-1, -1, 1, 1);
            }
        }
        if (bounds.isEmpty()) {
            delete part.sparks.node;
            part.sparks = {};
            return;
        }
        const QRect box = bounds.toAlignedRect();
        QImage image(QSize(int(std::ceil(box.width() * dpr)), int(std::ceil(box.height() * dpr))),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.scale(dpr, dpr);
            p.translate(-box.topLeft());
            LuPainter::drawZibSparks(p, placed.sparksSize, t);
        }
        if (const QMatrix4x4 matrix(*placed.sparks); part.sparksMove->matrix() != matrix)
            part.sparksMove->setMatrix(matrix);
        const bool made = !part.sparks.node;
        if (made) {
            part.sparks.node = window->createImageNode();
            part.sparks.node->setFiltering(QSGTexture::Linear);
        }
        part.sparks.show(window, image, box);
        if (made)
            part.sparksMove->appendChildNode(part.sparks.node);
    }

    QQuickWindow *m_window;
    Scene m_scene;
    LuPainter::IllustrationFrames m_frames;
    std::vector<PartNodes> m_parts;
};

} // namespace

IllustrationView::IllustrationView(QQuickItem *parent)
    : QQuickItem(parent)
    , m_clock(new FrameClock(this, [this](double t) { return nextChange(t); }))
{
    setFlag(ItemHasContents);
    setImplicitWidth(160);
    setImplicitHeight(120);
    connect(this, &QQuickItem::widthChanged, this, &IllustrationView::sizeFromWidth);
    connect(m_clock, &FrameClock::timeChanged, this, [this] {
        // While it runs, the scene's node moves the parts itself: the window
        // only draws a frame. A time set by hand is a still to show.
        if (m_clock->running() && window())
            window()->update();
        else
            update();
        Q_EMIT timeChanged();
    });
    connect(m_clock, &FrameClock::runningChanged, this, [this] {
        update();
        Q_EMIT runningChanged();
    });
    Appearance *appearance = Appearance::instance();
    connect(appearance, &Appearance::darkChanged, this, [this] { update(); });
    connect(appearance, &Appearance::reduceMotionChanged, this, [this] {
        m_clock->poke();
        update();
    });
}

IllustrationView::~IllustrationView()
{
    // Leaving the window while the base item is destroyed must not reach back
    // into this (already destroyed) part through the clock.
    delete m_clock;
}

void IllustrationView::setScene(const QString &scene)
{
    if (scene == m_scene)
        return;
    m_scene = scene;
    m_illustration = Illustration::byName(scene);
    if (m_illustration)
        sizeFromWidth();
    m_clock->poke();
    update();
    Q_EMIT sceneChanged();
}

bool IllustrationView::running() const
{
    return m_clock->running();
}
void IllustrationView::setRunning(bool running)
{
    m_clock->setRunning(running);
}
double IllustrationView::time() const
{
    return m_clock->time();
}
void IllustrationView::setTime(double t)
{
    m_clock->setTime(t);
}

void IllustrationView::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemSceneChange && data.window) {
        // Motions start only for a view that comes on screen without reduce motion.
        m_motionStarted = !Appearance::instance()->reduceMotion();
    }
    QQuickItem::itemChange(change, data);
}

void IllustrationView::sizeFromWidth()
{
    const double w = m_illustration ? m_illustration->width : 160;
    const double h = m_illustration ? m_illustration->height : 120;
    setImplicitHeight(width() * h / w);
    update();
}

double IllustrationView::nextChange(double t) const
{
    // Every motion of a scene loops for ever; a scene without any stays as it is.
    if (m_illustration && m_motionStarted && !Appearance::instance()->reduceMotion() && m_illustration->moves())
        return t;
    return std::numeric_limits<double>::infinity();
}

QSGNode *IllustrationView::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<SceneNode *>(old);
    if (!m_illustration || width() <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node)
        node = new SceneNode(window());
    const Appearance *appearance = Appearance::instance();
    const SceneNode::Scene scene{m_illustration,
                                 width(),
                                 window()->effectiveDevicePixelRatio(),
                                 appearance->isDark(),
                                 appearance->reduceMotion(),
                                 m_motionStarted};
    node->show(scene, m_clock->running() && std::isfinite(nextChange(m_clock->time())), m_clock->time());
    return node;
}

#include "moc_IllustrationView.cpp"
