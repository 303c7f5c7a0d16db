#pragma once

// The saves of a picking grid as a list model for a lazily built grid: one
// row per save with its `saveId`, its tile's `face` (made when a tile first
// asks for it) and whether it is `picked`. The picks are the sheet's set;
// telling the list of one pick changes one row, found through an index of
// the rows by save, so a grid of a thousand saves redraws only that tile.
//
//   GridView { model: sheet.model.tiles
//              delegate: PickTile { required property var face; required property bool picked; … } }

#include "api/Save.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class PickList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A picking sheet's model makes its list.")
public:
    enum Role { SaveIdRole = Qt::UserRole + 1, FaceRole, PickedRole };

    explicit PickList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The saves in the grid's order, and the picks (ids of saves that need not
    // be among them). The same saves again change nothing.
    void setSaves(const QList<Save> &saves, const QSet<QString> &picks);
    // One save picked or not.
    void setPicked(const QString &saveId, bool picked);
    // The row of a save, -1 when the list has none.
    int rowOf(const QString &saveId) const { return m_rows.value(saveId, -1); }

private:
    QList<Save> m_saves;
    QHash<QString, int> m_rows;
    QSet<QString> m_picks;
    mutable QList<QVariantMap> m_faces;
};
