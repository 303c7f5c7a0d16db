#pragma once
// The mascot in QML:
//
//   Zib { size: 64; mood: Zib.Awake; bob: true; land: true; sparks: false
//         glow: false; flip: taps; gaze: Qt.point(-0.8, -0.6) }
//
// It occupies exactly size × size (hidden from accessibility) while landing,
// bobbing, sparks, glow and the flip draw beyond it. Each change of `flip`
// plays the flip once; `land` plays the landing when it first comes on screen.

#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "design/Zib.h"

class FrameClock;
class OverflowCanvas;

class ZibItem : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Zib)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY settingsChanged)
    Q_PROPERTY(Mood mood READ mood WRITE setMood NOTIFY settingsChanged)
    Q_PROPERTY(bool bob READ bob WRITE setBob NOTIFY settingsChanged)
    Q_PROPERTY(bool land READ land WRITE setLand NOTIFY settingsChanged)
    Q_PROPERTY(bool sparks READ sparks WRITE setSparks NOTIFY settingsChanged)
    Q_PROPERTY(bool glow READ glow WRITE setGlow NOTIFY settingsChanged)
    Q_PROPERTY(int flip READ flip WRITE setFlip NOTIFY flipChanged)
    Q_PROPERTY(QPointF gaze READ gaze WRITE setGaze NOTIFY settingsChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
public:
    enum Mood { Awake, Asleep };
    Q_ENUM(Mood)

    explicit ZibItem(QQuickItem *parent = nullptr);
    ~ZibItem() override;

    double size() const { return m_settings.size; }
    void setSize(double size);
    Mood mood() const { return m_settings.mood == Zib::Mood::awake ? Awake : Asleep; }
    void setMood(Mood mood);
    bool bob() const { return m_settings.bob; }
    void setBob(bool on) { change(m_settings.bob, on); }
    bool land() const { return m_settings.land; }
    void setLand(bool on) { change(m_settings.land, on); }
    bool sparks() const { return m_settings.sparks; }
    void setSparks(bool on) { change(m_settings.sparks, on); }
    bool glow() const { return m_settings.glow; }
    void setGlow(bool on) { change(m_settings.glow, on); }
    int flip() const { return m_flip; }
    void setFlip(int flip);
    QPointF gaze() const { return m_settings.gaze; }
    void setGaze(QPointF gaze);
    bool running() const;
    void setRunning(bool running);
    double time() const;
    void setTime(double t);

    // The pose drawn now (tests read it).
    Zib::Pose pose() const;

Q_SIGNALS:
    void settingsChanged();
    void flipChanged();
    void runningChanged();
    void timeChanged();

protected:
    void componentComplete() override;

private:
    void change(bool &field, bool value);
    void settingsUpdated();
    double nextChange(double t) const;
    std::optional<double> flipTime(double t) const;
    void paintZib(QPainter *painter);
    // What the body canvas draws of a pose: all but the bobbing, which moves
    // the drawing as it is, and the sparks, which have a canvas of their own.
    static Zib::Pose still(Zib::Pose pose);
    // How far the body's drawing reaches beyond its square in a pose: far
    // while it jumps or lands, little more than its glow otherwise, so that
    // a resting mascot's canvas (and what a bob redraws) stays small.
    double bodyMargin(const Zib::Pose &pose) const;
    void follow(const Zib::Pose &now);

    Zib::Settings m_settings;
    Zib::Mood m_moodAtStart = Zib::Mood::awake;
    int m_flip = 0;
    std::optional<double> m_flipAt;
    std::optional<Zib::Pose> m_painted; // the still pose last drawn
    FrameClock *m_clock;
    // Under the mascot, its sparks, drawn anew on every frame they move.
    OverflowCanvas *m_sparks;
    OverflowCanvas *m_canvas;
};
