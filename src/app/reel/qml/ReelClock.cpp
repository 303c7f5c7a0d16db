#include "app/reel/qml/ReelClock.h"

#include "design/qml/AnimationTicks.h"

#include <QQuickWindow>

#include <chrono>
#include <cmath>

namespace {
constexpr int frameInterval = 16; // ms: a tick of Qt's animations, at most 60 frames a second
}

ReelClock::ReelClock(QQuickItem *parent)
    : QQuickItem(parent)
    , m_source(
          [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); })
{
    m_origin = m_source();
    m_caption = Reel::captionAt(0);
    m_frames = std::make_unique<AnimationTicks>([this] { refresh(); });
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReelClock::refresh);
    connect(this, &QQuickItem::visibleChanged, this, &ReelClock::refresh);
    refresh();
}

void ReelClock::setSource(Source source)
{
    m_source = std::move(source);
    m_origin = m_source();
    m_stepChapter = -1;
    refresh();
}

void ReelClock::setReduceMotion(bool reduce)
{
    if (reduce == m_reduceMotion)
        return;
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged();
    refresh();
}

void ReelClock::setFixedTime(const QVariant &t)
{
    if (t == m_fixedTime)
        return;
    m_fixedTime = t;
    Q_EMIT fixedTimeChanged();
    refresh();
}

QString ReelClock::mode() const
{
    switch (m_mode) {
    case Mode::still: return QStringLiteral("still");
    case Mode::stepped: return QStringLiteral("stepped");
    case Mode::running: break;
    }
    return QStringLiteral("running");
}

QList<qreal> ReelClock::shown() const
{
    return {m_caption.shown.begin(), m_caption.shown.end()};
}

QList<qreal> ReelClock::fill() const
{
    return {m_caption.fill.begin(), m_caption.fill.end()};
}

QString ReelClock::captionText() const
{
    for (int i = 0; i < Reel::chapterCount; ++i) {
        if (m_caption.shown[size_t(i)] >= 0.5) {
            const Reel::Chapter &c = Reel::chapters()[size_t(i)];
            return c.title + QStringLiteral(". ") + c.line;
        }
    }
    return {};
}

QStringList ReelClock::titles() const
{
    QStringList list;
    for (const Reel::Chapter &c : Reel::chapters())
        list << c.title;
    return list;
}

QStringList ReelClock::lines() const
{
    QStringList list;
    for (const Reel::Chapter &c : Reel::chapters())
        list << c.line;
    return list;
}

void ReelClock::jump(int index)
{
    if (index < 0 || index >= Reel::chapterCount)
        return;
    m_origin = m_source() - Reel::chapterLength * index;
    refresh();
}

double ReelClock::stageScale(double width, double height) const
{
    return Reel::stageScale(width, height);
}

void ReelClock::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        watchWindow();
        refresh();
    }
}

void ReelClock::watchWindow()
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window();
    if (m_window) {
        connect(m_window, &QWindow::visibleChanged, this, &ReelClock::refresh);
        connect(m_window, &QWindow::visibilityChanged, this, &ReelClock::refresh);
        connect(m_window, &QWindow::activeChanged, this, &ReelClock::refresh);
    }
}

ReelClock::Mode ReelClock::currentMode() const
{
    if (m_fixedTime.isValid() && !m_fixedTime.isNull())
        return Mode::still;
    return m_reduceMotion ? Mode::stepped : Mode::running;
}

bool ReelClock::mayTick() const
{
    const QWindow *w = window();
    return w && w->isVisible() && w->visibility() != QWindow::Minimized && w->isActive() && isVisible();
}

void ReelClock::setFrame(double time, double previous, double fade)
{
    if (time != m_time || previous != m_previousTime || fade != m_fade) {
        m_time = time;
        m_previousTime = previous;
        m_fade = fade;
        Q_EMIT frameChanged();
    }
    const Reel::Caption caption = Reel::captionAt(time);
    if (!(caption == m_caption)) {
        m_caption = caption;
        Q_EMIT captionChanged();
    }
}

bool ReelClock::ticking() const
{
    return m_timer.isActive() || m_frames->state() == QAbstractAnimation::Running;
}

int ReelClock::wakeIn() const
{
    if (m_frames->state() == QAbstractAnimation::Running)
        return frameInterval;
    return m_timer.isActive() ? m_timer.interval() : -1;
}

void ReelClock::schedule(int ms)
{
    const bool was = ticking();
    if (ms == everyFrame) {
        m_timer.stop();
        if (m_frames->state() != QAbstractAnimation::Running)
            m_frames->start();
    } else {
        m_frames->stop();
        if (ms < 0)
            m_timer.stop();
        else
            m_timer.start(ms);
    }
    if (was != ticking())
        Q_EMIT tickingChanged();
}

void ReelClock::refresh()
{
    // Starting the ticks ticks once at once: that tick is this refresh.
    if (m_refreshing)
        return;
    m_refreshing = true;
    advance();
    m_refreshing = false;
}

void ReelClock::advance()
{
    const Mode mode = currentMode();
    if (mode != m_mode) {
        m_mode = mode;
        if (mode != Mode::stepped)
            m_stepChapter = -1;
        Q_EMIT modeChanged();
    }
    const double now = m_source();
    const double elapsed = now - m_origin;
    switch (mode) {
    case Mode::still:
        setFrame(Reel::stillTime(m_fixedTime.toDouble()), 0, 1);
        schedule(-1);
        return;
    case Mode::stepped: {
        const Reel::Step step = Reel::steppedAt(elapsed);
        double previous = m_previousTime;
        if (step.chapter != m_stepChapter) {
            // A new still frame: cross-fade from the one shown, if any.
            const bool fades = m_stepChapter >= 0;
            previous = m_time;
            m_stepChapter = step.chapter;
            m_fadeStart = fades ? now : now - Reel::crossFade;
        }
        const double fade = Reel::crossFadeAt(now - m_fadeStart);
        setFrame(step.time, previous, fade);
        if (!mayTick()) {
            schedule(-1);
            return;
        }
        if (fade < 1)
            schedule(everyFrame);
        else
            schedule(std::max(1, int(std::ceil((step.next - elapsed) * 1000))));
        return;
    }
    case Mode::running:
        setFrame(Reel::reelTime(elapsed), 0, 1);
        schedule(mayTick() ? everyFrame : -1);
        return;
    }
}

#include "moc_ReelClock.cpp"
