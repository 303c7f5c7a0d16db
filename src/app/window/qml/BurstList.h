#pragma once

// The celebration bursts on screen as a list that keeps each burst's row
// while it lives: a new burst adds a row at the end, a burst that is over
// removes only its own row, so the celebrations already running go on
// undisturbed. Each row carries the celebration its view plays.

#include "app/core/Party.h"
#include "app/window/qml/Celebration.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class BurstList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main shell's model makes the burst list.")

public:
    enum Role { IdRole = Qt::UserRole + 1, HasPointRole, PointRole, IsMilestoneRole, MilestoneRole, CelebrationRole };

    BurstList(Party &party, ContinuousClock &clock, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row
    {
        PartyBurst burst;
        Celebration *celebration;
    };
    void follow();
    Row makeRow(const PartyBurst &burst);

    Party &m_party;
    ContinuousClock &m_clock;
    QList<Row> m_rows;
};
