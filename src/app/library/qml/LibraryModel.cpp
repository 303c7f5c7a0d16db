#include "app/library/qml/LibraryModel.h"

#include "app/core/AppModel.h"
#include "app/core/Router.h"
#include "app/preferences/Shortcut.h"
#include "app/library/LibraryRules.h"
#include "services/Defaults.h"
#include "services/LurraServices.h"
#include "store/LibraryStore.h"
#include "ui/Phrases.h"

#include <QQmlEngine>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
LibraryStore &storeOf(const LibraryModel::Parts &parts)
{
    return parts.model.store();
}
} // namespace

LibraryModel::LibraryModel(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_defaults(m_parts.model.services().defaults())
{
    LibraryStore &store = storeOf(m_parts);
    const MasonryModel::Parts gridParts{store, m_parts.router, m_parts.actions, m_parts.opener};
    m_grid = new MasonryModel(gridParts, false, {}, this);
    m_recent = new MasonryModel(gridParts, false, {}, this);
    QQmlEngine::setObjectOwnership(m_grid, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(m_recent, QQmlEngine::CppOwnership);

    connect(&store, &LibraryStore::meChanged, this, &LibraryModel::changed);
    connect(&store, &LibraryStore::mePhaseChanged, this, &LibraryModel::changed);
    connect(&store, &LibraryStore::projectsChanged, this, &LibraryModel::changed);
    connect(&store, &LibraryStore::projectsPhaseChanged, this, &LibraryModel::changed);
    connect(&store, &LibraryStore::listChanged, this, [this](const SaveFilters &f) {
        if (f == filters() || f == SaveFilters::library())
            listsMoved();
    });
    connect(&store, &LibraryStore::listsChanged, this, &LibraryModel::listsMoved);
    connect(&m_defaults, &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String(awakeKey) || key == QLatin1String(sampleKey)
            || key == QLatin1String(Shortcut::defaultsKey))
            Q_EMIT changed();
    });
    m_firstRun = firstRun();
    connect(this, &LibraryModel::changed, this, [this] {
        if (firstRun() != m_firstRun) {
            m_firstRun = !m_firstRun;
            Q_EMIT firstRunChanged();
        }
    });
    listsMoved();
    load();
}

SaveFilters LibraryModel::filters() const
{
    SaveFilters f;
    f.projectId = m_projectFilter;
    f.intent = m_intentFilter;
    return f;
}

void LibraryModel::load()
{
    storeOf(m_parts).loadList(filters(), false, LibraryRules::pageLimit);
}

void LibraryModel::listsMoved()
{
    const LibraryStore &store = storeOf(m_parts);
    m_grid->setSaves(store.list(filters()).items);
    m_recent->setSaves(store.list(SaveFilters::library()).items.mid(0, LibraryRules::firstRunSaves));
    Q_EMIT changed();
}

bool LibraryModel::firstRun() const
{
    return LibraryRules::showsFirstRun(storeOf(m_parts).me());
}

QString LibraryModel::subtitle() const
{
    const LibraryStore &store = storeOf(m_parts);
    const bool filtered = m_projectFilter || m_intentFilter;
    return LibraryRules::title(filtered, store.list(filters()), store.me(), store.mePhase()).subtitle;
}

bool LibraryModel::loading() const
{
    const LibraryStore &store = storeOf(m_parts);
    const bool filtered = m_projectFilter || m_intentFilter;
    return LibraryRules::title(filtered, store.list(filters()), store.me(), store.mePhase()).loading;
}

QVariantList LibraryModel::projectChips() const
{
    QVariantList out;
    for (const Project &p : LibraryRules::offeredProjects(storeOf(m_parts).projects()))
        out.append(QVariantMap{{u"id"_s, p.id}, {u"name"_s, p.name}});
    return out;
}

bool LibraryModel::projectsLoading() const
{
    const LibraryStore &store = storeOf(m_parts);
    return LibraryRules::projectsLoading(store.projects(), store.projectsPhase());
}

bool LibraryModel::projectRowShown() const
{
    const LibraryStore &store = storeOf(m_parts);
    return LibraryRules::projectRowShown(store.projects(), store.projectsPhase());
}

QVariantList LibraryModel::placeholderWidths() const
{
    QVariantList out;
    for (double w : LibraryRules::placeholderChipWidths())
        out.append(w);
    return out;
}

QVariantList LibraryModel::intentOptions() const
{
    QVariantList out{QVariantMap{{u"label"_s, allLabel()}, {u"value"_s, QString()}}};
    for (const Intent &i : Intent::all())
        out.append(QVariantMap{{u"label"_s, i.rawValue()}, {u"value"_s, i.rawValue()}});
    return out;
}

QString LibraryModel::results() const
{
    switch (LibraryRules::results(storeOf(m_parts).list(filters()))) {
    case LibraryRules::Results::skeleton: return u"skeleton"_s;
    case LibraryRules::Results::error: return u"error"_s;
    case LibraryRules::Results::grid: return u"grid"_s;
    case LibraryRules::Results::empty: break;
    }
    return u"empty"_s;
}

bool LibraryModel::hasError() const
{
    return storeOf(m_parts).list(filters()).phase.error().has_value();
}

QString LibraryModel::errorCode() const
{
    const SaveList list = storeOf(m_parts).list(filters());
    const auto &e = list.phase.error();
    return e ? e->code() : QString();
}

int LibraryModel::errorStatus() const
{
    const SaveList list = storeOf(m_parts).list(filters());
    const auto &e = list.phase.error();
    return e ? int(e->status()) : 0;
}

bool LibraryModel::loadingMore() const
{
    return storeOf(m_parts).list(filters()).phase.kind() == LoadPhase::LoadingMore;
}

