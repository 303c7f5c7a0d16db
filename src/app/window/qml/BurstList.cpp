#include "app/window/qml/BurstList.h"

BurstList::BurstList(Party &party, QObject *parent)
    : QAbstractListModel(parent)
    , m_party(party)
    , m_rows(party.bursts())
{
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
    const PartyBurst &b = m_rows.at(index.row());
    switch (role) {
    case IdRole: return b.id().toString(QUuid::WithoutBraces);
    case HasPointRole: return b.hasPoint();
    case PointRole: return b.pointValue();
    case IsMilestoneRole: return b.isMilestone();
    case MilestoneRole: return b.milestoneValue();
    default: return {};
    }
}

QHash<int, QByteArray> BurstList::roleNames() const
{
    return {{IdRole, "burstId"},
            {HasPointRole, "hasPoint"},
            {PointRole, "point"},
            {IsMilestoneRole, "isMilestone"},
            {MilestoneRole, "milestone"}};
}

void BurstList::follow()
{
    const QList<PartyBurst> &now = m_party.bursts();
    auto contains = [](const QList<PartyBurst> &list, const QUuid &id) {
        return std::any_of(list.begin(), list.end(), [&](const PartyBurst &b) { return b.id() == id; });
    };
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (!contains(now, m_rows.at(i).id())) {
            beginRemoveRows({}, i, i);
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }
    for (const PartyBurst &b : now) {
        if (!contains(m_rows, b.id())) {
            const int row = int(m_rows.size());
            beginInsertRows({}, row, row);
            m_rows.append(b);
            endInsertRows();
        }
    }
}
