/*
 * Holds the project cards as a flat list for QML, each row pairing a project with the card
 * computed from it. setProjects() turns the current rows into the new list by single removals,
 * moves, inserts and updates instead of a reset, so a view can keep the delegates of projects that
 * stay. Rows are matched by project id, and data() only reads what that pass has stored.
 */
#include "app/projects/qml/ProjectCardsModel.h"

#include <QSet>
#include <QVariantMap>

using namespace Qt::StringLiterals;

ProjectCardsModel::ProjectCardsModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int ProjectCardsModel::indexOf(const QString &id, int from) const
{
    for (int i = from; i < m_rows.size(); ++i) {
        if (m_rows[i].project.id == id)
            return i;
    }
    return -1;
}

void ProjectCardsModel::setProjects(const QList<Project> &projects, const QDateTime &now, const Calendar &calendar)
{
    // Kept to compare at the end: countChanged is sent at most once, and not when one project
    // merely replaces another.
    const int before = count();
    QSet<QString> ids;
    for (const Project &p : projects)
        ids.insert(p.id);
    // Rows of projects that are gone, from the bottom up.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (!ids.contains(m_rows[i].project.id)) {
            beginRemoveRows({}, i, i);
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }
    // Then row by row: keep, move up from further down, or insert.
    for (int i = 0; i < projects.size(); ++i) {
        const Project &p = projects[i];
        // Computed anew for kept rows too: the card depends on the clock, so its due label can
        // change while the project does not.
        Row row{p, ProjectsRules::card(p, now, calendar)};
        if (i < m_rows.size() && m_rows[i].project.id == p.id) {
            if (!(m_rows[i].project == p && m_rows[i].card == row.card)) {
                m_rows[i] = std::move(row);
                Q_EMIT dataChanged(index(i), index(i));
            }
            continue;
        }
        // Rows before i are settled, so the search starts after it.
        const int at = indexOf(p.id, i + 1);
        if (at >= 0) {
            // The target is the row to land before, in numbering from before the move. As `at` is
            // always greater than i here, i itself is right; a move down would need one more.
            beginMoveRows({}, at, at, {}, i);
            m_rows.move(at, i);
            endMoveRows();
            m_rows[i] = std::move(row);
            // The moved project may have changed as well, and a move alone does not make views
            // read its roles again.
            Q_EMIT dataChanged(index(i), index(i));
        } else {
            beginInsertRows({}, i, i);
            m_rows.insert(i, std::move(row));
            endInsertRows();
        }
    }
    if (count() != before)
        Q_EMIT countChanged();
}

int ProjectCardsModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : count();
}

QVariant ProjectCardsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    const ProjectsRules::Card &c = row.card;
    switch (role) {
    case ProjectIdRole: return row.project.id;
    case NameRole: return row.project.name;
    case TonesRole: return c.tones;
    case SharedRole: return c.shared;
    case MembersRole: {
        QVariantList people;
        // A project without a member list gives an empty list, so QML can always iterate over it.
        for (const ProjectMember &m : row.project.members.value_or(QList<ProjectMember>()))
            people.append(QVariantMap{{u"id"_s, m.id}, {u"name"_s, m.name}});
        return people;
    }
    case SharedLineRole: return c.sharedLine;
    case CountLineRole: return c.countLine;
    case DueLabelRole: return c.dueLabel;
    case HotRole: return c.hot;
    case FractionRole: return c.fraction;
    case DoneTextRole: return c.doneText;
    case LeftTextRole: return c.leftText;
    case AccessibleLabelRole: return c.accessibleLabel;
    case EnabledRole: return c.enabled;
    default: return {};
    }
}

QHash<int, QByteArray> ProjectCardsModel::roleNames() const
{
    // Delegates bind to these names, so renaming one breaks them. EnabledRole is "openable" to
    // QML, where `enabled` is already a property of every Item.
    return {
        {ProjectIdRole, "projectId"},
        {NameRole, "name"},
        {TonesRole, "tones"},
        {SharedRole, "shared"},
        {MembersRole, "members"},
        {SharedLineRole, "sharedLine"},
        {CountLineRole, "countLine"},
        {DueLabelRole, "dueLabel"},
        {HotRole, "hot"},
        {FractionRole, "fraction"},
        {DoneTextRole, "doneText"},
        {LeftTextRole, "leftText"},
        {AccessibleLabelRole, "accessibleLabel"},
        {EnabledRole, "openable"},
    };
}

#include "moc_ProjectCardsModel.cpp"
