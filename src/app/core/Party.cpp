#include "app/core/Party.h"

#include "app/core/Announcer.h"

#include <QPointer>

PartyBurst::PartyBurst(const QUuid &id, std::optional<QPointF> point, std::optional<int> milestone)
    : m_id(id)
    , m_point(point)
    , m_milestone(milestone)
{ }

PartyBurst PartyBurst::make(std::optional<QPointF> point, std::optional<int> milestone)
{
    return PartyBurst(QUuid::createUuid(), point, milestone);
}

Party::Party(ContinuousClock &clock, Announcer &announcer, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_announcer(announcer)
{ }

void Party::setBursts(const QList<Burst> &bursts)
{
    if (m_bursts == bursts)
        return;
    m_bursts = bursts;
    Q_EMIT burstsChanged();
}

QVariantList Party::burstValues() const
{
    QVariantList values;
    values.reserve(m_bursts.size());
    for (const Burst &burst : m_bursts)
        values.append(QVariant::fromValue(burst));
    return values;
}

void Party::fire(const Burst &burst, double lifetime)
{
    m_bursts.append(burst);
    Q_EMIT burstsChanged();

    const QUuid id = burst.id();
    m_clock.sleep(lifetime, [self = QPointer<Party>(this), id] {
        if (!self)
            return;
        QList<Burst> remaining = self->m_bursts;
        remaining.removeIf([&id](const Burst &b) { return b.id() == id; });
        self->setBursts(remaining);
    });
}

void Party::celebrate(int weeks, double delay)
{
    m_clock.sleep(delay, [self = QPointer<Party>(this), announcer = QPointer<Announcer>(&m_announcer), weeks] {
        if (self)
            self->fire(Burst::make(std::nullopt, weeks), milestoneLifetime);
        if (announcer)
            announcer->post(QString::number(weeks) + QStringLiteral("-week streak! ") + milestoneText(weeks));
    });
}

QString milestoneText(int weeks)
{
    switch (weeks) {
    case 4: return QStringLiteral("A month of saves put to use.");
    case 12: return QStringLiteral("Three months running. Zib is impressed.");
    case 26: return QStringLiteral("Half a year of doing, not just saving.");
    case 52: return QStringLiteral("A whole year of saves put to use.");
    default: break;
    }
    if (weeks > 52 && weeks % 52 == 0)
        return QString::number(weeks / 52) + QStringLiteral(" years running. Zib can’t stop flipping.");
    return QStringLiteral("Week after week. Keep it going.");
}

#include "moc_Party.cpp"
