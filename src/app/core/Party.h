#pragma once

#include "app/core/ContinuousClock.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QUuid>
#include <QVariantList>
#include <optional>

class Announcer;

// One celebration burst on screen: the small burst of a save marked done, or
// the larger celebration of a streak milestone. Party::Burst is this type.
class PartyBurst
{
    Q_GADGET
    Q_PROPERTY(QUuid id READ id CONSTANT)
    Q_PROPERTY(bool hasPoint READ hasPoint CONSTANT)
    // Where a save burst starts, in window coordinates (meaningful with hasPoint).
    Q_PROPERTY(QPointF point READ pointValue CONSTANT)
    Q_PROPERTY(bool isMilestone READ isMilestone CONSTANT)
    // The streak weeks of a milestone celebration (meaningful with isMilestone).
    Q_PROPERTY(int milestone READ milestoneValue CONSTANT)

public:
    PartyBurst() = default;
    PartyBurst(const QUuid &id, std::optional<QPointF> point, std::optional<int> milestone);

    // A burst with a new random identifier.
    static PartyBurst make(std::optional<QPointF> point, std::optional<int> milestone = std::nullopt);

    QUuid id() const { return m_id; }
    std::optional<QPointF> point() const { return m_point; }
    std::optional<int> milestone() const { return m_milestone; }

    bool hasPoint() const { return m_point.has_value(); }
    QPointF pointValue() const { return m_point.value_or(QPointF()); }
    bool isMilestone() const { return m_milestone.has_value(); }
    int milestoneValue() const { return m_milestone.value_or(0); }

    friend bool operator==(const PartyBurst &a, const PartyBurst &b)
    {
        return a.m_id == b.m_id && a.m_point == b.m_point && a.m_milestone == b.m_milestone;
    }

private:
    QUuid m_id;
    std::optional<QPointF> m_point;
    std::optional<int> m_milestone;
};

// The celebration bursts currently on screen, oldest first. Each burst leaves
// by itself after its lifetime.
class Party : public QObject
{
    Q_OBJECT
    // The bursts as PartyBurst values, oldest first.
    Q_PROPERTY(QVariantList bursts READ burstValues NOTIFY burstsChanged)

public:
    using Burst = PartyBurst;

    static constexpr double saveBurstLifetime = 2.0;
    static constexpr double milestoneLifetime = 3.2;
    // How long after a save is marked done its milestone is celebrated.
    static constexpr double milestoneDelay = 1.3;

    Party(ContinuousClock &clock, Announcer &announcer, QObject *parent = nullptr);

    const QList<Burst> &bursts() const { return m_bursts; }
    void setBursts(const QList<Burst> &bursts);
    QVariantList burstValues() const;

    // Shows `burst` for `lifetime` seconds.
    void fire(const Burst &burst, double lifetime);
    // After `delay` seconds: a milestone burst for `weeks` and its announcement
    // (the announcement even when the party is gone by then).
    void celebrate(int weeks, double delay);

Q_SIGNALS:
    void burstsChanged();

private:
    ContinuousClock &m_clock;
    Announcer &m_announcer;
    QList<Burst> m_bursts;
};

// The line that goes with a streak of `weeks` weeks.
QString milestoneText(int weeks);
