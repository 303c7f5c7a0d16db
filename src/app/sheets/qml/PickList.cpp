/*
 * Serves saves and their picked state to a Qt view. setSaves() resets the whole model when the
 * saves differ and otherwise reports just changed picks, while setPicked() finds its row through
 * rowOf() and reports that one. m_faces runs parallel to m_saves, so the two must be replaced
 * together; data() fills it in as faces are asked for.
 */
#include "app/sheets/qml/PickList.h"

#include "app/sheets/SheetRules.h"

using namespace Qt::StringLiterals;

PickList::PickList(QObject *parent)
    : QAbstractListModel(parent)
{ }

int PickList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_saves.size());
}

QVariant PickList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Save &save = m_saves[index.row()];
    switch (role) {
    case SaveIdRole: return save.id;
    case FaceRole: {
        // An empty map means the face is not made yet. A made face stays until setSaves() brings
        // different saves.
        QVariantMap &face = m_faces[index.row()];
        if (face.isEmpty())
            face = SheetRules::pickTileFace(save, std::nullopt);
        return face;
    }
    case PickedRole: return m_picks.contains(save.id);
    default: return {};
    }
}

QHash<int, QByteArray> PickList::roleNames() const
{
    return {{SaveIdRole, "saveId"}, {FaceRole, "face"}, {PickedRole, "picked"}};
}

void PickList::setSaves(const QList<Save> &saves, const QSet<QString> &picks)
{
    if (saves == m_saves) {
        // Only the picks may differ.
        for (qsizetype row = 0; row < m_saves.size(); ++row) {
            const QString &id = m_saves[row].id;
            // The first difference is enough, since one signal then covers all rows. With no saves
            // the loop does not run, so the signal is not sent with a last row of -1.
            if (picks.contains(id) != m_picks.contains(id)) {
                m_picks = picks;
                Q_EMIT dataChanged(index(0), index(int(m_saves.size()) - 1), {PickedRole});
                return;
            }
        }
        // No row differs, but picks of ids outside the list may, so the set is still replaced.
        m_picks = picks;
        return;
    }
    beginResetModel();
    m_saves = saves;
    m_picks = picks;
    m_faces = QList<QVariantMap>(saves.size());
    m_rows.clear();
    m_rows.reserve(saves.size());
    // With a repeated id the last row wins.
    for (qsizetype row = 0; row < saves.size(); ++row)
        m_rows.insert(saves[row].id, int(row));
    endResetModel();
}

void PickList::setPicked(const QString &saveId, bool picked)
{
    if (picked == m_picks.contains(saveId))
        return;
    if (picked)
        m_picks.insert(saveId);
    else
        m_picks.remove(saveId);
    if (const int row = rowOf(saveId); row >= 0)
        Q_EMIT dataChanged(index(row), index(row), {PickedRole});
}

#include "moc_PickList.cpp"
