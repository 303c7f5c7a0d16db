#pragma once

// The saves a masonry grid shows and what its tiles need: the store (who is
// signed in, which captures are being read, the projects), the router, the
// actions and the way links open. The library screen, its first-run face and
// the project page each hold one. MasonryGrid lays it out and makes tiles.

#include "api/Save.h"
#include "ui/Person.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppActions;
class LibraryStore;
class LinkOpener;
class Router;
class SaveTileModel;

class MasonryModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's model makes its grid's model.")
    Q_PROPERTY(int count READ count NOTIFY savesChanged)
    Q_PROPERTY(bool showOutcome READ showOutcome CONSTANT)

public:
    struct Parts
    {
        LibraryStore &store;
        Router &router;
        AppActions &actions;
        LinkOpener *opener = nullptr; // else the desktop
    };

    explicit MasonryModel(Parts parts, bool showOutcome = false, QString projectId = {}, QObject *parent = nullptr);

    const QList<Save> &saves() const { return m_saves; }
    int count() const { return int(m_saves.size()); }
    // Tells the grid only when something changed.
    void setSaves(const QList<Save> &saves);
    void setPeople(const QHash<QString, Person> &people);
    bool showOutcome() const { return m_showOutcome; }
    const QString &projectId() const { return m_projectId; }
    // The project page's grid follows the page to another project.
    void setProjectId(const QString &projectId);
    std::optional<Person> addedBy(const Save &save) const;

    // A new tile's model, owned by `owner`.
    SaveTileModel *makeTile(QObject *owner);
    // Whether the save has come in at this column before, and noting that it has.
    bool hasRisen(const QString &saveId, int column) const;
    void noteRisen(const QString &saveId, int column);

    Parts &parts() { return m_parts; }
    const Parts &parts() const { return m_parts; }

Q_SIGNALS:
    // The list of saves changed (order, members or contents).
    void savesChanged();
    // What tiles read from the store or the router changed.
    void contextChanged();

private:
    Parts m_parts;
    bool m_showOutcome;
    QString m_projectId;
    QList<Save> m_saves;
    QHash<QString, Person> m_people;
    QHash<QString, int> m_risen; // save id → the column it came in at
};
