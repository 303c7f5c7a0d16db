/*
 * Keeps Qt list models in step with the library store's cached lists. A store signal leads to
 * refresh(), which reads the current list anew, since the signal at most says which list changed.
 * SaveListModel hands that list to follow(), which compares ids with the rows it holds to choose
 * an insert, a removal, in-place changes or a reset; ProjectListModel knows only in-place changes
 * and a reset. Rows are announced before the count, and the count before the phase, so handlers of
 * the later signals already find the new rows.
 */
#include "store/StoreModels.h"

namespace {

// An absent string becomes an invalid QVariant, which a view can tell from an empty string.
QVariant text(const std::optional<QString> &s)
{
    return s ? QVariant(*s) : QVariant();
}

// Compares ids only, so an edited save still counts as the same row. Callers must keep both ranges
// inside their lists; a count of 0 is true.
bool sameIds(const QList<Save> &a, qsizetype aFrom, const QList<Save> &b, qsizetype bFrom, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        if (a[aFrom + i].id != b[bFrom + i].id)
            return false;
    }
    return true;
}

} // namespace

SaveListModel::SaveListModel(LibraryStore *store, SaveFilters filters, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_source(Source::List)
    , m_filters(std::move(filters))
{
    // The signal names one list by its filters; changes to other lists are ignored here.
    connect(store, &LibraryStore::listChanged, this, [this](const SaveFilters &f) {
        if (f == m_filters)
            refresh();
    });
    connect(store, &LibraryStore::listsChanged, this, &SaveListModel::refresh);
    // Whether a save is being read is kept in the store, not in the Save, so comparing saves would
    // never notice it. Every row is told, for this role alone; an empty model has no first or last
    // index to name.
    connect(store, &LibraryStore::readingChanged, this, [this] {
        if (!m_items.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_items.size()) - 1), {ReadingRole});
    });
    // Takes over what the store already holds, as the connections above report only later changes.
    refresh();
}

SaveListModel::SaveListModel(LibraryStore *store, Source source, QString projectId, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_source(source)
    , m_projectId(std::move(projectId))
{
    // The digest's picks and its load phase are announced by separate signals, and the model shows
    // both.
    if (source == Source::DigestPicks) {
        connect(store, &LibraryStore::digestChanged, this, &SaveListModel::refresh);
        connect(store, &LibraryStore::digestPhaseChanged, this, &SaveListModel::refresh);
    } else {
        connect(store, &LibraryStore::projectPageChanged, this, [this](const QString &id) {
            if (id == m_projectId)
                refresh();
        });
        connect(store, &LibraryStore::projectPagesChanged, this, &SaveListModel::refresh);
    }
    connect(store, &LibraryStore::readingChanged, this, [this] {
        if (!m_items.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_items.size()) - 1), {ReadingRole});
    });
    refresh();
}

void SaveListModel::refresh()
{
    // Once the store is destroyed the pointer is null, and the model keeps its last rows and
    // phase.
    if (!m_store)
        return;
    QList<Save> items;
    LoadPhase phase;
    bool hasMore = false;
    switch (m_source) {
    case Source::List: {
        // A list the store does not hold leaves the defaults in place, which empties the model.
        if (const SaveList *list = m_store->lists().find(m_filters)) {
            items = list->items;
            phase = list->phase;
            hasMore = list->hasMore();
        }
        break;
    }
    case Source::ProjectItems:
    case Source::ProjectUpNext:
        if (const ProjectPage *page = m_store->projectPages().find(m_projectId)) {
            items = m_source == Source::ProjectItems ? page->items : page->upNext;
            phase = page->phase;
            // The page's cursor continues its saves, not its next steps, so the latter never
            // report more.
            hasMore = m_source == Source::ProjectItems && page->hasMore();
        }
        break;
    case Source::DigestPicks:
        if (LibraryStore::ready(m_store->digest()))
            items = LibraryStore::ready(m_store->digest())->picks;
        phase = m_store->digestPhase();
        break;
    }
    follow(std::move(items));
    // Both properties share one notify signal, so a change of either sends it once.
    if (!(phase == m_phase) || hasMore != m_hasMore) {
        m_phase = phase;
        m_hasMore = hasMore;
        Q_EMIT phaseChanged();
    }
}

