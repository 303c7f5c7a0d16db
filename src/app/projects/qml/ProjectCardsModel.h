#pragma once

// The cards of the projects grid, one row per project in the store's order,
// each identified by its project's id: a project that stays keeps its row
// (its card is only told what changed), one that comes or goes (an
// optimistic project replaced by the service's copy among them) gets a row of
// its own, so its card enters afresh.

#include "app/projects/ProjectsRules.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

class ProjectCardsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The projects screen makes its cards.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ProjectIdRole = Qt::UserRole + 1,
        NameRole,
        TonesRole,
        SharedRole,
        MembersRole, // [{ id, name }]
        SharedLineRole,
        CountLineRole,
        DueLabelRole,
        HotRole,
        FractionRole,
        DoneTextRole,
        LeftTextRole,
        AccessibleLabelRole,
        EnabledRole,
    };

    struct Row
    {
        Project project;
        ProjectsRules::Card card;
    };

    explicit ProjectCardsModel(QObject *parent = nullptr);

    int count() const { return int(m_rows.size()); }
    const QList<Row> &rows() const { return m_rows; }
    // The rows of these projects, as few rows touched as it takes.
    void setProjects(const QList<Project> &projects, const QDateTime &now, const Calendar &calendar);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    int indexOf(const QString &id, int from) const;

    QList<Row> m_rows;
};