bool LibraryModel::pageFailed() const
{
    return LibraryRules::pageFailed(storeOf(m_parts).list(filters()));
}

namespace {
LibraryRules::EmptyFilter emptyOf(const LibraryStore &store, const std::optional<QString> &projectId,
                                  const std::optional<Intent> &intent)
{
    const std::optional<Project> project = projectId ? store.project(*projectId) : std::nullopt;
    return LibraryRules::emptyFilter(project, intent);
}
} // namespace

QString LibraryModel::emptyIllustration() const
{
    return emptyOf(storeOf(m_parts), m_projectFilter, m_intentFilter).illustration;
}

QString LibraryModel::emptyTitle() const
{
    return emptyOf(storeOf(m_parts), m_projectFilter, m_intentFilter).title;
}

QString LibraryModel::emptyMessage() const
{
    return emptyOf(storeOf(m_parts), m_projectFilter, m_intentFilter).message;
}

QString LibraryModel::emptyAction() const
{
    return emptyOf(storeOf(m_parts), m_projectFilter, m_intentFilter).actionText;
}

bool LibraryModel::emptyActionOutline() const
{
    return emptyOf(storeOf(m_parts), m_projectFilter, m_intentFilter).outline;
}

bool LibraryModel::streakShown() const
{
    return LibraryRules::streakWeeks(storeOf(m_parts).me()).has_value();
}

QString LibraryModel::streakText() const
{
    const auto weeks = LibraryRules::streakWeeks(storeOf(m_parts).me());
    return weeks ? LibraryRules::streakText(*weeks) : QString();
}

QString LibraryModel::streakName() const
{
    const auto weeks = LibraryRules::streakWeeks(storeOf(m_parts).me());
    return weeks ? LibraryRules::streakName(*weeks) : QString();
}

int LibraryModel::count() const
{
    const auto &me = storeOf(m_parts).me();
    return me ? int(std::clamp<qint64>(me->stats.saves, 0, 1 << 30)) : 0;
}

QString LibraryModel::firstRunSubtitle() const
{
    return Phrases::plural(count(), u"save"_s);
}

bool LibraryModel::awake() const
{
    return LibraryRules::awake(m_defaults);
}

QString LibraryModel::zibName() const
{
    return LibraryRules::zibName(awake());
}

QString LibraryModel::headline() const
{
    return LibraryRules::headline(count(), awake());
}

QString LibraryModel::message() const
{
    // An unreadable stored key reads as the default one.
    const QString key = Shortcut::text(m_defaults).value_or(Shortcut::defaultShortcut().display());
    return LibraryRules::firstRunMessage(count(), key);
}

int LibraryModel::dotsFilled() const
{
    return std::min(count(), LibraryRules::firstRunSaves);
}

QString LibraryModel::dotsLabel() const
{
    return LibraryRules::dotsLabel(count());
}

QString LibraryModel::countdown() const
{
    return LibraryRules::countdown(count());
}

bool LibraryModel::sampleShown() const
{
    return LibraryRules::sampleLeft(m_defaults);
}

void LibraryModel::selectProject(const QString &projectId)
{
    const std::optional<QString> next = projectId.isEmpty() ? std::nullopt : std::optional(projectId);
    if (next == m_projectFilter)
        return;
    m_projectFilter = next;
    listsMoved();
    load();
}

void LibraryModel::selectIntent(const QString &intent)
{
    std::optional<Intent> next;
    if (!intent.isEmpty())
        next = Intent::fromRawValue(intent).value_or(Intent::unknown(intent));
    if (next == m_intentFilter)
        return;
    // The intent changes with the design spring, and so does the content of
    // the results area (the grid moves its own tiles when it stays).
    const QString before = results();
    QVariantMap leaving;
    if (before == u"empty"_s) {
        const auto box = emptyOf(storeOf(m_parts), m_projectFilter, m_intentFilter);
        leaving = {{u"illustration"_s, box.illustration},
                   {u"title"_s, box.title},
                   {u"message"_s, box.message},
                   {u"action"_s, box.actionText},
                   {u"outline"_s, box.outline}};
    }
    m_intentFilter = next;
    listsMoved();
    load();
    const QString after = results();
    if (after != before || before == u"empty"_s)
        Q_EMIT resultsSprung(before, leaving);
}

void LibraryModel::reachedEnd()
{
    storeOf(m_parts).loadMore(filters(), LibraryRules::pageLimit);
}

void LibraryModel::retry()
{
    storeOf(m_parts).loadList(filters(), true, LibraryRules::pageLimit);
}

void LibraryModel::retryPage()
{
    // A failed page is asked again; a failed refresh is a refresh again.
    if (pageFailed())
        storeOf(m_parts).loadMore(filters(), LibraryRules::pageLimit, true);
    else
        retry();
}

void LibraryModel::emptyActionTriggered()
{
    const auto box = emptyOf(storeOf(m_parts), m_projectFilter, m_intentFilter);
    switch (box.action) {
    case LibraryRules::EmptyFilter::Action::showAll: selectIntent({}); break;
    case LibraryRules::EmptyFilter::Action::addSaves:
        if (m_projectFilter)
            m_parts.router.setSheet(RouterSheet::addSaves(*m_projectFilter));
        break;
    case LibraryRules::EmptyFilter::Action::none: break;
    }
}

void LibraryModel::openProfile()
{
    m_parts.router.go(RouterTab::profile);
}

void LibraryModel::wakeZib()
{
    LibraryRules::wake(m_defaults);
}

void LibraryModel::trySample()
{
    const auto sample = LibraryRules::takeSample(m_defaults);
    if (sample && m_parts.captureLink)
        m_parts.captureLink(*sample);
}

#include "moc_LibraryModel.cpp"