void SaveListModel::tellChanged(const QList<int> &rows)
{
    // The items are all in place before anyone hears: a view that reacts by
    // asking the store for more may change them again while this runs.
    for (int row : rows) {
        // A handler of an earlier row may have shortened the list: with rows 1 and 4 to tell and
        // only 3 saves left, row 4 is skipped.
        if (row < m_items.size())
            Q_EMIT dataChanged(index(row), index(row));
    }
}

// Tries the cheap explanations first and resets when none fits. Qt needs each begin call before
// m_items changes and its end call after, with row numbers that match the change exactly. Rows
// whose contents differ are told only once the structure is settled.
void SaveListModel::follow(QList<Save> next)
{
    const qsizetype before = m_items.size(), after = next.size();
    // Rows among the first `count` whose save differs between `old` and `next`.
    auto changedRows = [](const QList<Save> &old, const QList<Save> &next, qsizetype count) {
        QList<int> rows;
        for (qsizetype i = 0; i < count; ++i) {
            if (!(old[i] == next[i]))
                rows.append(int(i));
        }
        return rows;
    };
    if (after == before && sameIds(m_items, 0, next, 0, after)) {
        const QList<int> rows = changedRows(m_items, next, after);
        m_items = std::move(next); // share the store's copy again
        tellChanged(rows);
        return;
    }
    // An empty model passes this test too, as there are no ids to compare, so a first load is an
    // insert rather than a reset. The last row is inclusive: growing from 20 to 50 saves inserts
    // rows 20 to 49.
    if (after > before && sameIds(m_items, 0, next, 0, before)) {
        // A next page.
        const QList<int> rows = changedRows(m_items, next, before);
        beginInsertRows({}, int(before), int(after) - 1);
        m_items = std::move(next);
        endInsertRows();
        tellChanged(rows);
    } else if (after == before + 1 && sameIds(m_items, 0, next, 1, before)) {
        // A capture put in front.
        beginInsertRows({}, 0, 0);
        m_items = std::move(next);
        endInsertRows();
    } else if (after + 1 == before) {
        // Finds the first row where the ids part. From A B C D to A B D the loop stops at 2, and D
        // at old row 3 must then match new row 2. When the last save went, the loop runs to the
        // end and nothing is left to compare.
        qsizetype gone = 0;
        while (gone < after && m_items[gone].id == next[gone].id)
            ++gone;
        if (sameIds(m_items, gone + 1, next, gone, after - gone)) {
            beginRemoveRows({}, int(gone), int(gone));
            // Removing the row from the old list first makes it line up with the new one, so the
            // two can be compared row by row before the store's copy is taken.
            m_items.removeAt(gone);
            endRemoveRows();
            const QList<int> rows = changedRows(m_items, next, after);
            m_items = std::move(next);
            tellChanged(rows);
        } else {
            // One save fewer, but the rest do not line up, for example because the order changed
            // as well.
            beginResetModel();
            m_items = std::move(next);
            endResetModel();
        }
    } else {
        beginResetModel();
        m_items = std::move(next);
        endResetModel();
    }
    if (m_items.size() != before)
        Q_EMIT countChanged();
}

int SaveListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant SaveListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const Save &s = m_items[index.row()];
    switch (role) {
    case IdRole: return s.id;
    case Qt::DisplayRole:
    case TitleRole: return s.title;
    case MetaRole: return s.meta;
    case KindRole: return s.kind;
    case IntentRole: return s.intent.rawValue();
    case WhyRole: return text(s.why);
    case ToneRole: return s.tone;
    case ProjectIdRole: return text(s.projectId);
    case StatusRole: return s.status.rawValue();
    case OutcomeRole: return text(s.outcome);
    case IsDoneRole: return s.isDone();
    case ImageUrlRole: return s.image ? QVariant(s.image->url) : text(s.imageUrl);
    // Asked of the store at each call; false once the store is gone.
    case ReadingRole: return m_store && m_store->reading().contains(s.id);
    case SaveRole: return QVariant::fromValue(s);
    }
    return {};
}

// Replaces the base class's names, so the display role is answered by data() but has no name here.
QHash<int, QByteArray> SaveListModel::roleNames() const
{
    return {
        {IdRole, "saveId"},       {TitleRole, "title"},     {MetaRole, "meta"},     {KindRole, "kind"},
        {IntentRole, "intent"},   {WhyRole, "why"},         {ToneRole, "tone"},     {ProjectIdRole, "projectId"},
        {StatusRole, "status"},   {OutcomeRole, "outcome"}, {IsDoneRole, "isDone"}, {ImageUrlRole, "imageUrl"},
        {ReadingRole, "reading"}, {SaveRole, "save"},
    };
}

ProjectListModel::ProjectListModel(LibraryStore *store, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
{
    connect(store, &LibraryStore::projectsChanged, this, &ProjectListModel::refresh);
    refresh();
}

void ProjectListModel::refresh()
{
    if (!m_store)
        return;
    // Projects not loaded yet show as an empty list.
    QList<Project> next = m_store->projects().value_or(QList<Project>());
    const qsizetype before = m_projects.size();
    // True only for the same ids in the same order; the size test comes first so that the loop
    // stays within both lists.
    bool sameIds = next.size() == before;
    for (qsizetype i = 0; sameIds && i < before; ++i)
        sameIds = next[i].id == m_projects[i].id;
    if (sameIds) {
        QList<int> rows;
        for (qsizetype i = 0; i < before; ++i) {
            if (!(next[i] == m_projects[i]))
                rows.append(int(i));
        }
        m_projects = std::move(next);
        // Told after the projects are all in place (a listener may change them).
        for (int row : rows) {
            if (row < m_projects.size())
                Q_EMIT dataChanged(index(row), index(row));
        }
        return;
    }
    // Any added, removed or moved project resets the model. A mere reordering sends no
    // countChanged.
    beginResetModel();
    m_projects = std::move(next);
    endResetModel();
    if (m_projects.size() != before)
        Q_EMIT countChanged();
}

int ProjectListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_projects.size());
}

QVariant ProjectListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_projects.size())
        return {};
    const Project &p = m_projects[index.row()];
    switch (role) {
    case IdRole: return p.id;
    case Qt::DisplayRole:
    case NameRole: return p.name;
    case ToneRole: return p.tone;
    case TonesRole: return QStringList(p.mosaicTones());
    case DueRole: return text(p.due);
    case SavesRole: return p.saves;
    case ActedRole: return p.acted;
    case LeftRole: return p.left;
    case IsOwnerRole: return p.isOwner();
    case IsSharedRole: return p.isShared();
    // The store gives ids with this prefix to what it made before the service answered with the
    // real one.
    case IsPlaceholderRole: return p.id.startsWith(QLatin1StringView("tmp-"));
    }
    return {};
}

QHash<int, QByteArray> ProjectListModel::roleNames() const
{
    return {
        {IdRole, "projectId"},
        {NameRole, "name"},
        {ToneRole, "tone"},
        {TonesRole, "tones"},
        {DueRole, "due"},
        {SavesRole, "saves"},
        {ActedRole, "acted"},
        {LeftRole, "left"},
        {IsOwnerRole, "isOwner"},
        {IsSharedRole, "isShared"},
        {IsPlaceholderRole, "isPlaceholder"},
    };
}

#include "moc_StoreModels.cpp"
