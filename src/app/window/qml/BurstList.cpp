#include "app/window/qml/BurstList.h"

#include <QQmlEngine>

BurstList::BurstList(Party &party, ContinuousClock &clock, QObject *parent)
    : QAbstractListModel(parent)
    , m_party(party)
    , m_clock(clock)
{
    for (const PartyBurst &b : party.bursts())
        m_rows.append(makeRow(b));
    connect(&m_party, &Party::burstsChanged, this, &BurstList::follow);
}

int BurstList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BurstList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const PartyBurst &b = m_rows.at(index.row()).burst;
    switch (role) {
    case IdRole: return b.id().toString(QUuid::WithoutBraces);
    case HasPointRole: return b.hasPoint();
    case PointRole: return b.pointValue();
    case IsMilestoneRole: return b.isMilestone();
    case MilestoneRole: return b.milestoneValue();
    case CelebrationRole: return QVariant::fromValue(m_rows.at(index.row()).celebration);
    default: return {};
    }
}

QHash<int, QByteArray> BurstList::roleNames() const
{
    return {{IdRole, "burstId"},          {HasPointRole, "hasPoint"},
            {PointRole, "point"},         {IsMilestoneRole, "isMilestone"},
            {MilestoneRole, "milestone"}, {CelebrationRole, "celebration"}};
}

void BurstList::follow()
{
    const QList<PartyBurst> &now = m_party.bursts();
    auto contains = [](const QList<PartyBurst> &list, const QUuid &id) {
        return std::any_of(list.begin(), list.end(), [&](const PartyBurst &b) { return b.id() == id; });
    };
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (!contains(now, m_rows.at(i).burst.id())) {
            beginRemoveRows({}, i, i);
            Celebration *gone = m_rows.takeAt(i).celebration;
            endRemoveRows();
            // Its view goes with the row; the view may still read it until then.
            gone->deleteLater();
        }
    }
    for (const PartyBurst &b : now) {
        const bool known
            = std::any_of(m_rows.begin(), m_rows.end(), [&](const Row &r) { return r.burst.id() == b.id(); });
        if (!known) {
            const int row = int(m_rows.size());
            beginInsertRows({}, row, row);
            m_rows.append(makeRow(b));
            endInsertRows();
        }
    }
}

BurstList::Row BurstList::makeRow(const PartyBurst &burst)
{
    auto *celebration = new Celebration(m_clock, burst.milestone(), this);
    QQmlEngine::setObjectOwnership(celebration, QQmlEngine::CppOwnership);
    return {burst, celebration};
}

#include "moc_BurstList.cpp"
