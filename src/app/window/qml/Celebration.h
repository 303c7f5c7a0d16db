#pragma once
// One celebration on screen, as its view draws it: the state its sequence has
// reached, the curve of the latest change, and where everything sits in the
// overlay. The burst list makes one for each burst; the view starts it when
// it first comes on screen.

#include "app/window/Celebrations.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Celebration : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The burst list makes the celebrations.")
    Q_PROPERTY(bool milestone READ milestone CONSTANT)
    Q_PROPERTY(int weeks READ weeks CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString line READ line CONSTANT)
    Q_PROPERTY(int lit READ lit CONSTANT)
    Q_PROPERTY(int squaresCount READ squaresCount CONSTANT)
    Q_PROPERTY(double mascotSize READ mascotSize CONSTANT)

    // Set by the view: the overlay's size and the save's point in it.
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY layoutChanged)
    Q_PROPERTY(QPointF point READ point WRITE setPoint NOTIFY layoutChanged)

    Q_PROPERTY(bool started READ started NOTIFY stateChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY stateChanged)
    Q_PROPERTY(bool entered READ entered NOTIFY stateChanged)
    Q_PROPERTY(bool card READ card NOTIFY stateChanged)
    Q_PROPERTY(bool leaving READ leaving NOTIFY stateChanged)
    Q_PROPERTY(int flip READ flip NOTIFY stateChanged)
    Q_PROPERTY(int squares READ squares NOTIFY stateChanged)

    // The curve of the mascot's and the card's latest change:
    // { duration: ms, curve: [x1, y1, x2, y2, 1, 1] }.
    Q_PROPERTY(QVariantMap mascotMotion READ mascotMotion NOTIFY motionChanged)
    Q_PROPERTY(QVariantMap cardMotion READ cardMotion NOTIFY motionChanged)
    Q_PROPERTY(QVariantMap squareMotion READ squareMotion CONSTANT)

    // The confetti: where it bursts from, how many pieces, how hard.
    Q_PROPERTY(QPointF origin READ origin NOTIFY layoutChanged)
    Q_PROPERTY(int confettiCount READ confettiCount CONSTANT)
    Q_PROPERTY(double confettiPower READ confettiPower CONSTANT)
    // Where the mascot's centre and the card's top sit at rest (laid out by
    // the size), and how far the state moves them down from there (animated).
    Q_PROPERTY(QPointF mascotCentre READ mascotCentre NOTIFY layoutChanged)
    Q_PROPERTY(double mascotOffset READ mascotOffset NOTIFY layoutChanged)
    Q_PROPERTY(double mascotOpacity READ mascotOpacity NOTIFY layoutChanged)
    Q_PROPERTY(double mascotScale READ mascotScale NOTIFY layoutChanged)
    Q_PROPERTY(double cardTop READ cardTop NOTIFY layoutChanged)
    Q_PROPERTY(double cardOffset READ cardOffset NOTIFY layoutChanged)
    Q_PROPERTY(double cardOpacity READ cardOpacity NOTIFY layoutChanged)
    Q_PROPERTY(double cardScale READ cardScale NOTIFY layoutChanged)
    Q_PROPERTY(double cardMaxWidth READ cardMaxWidth CONSTANT)
    // The size of each of the six squares (full once popped).
    Q_PROPERTY(QVariantList squareScales READ squareScales NOTIFY layoutChanged)

public:
    // A save celebration (no milestone) or a milestone celebration of `weeks`.
    Celebration(ContinuousClock &clock, std::optional<int> weeks, QObject *parent = nullptr);
    ~Celebration() override;

    bool milestone() const { return m_weeks.has_value(); }
    int weeks() const { return m_weeks.value_or(0); }
    QString title() const;
    QString line() const;
    int lit() const;
    int squaresCount() const { return int(Celebrations::squaresCount); }
    double mascotSize() const;

    QSizeF size() const { return m_size; }
    void setSize(QSizeF size);
    QPointF point() const { return m_point; }
    void setPoint(QPointF point);

    bool started() const { return m_run != nullptr; }
    bool reduceMotion() const { return m_reduceMotion; }
    const Celebrations::State &state() const { return m_state; }
    bool entered() const { return m_state.entered; }
    bool card() const { return m_state.card; }
    bool leaving() const { return m_state.leaving; }
    int flip() const { return m_state.flip; }
    int squares() const { return m_state.squares; }

    QVariantMap mascotMotion() const { return m_mascotMotion; }
    QVariantMap cardMotion() const { return m_cardMotion; }
    QVariantMap squareMotion() const;

    QPointF origin() const;
    int confettiCount() const;
    double confettiPower() const;
    QPointF mascotCentre() const;
    double mascotOffset() const;
    double mascotOpacity() const;
    double mascotScale() const;
    double cardTop() const;
    double cardOffset() const;
    double cardOpacity() const;
    double cardScale() const;
    double cardMaxWidth() const { return 360; }
    // Square `index`: lit, and its size.
    Q_INVOKABLE bool squareLit(int index) const { return index < lit(); }
    QVariantList squareScales() const;

    // The view came on screen: plays the sequence once, with or without motion.
    Q_INVOKABLE void start(bool reduceMotion);
    // Applies what is left of the sequence at once.
    Q_INVOKABLE void cutShort();

    // { duration, curve } of a change along `motion`.
    static QVariantMap motionValue(const Celebrations::Motion &motion);

Q_SIGNALS:
    void stateChanged();
    void motionChanged();
    void layoutChanged();

private:
    void step(const Celebrations::Step &step);

    ContinuousClock &m_clock;
    std::optional<int> m_weeks;
    QSizeF m_size;
    QPointF m_point;
    bool m_reduceMotion = false;
    Celebrations::State m_state;
    QVariantMap m_mascotMotion;
    QVariantMap m_cardMotion;
    std::unique_ptr<Celebrations::Run> m_run;
};
