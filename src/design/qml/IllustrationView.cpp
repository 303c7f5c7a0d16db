#include "design/qml/IllustrationView.h"

#include "design/Appearance.h"
#include "design/Illustration.h"
#include "design/LuPainter.h"
#include "design/qml/FrameClock.h"

#include <limits>

IllustrationView::IllustrationView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_clock(new FrameClock(this, [this](double t) { return nextChange(t); }))
    , m_frames(std::make_unique<LuPainter::IllustrationFrames>())
{
    setAntialiasing(true);
    setImplicitWidth(160);
    setImplicitHeight(120);
    connect(this, &QQuickItem::widthChanged, this, &IllustrationView::sizeFromWidth);
    connect(m_clock, &FrameClock::timeChanged, this, [this] {
        update();
        Q_EMIT timeChanged();
    });
    connect(m_clock, &FrameClock::runningChanged, this, &IllustrationView::runningChanged);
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
    QQuickPaintedItem::itemChange(change, data);
}

void IllustrationView::sizeFromWidth()
{
    const double w = m_illustration ? m_illustration->width : 160;
    const double h = m_illustration ? m_illustration->height : 120;
    setImplicitHeight(width() * h / w);
}

double IllustrationView::nextChange(double t) const
{
    // Every motion of a scene loops for ever; a scene without any stays as it is.
    if (m_illustration && m_motionStarted && !Appearance::instance()->reduceMotion() && m_illustration->moves())
        return t;
    return std::numeric_limits<double>::infinity();
}

void IllustrationView::paint(QPainter *painter)
{
    if (!m_illustration)
        return;
    const Appearance *appearance = Appearance::instance();
    m_frames->draw(*painter, *m_illustration, width(), appearance->isDark(), m_clock->time(),
                   appearance->reduceMotion(), m_motionStarted);
}

#include "moc_IllustrationView.cpp"
