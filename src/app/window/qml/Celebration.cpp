/*
 * Turns the timed steps of one celebration into the values its view binds to. start() builds a run
 * on the clock; each step the run delivers goes through step(), which is where m_state changes,
 * and the signals sent after it make the view read the getters again. Positions, scales and
 * opacities are worked out on every read from that state, the overlay's size and the save's point,
 * with nothing cached. With weeks set the milestone figures apply, otherwise those of a plain
 * save.
 */
#include "app/window/qml/Celebration.h"

#include "app/core/Party.h"
#include "design/Lu.h"
#include "design/qml/LuTokens.h"
#include "ui/Confetti.h"

// Both curves start as springs, so the view has a usable curve before the first step; a first step
// along the same spring sends no motionChanged.
Celebration::Celebration(ContinuousClock &clock, std::optional<int> weeks, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_weeks(weeks)
    , m_mascotMotion(motionValue({Celebrations::Curve::springBouncy}))
    , m_cardMotion(motionValue({Celebrations::Curve::spring}))
{ }

Celebration::~Celebration() = default;

QString Celebration::title() const
{
    return milestone() ? Celebrations::milestoneTitle(weeks()) : QString();
}

QString Celebration::line() const
{
    return milestone() ? milestoneText(weeks()) : QString();
}

int Celebration::lit() const
{
    return Celebrations::litSquares(weeks());
}

double Celebration::mascotSize() const
{
    return milestone() ? Celebrations::milestoneMascotSize : Celebrations::saveMascotSize;
}

void Celebration::setSize(QSizeF size)
{
    if (size == m_size)
        return;
    m_size = size;
    Q_EMIT layoutChanged();
}

void Celebration::setPoint(QPointF point)
{
    if (point == m_point)
        return;
    m_point = point;
    Q_EMIT layoutChanged();
}

QVariantMap Celebration::squareMotion() const
{
    return motionValue({Celebrations::Curve::springBouncy});
}

QPointF Celebration::origin() const
{
    return milestone() ? Celebrations::milestoneOrigin(m_size) : m_point;
}

int Celebration::confettiCount() const
{
    return milestone() ? Confetti::milestoneBurst.count : Confetti::saveBurst.count;
}

double Celebration::confettiPower() const
{
    return milestone() ? Confetti::milestoneBurst.power : Confetti::saveBurst.power;
}

QPointF Celebration::mascotCentre() const
{
    if (milestone())
        return Celebrations::milestoneOrigin(m_size);
    return Celebrations::saveMascotCentre(m_point, m_size);
}

double Celebration::mascotOpacity() const
{
    return Celebrations::shownOpacity(m_state.entered, m_state.leaving);
}

double Celebration::mascotScale() const
{
    return milestone() ? Celebrations::milestoneMascotScale(m_state)
                       : Celebrations::saveMascotScale(m_state, m_reduceMotion);
}

// For a milestone the resting top is taken off, which leaves just the shift from the resting
// place; the save's value is used as it comes.
double Celebration::mascotOffset() const
{
    return milestone() ? Celebrations::milestoneMascotOffset(m_state, m_size) - Celebrations::milestoneTop(m_size)
                       : Celebrations::saveMascotOffset(m_state, m_reduceMotion);
}

double Celebration::cardOpacity() const
{
    return Celebrations::shownOpacity(m_state.card, m_state.leaving);
}

double Celebration::cardScale() const
{
    return Celebrations::milestoneCardScale(m_state);
}

double Celebration::cardTop() const
{
    const Celebrations::State atRest{.card = true};
    return Celebrations::milestoneCardOffset(atRest, m_size, m_reduceMotion);
}

// When card is the one flag set in the state, both terms are equal and the offset is 0, so the
// view can lay the card out by cardTop and animate this part alone.
double Celebration::cardOffset() const
{
    return Celebrations::milestoneCardOffset(m_state, m_size, m_reduceMotion) - cardTop();
}

QVariantList Celebration::squareScales() const
{
    QVariantList scales;
    for (int i = 0; i < squaresCount(); ++i)
        scales.append(Celebrations::squareScale(i, m_state, m_reduceMotion));
    return scales;
}

void Celebration::start(bool reduceMotion)
{
    // m_run is kept after the last step, so a second start() does nothing even once the sequence
    // is over.
    if (m_run)
        return;
    m_reduceMotion = reduceMotion;
    m_run = std::make_unique<Celebrations::Run>(
        m_clock, milestone() ? Celebrations::milestoneSteps(reduceMotion) : Celebrations::saveSteps(reduceMotion),
        [this](const Celebrations::Step &s) { step(s); });
    // Sent before the run starts, so the view knows started and reduceMotion by the time a step
    // changes the state.
    Q_EMIT stateChanged();
    Q_EMIT layoutChanged();
    m_run->start();
}

void Celebration::cutShort()
{
    if (m_run)
        m_run->cutShort();
}

void Celebration::step(const Celebrations::Step &s)
{
    // The curve first, so that the view animates the change along it.
    using Celebrations::Change;
    const QVariantMap motion = motionValue(s.motion);
    bool moved = false;
    // Leaving can replace both curves, entering the mascot's and the card step the card's; other
    // changes leave both alone.
    if ((s.change == Change::enter || s.change == Change::leave) && motion != m_mascotMotion) {
        m_mascotMotion = motion;
        moved = true;
    }
    if ((s.change == Change::card || s.change == Change::leave) && motion != m_cardMotion) {
        m_cardMotion = motion;
        moved = true;
    }
    if (moved)
        Q_EMIT motionChanged();
    Celebrations::apply(m_state, s.change);
    Q_EMIT stateChanged();
    Q_EMIT layoutChanged();
}

// Springs take their duration from the curve itself and ignore motion.seconds; the easings turn
// seconds into whole milliseconds, so 0.25 becomes 250.
QVariantMap Celebration::motionValue(const Celebrations::Motion &motion)
{
    using Celebrations::Curve;
    // Two control points and the end point (1, 1), the six numbers a QML bezier easing takes for
    // one segment.
    auto curve = [](double x1, double y1, double x2, double y2) { return QVariantList{x1, y1, x2, y2, 1.0, 1.0}; };
    switch (motion.curve) {
    case Curve::springBouncy:
    case Curve::spring: {
        const LuSpringCurve spring(motion.curve == Curve::spring ? Lu::Motion::spring : Lu::Motion::springBouncy);
        return {{QStringLiteral("duration"), spring.duration}, {QStringLiteral("curve"), spring.curve}};
    }
    case Curve::easeOut:
        return {{QStringLiteral("duration"), qRound(motion.seconds * 1000)},
                {QStringLiteral("curve"), curve(0, 0, 0.58, 1)}};
    case Curve::easeIn:
        return {{QStringLiteral("duration"), qRound(motion.seconds * 1000)},
                {QStringLiteral("curve"), curve(0.42, 0, 1, 1)}};
    }
    return {};
}

#include "moc_Celebration.cpp"
