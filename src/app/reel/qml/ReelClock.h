#pragma once
// The reel's clock in a view: turns the time since the reel first showed into
// the reel time of the frame to draw, in one of three modes: a still frame at
// a given reel time, stepped still frames that cross-fade every 5 s under
// reduce motion, or running at up to 60 frames a second. It ticks only while
// its window is shown and active and the reel is visible; a pause keeps the
// origin, so the reel goes on from the wall-clock time afterwards. Its frames
// are the ticks of Qt's animations, so the reel and the screen's QML
// animations (the mascot beside the form) ask for one frame a tick between them.

#include "app/reel/ReelTime.h"

#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QAbstractAnimation;

class ReelClock : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(QVariant fixedTime READ fixedTime WRITE setFixedTime NOTIFY fixedTimeChanged)
    Q_PROPERTY(QString mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(double time READ time NOTIFY frameChanged)
    Q_PROPERTY(double previousTime READ previousTime NOTIFY frameChanged)
    Q_PROPERTY(double fade READ fade NOTIFY frameChanged)
    Q_PROPERTY(QList<qreal> shown READ shown NOTIFY captionChanged)
    Q_PROPERTY(QList<qreal> fill READ fill NOTIFY captionChanged)
    Q_PROPERTY(QString captionText READ captionText NOTIFY captionChanged)
    Q_PROPERTY(QStringList titles READ titles CONSTANT)
    Q_PROPERTY(QStringList lines READ lines CONSTANT)
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)
public:
    // Seconds on a monotonic clock; by default the steady clock.
    using Source = std::function<double()>;

    explicit ReelClock(QQuickItem *parent = nullptr);

    void setSource(Source source);

    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    QVariant fixedTime() const { return m_fixedTime; }
    void setFixedTime(const QVariant &t);

    QString mode() const;
    double time() const { return m_time; }
    double previousTime() const { return m_previousTime; }
    double fade() const { return m_fade; }
    QList<qreal> shown() const;
    QList<qreal> fill() const;
    // The text of the chapter that is being read (its caption at least half shown).
    QString captionText() const;
    QStringList titles() const;
    QStringList lines() const;
    bool ticking() const;

    // Starts chapter `index` now.
    Q_INVOKABLE void jump(int index);
    Q_INVOKABLE double stageScale(double width, double height) const;

    // Brings the frame up to the clock's time now and decides when to wake.
    void refresh();
    // How long until the next frame, in ms; -1 while the clock sleeps.
    int wakeIn() const;

Q_SIGNALS:
    void reduceMotionChanged();
    void fixedTimeChanged();
    void modeChanged();
    void frameChanged();
    void captionChanged();
    void tickingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    enum class Mode { still, stepped, running };
    Mode currentMode() const;
    bool mayTick() const;
    void watchWindow();
    void advance();
    void setFrame(double time, double previous, double fade);
    // Wakes every frame, after `ms`, or never (-1).
    void schedule(int ms);
    static constexpr int everyFrame = 0;

    Source m_source;
    QTimer m_timer; // the wait for the next stepped frame
    std::unique_ptr<QAbstractAnimation> m_frames; // the ticks while the reel moves
    bool m_refreshing = false;
    QPointer<QWindow> m_window;
    double m_origin = 0;
    bool m_reduceMotion = false;
    QVariant m_fixedTime;
    Mode m_mode = Mode::running;
    double m_time = 0;
    double m_previousTime = 0;
    double m_fade = 1;
    int m_stepChapter = -1; // the stepped chapter shown, -1 before the first
    double m_fadeStart = 0;
    Reel::Caption m_caption;
};
