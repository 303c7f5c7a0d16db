#include "design/qml/ZibItem.h"

#include "design/Appearance.h"
#include "design/LuPainter.h"
#include "design/qml/FrameClock.h"
#include "design/qml/OverflowCanvas.h"

#include <QPainter>

#include <cmath>

ZibItem::ZibItem(QQuickItem *parent)
    : QQuickItem(parent)
    , m_clock(new FrameClock(this, [this](double t) { return nextChange(t); }))
    , m_sparks(new OverflowCanvas(
          this, [this](QPainter *p) { LuPainter::drawZibSparks(*p, m_settings.size, m_clock->time()); }))
    , m_canvas(new OverflowCanvas(this, [this](QPainter *p) { paintZib(p); }))
{
    setImplicitWidth(m_settings.size);
    setImplicitHeight(m_settings.size);
    m_sparks->setMargin(m_settings.size + 60);
    m_sparks->setVisible(false);
    m_canvas->setMargin(bodyMargin(Zib::Pose{}));
    connect(m_clock, &FrameClock::timeChanged, this, [this] {
        // The bob moves the drawing; only a still pose that changed is
        // painted again, and the sparks while they show.
        follow(pose());
        Q_EMIT timeChanged();
    });
    connect(m_clock, &FrameClock::runningChanged, this, &ZibItem::runningChanged);
    connect(Appearance::instance(), &Appearance::reduceMotionChanged, this, &ZibItem::settingsUpdated);
}

ZibItem::~ZibItem()
{
    // Leaving the window while the base item is destroyed must not reach back
    // into this (already destroyed) part through the clock.
    delete m_clock;
}

void ZibItem::setSize(double size)
{
    if (size == m_settings.size || size < 0)
        return;
    m_settings.size = size;
    setImplicitWidth(size);
    setImplicitHeight(size);
    // Room for the sparks (and the body's as its pose needs, below).
    m_sparks->setMargin(size + 60);
    settingsUpdated();
}

void ZibItem::setMood(Mood mood)
{
    const Zib::Mood m = mood == Awake ? Zib::Mood::awake : Zib::Mood::asleep;
    if (m == m_settings.mood)
        return;
    m_settings.mood = m;
    settingsUpdated();
}

void ZibItem::setFlip(int flip)
{
    if (flip == m_flip)
        return;
    m_flip = flip;
    if (isComponentComplete()) {
        m_clock->poke(); // the clock sleeps while nothing moves: bring it to now
        m_flipAt = m_clock->time();
    }
    settingsUpdated();
    Q_EMIT flipChanged();
}

void ZibItem::setGaze(QPointF gaze)
{
    if (gaze == m_settings.gaze)
        return;
    m_settings.gaze = gaze;
    settingsUpdated();
}

bool ZibItem::running() const
{
    return m_clock->running();
}
void ZibItem::setRunning(bool running)
{
    m_clock->setRunning(running);
}
double ZibItem::time() const
{
    return m_clock->time();
}
void ZibItem::setTime(double t)
{
    m_clock->setTime(t);
}

void ZibItem::change(bool &field, bool value)
{
    if (field == value)
        return;
    field = value;
    settingsUpdated();
}

void ZibItem::settingsUpdated()
{
    m_clock->poke();
    m_painted.reset();
    follow(pose());
    m_canvas->update();
    m_sparks->update();
    Q_EMIT settingsChanged();
}

void ZibItem::componentComplete()
{
    QQuickItem::componentComplete();
    m_moodAtStart = m_settings.mood;
    m_clock->poke();
}

std::optional<double> ZibItem::flipTime(double t) const
{
    if (!m_flipAt)
        return std::nullopt;
    return t - *m_flipAt;
}

Zib::Pose ZibItem::pose() const
{
    const double t = m_clock->time();
    return Zib::pose(m_settings, m_moodAtStart, t, flipTime(t), Appearance::instance()->reduceMotion());
}

double ZibItem::nextChange(double t) const
{
    return Zib::nextChange(m_settings, m_moodAtStart, t, flipTime(t), Appearance::instance()->reduceMotion());
}

double ZibItem::bodyMargin(const Zib::Pose &pose) const
{
    const double glow = m_settings.glow ? LuPainter::shadowReach(Lu::Shadow::glow.light) : 0;
    const bool flipping = m_flipAt && !(pose.flip == Zib::Flip{});
    const bool landing = pose.landY != 0 || pose.landScale != 1;
    // The jump (¾ of the size) and the turn; the landing's 40 points and
    // its scale; the bob's 4 points and a little for the smoothed edge.
    const double move = flipping ? m_settings.size + 8 : landing ? 48 : 8;
    return std::ceil(glow + move);
}

void ZibItem::follow(const Zib::Pose &now)
{
    m_canvas->setMargin(bodyMargin(now));
    m_canvas->setOffset(QPointF(0, now.bobY));
    if (!m_painted || !(*m_painted == still(now)))
        m_canvas->update();
    m_sparks->setVisible(now.sparks);
    if (now.sparks)
        m_sparks->update();
}

Zib::Pose ZibItem::still(Zib::Pose pose)
{
    pose.bobY = 0;
    pose.sparks = false;
    return pose;
}

void ZibItem::paintZib(QPainter *painter)
{
    m_painted = still(pose());
    LuPainter::drawZib(*painter, m_settings, *m_painted, m_clock->time());
}

#include "moc_ZibItem.cpp"
