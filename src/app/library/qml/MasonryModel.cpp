#include "app/library/qml/MasonryModel.h"

#include "app/core/Router.h"
#include "app/library/Masonry.h"
#include "app/library/qml/SaveTileModel.h"
#include "store/LibraryStore.h"

#include <QQmlEngine>

MasonryModel::MasonryModel(Parts parts, bool showOutcome, QString projectId, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
    , m_showOutcome(showOutcome)
    , m_projectId(std::move(projectId))
{
    LibraryStore *store = &m_parts.store;
    connect(store, &LibraryStore::readingChanged, this, &MasonryModel::contextChanged);
    connect(store, &LibraryStore::userIdChanged, this, &MasonryModel::contextChanged);
    connect(store, &LibraryStore::projectsChanged, this, &MasonryModel::contextChanged);
    connect(&m_parts.router, &Router::inspectedChanged, this, &MasonryModel::contextChanged);
    // Who added a save depends on who is signed in.
    connect(store, &LibraryStore::userIdChanged, this, &MasonryModel::savesChanged);
}

void MasonryModel::setSaves(const QList<Save> &saves)
{
    if (saves == m_saves)
        return;
    m_saves = saves;
    Q_EMIT savesChanged();
}

void MasonryModel::setPeople(const QHash<QString, Person> &people)
{
    if (people == m_people)
        return;
    m_people = people;
    Q_EMIT savesChanged();
}

void MasonryModel::setProjectId(const QString &projectId)
{
    if (projectId == m_projectId)
        return;
    m_projectId = projectId;
    Q_EMIT contextChanged();
}

std::optional<Person> MasonryModel::addedBy(const Save &save) const
{
    return Masonry::addedBy(save, m_people, m_parts.store.userId());
}

SaveTileModel *MasonryModel::makeTile(QObject *owner)
{
    auto *tile = new SaveTileModel(*this, owner);
    QQmlEngine::setObjectOwnership(tile, QQmlEngine::CppOwnership);
    connect(this, &MasonryModel::contextChanged, tile, &SaveTileModel::refresh);
    return tile;
}

bool MasonryModel::hasRisen(const QString &saveId, int column) const
{
    const auto it = m_risen.constFind(saveId);
    return it != m_risen.cend() && *it == column;
}

void MasonryModel::noteRisen(const QString &saveId, int column)
{
    m_risen.insert(saveId, column);
}

#include "moc_MasonryModel.cpp"
