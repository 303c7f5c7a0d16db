#include "app/projects/qml/ProjectsModel.h"

#include "app/core/AppModel.h"
#include "app/core/Router.h"
#include "store/LibraryStore.h"
#include "ui/Dates.h"

#include <QPointer>

#include <algorithm>

ProjectsModel::ProjectsModel(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_cards(new ProjectCardsModel(this))
    , m_empty(new ProjectsEmptyModel(ProjectsEmptyModel::Parts{m_parts.model, m_parts.router, m_parts.actions}, this))
{
    LibraryStore &store = m_parts.model.store();
    m_held = store.projects().has_value();
    connect(&store, &LibraryStore::projectsChanged, this, &ProjectsModel::projectsMoved);
    connect(&store, &LibraryStore::projectsPhaseChanged, this, &ProjectsModel::changed);
    connect(&store, &LibraryStore::suggestionsChanged, this, &ProjectsModel::changed);
    connect(&store, &LibraryStore::userIdChanged, this, &ProjectsModel::changed);
    m_day.setSingleShot(true);
    connect(&m_day, &QTimer::timeout, this, &ProjectsModel::newDay);
    updateCards();
    m_day.start(int(msUntilNextDay()));
}

qint64 ProjectsModel::msUntilNextDay() const
{
    return Dates::msUntilNextDay(m_parts.model.store().now(), calendar());
}

void ProjectsModel::newDay()
{
    updateCards();
    m_day.start(int(msUntilNextDay()));
}

Calendar ProjectsModel::calendar() const
{
    return m_parts.calendar ? m_parts.calendar() : Dates::calendar();
}

void ProjectsModel::projectsMoved()
{
    const bool held = m_parts.model.store().projects().has_value();
    if (held != m_held) {
        m_held = held;
        m_ghostMode = ProjectsRules::decideGhostMode(m_ghostMode, m_parts.model.store().projects());
    }
    updateCards();
    Q_EMIT changed();
}

void ProjectsModel::updateCards()
{
    const LibraryStore &store = m_parts.model.store();
    m_cards->setProjects(store.projects().value_or(QList<Project>()), store.now(), calendar());
}

ProjectsRules::State ProjectsModel::stateValue() const
{
    const LibraryStore &store = m_parts.model.store();
    return ProjectsRules::state(store.projects(), store.projectsPhase(), m_ghostMode);
}

QString ProjectsModel::subtitle() const
{
    return ProjectsRules::subtitle(m_parts.model.store().projects().value_or(QList<Project>()));
}

QString ProjectsModel::meId() const
{
    return m_parts.model.store().userIdText();
}

bool ProjectsModel::hasSuggestion() const
{
    return !m_parts.model.store().suggestions().isEmpty();
}

QString ProjectsModel::suggestionTitle() const
{
    const auto &list = m_parts.model.store().suggestions();
    return list.isEmpty() ? QString() : ProjectsRules::suggestionTitle(list.first());
}

QString ProjectsModel::suggestionSummary() const
{
    const auto &list = m_parts.model.store().suggestions();
    return list.isEmpty() ? QString() : list.first().summary;
}

QString ProjectsModel::suggestionButtonName() const
{
    const auto &list = m_parts.model.store().suggestions();
    return list.isEmpty() ? QString() : ProjectsRules::suggestionCreateLabel(list.first());
}

bool ProjectsModel::hasError() const
{
    return m_parts.model.store().projectsPhase().error().has_value();
}

QString ProjectsModel::errorCode() const
{
    const auto &error = m_parts.model.store().projectsPhase().error();
    return error ? error->code() : QString();
}

int ProjectsModel::errorStatus() const
{
    const auto &error = m_parts.model.store().projectsPhase().error();
    return error ? int(error->status()) : 0;
}

void ProjectsModel::shown()
{
    const std::optional<bool> before = m_ghostMode;
    m_ghostMode = ProjectsRules::decideGhostMode(m_ghostMode, m_parts.model.store().projects());
    if (m_ghostMode != before)
        Q_EMIT changed();
    updateCards();
    load();
}

QCoro::Task<> ProjectsModel::load()
{
    // The store outlives this screen; a screen that has gone asks for no
    // suggestions.
    LibraryStore &store = m_parts.model.store();
    QPointer<ProjectsModel> self(this);
    co_await store.loadProjects(true);
    if (!self)
        co_return;
    co_await store.loadSuggestions();
}

void ProjectsModel::newProject()
{
    m_parts.router.setSheet(RouterSheet::newProject(std::nullopt, {}));
}

void ProjectsModel::open(const QString &projectId)
{
    if (projectId.isEmpty() || ProjectsRules::isOptimistic(projectId))
        return;
    m_parts.router.setProjectId(projectId);
    m_parts.router.setTab(RouterTab::projects);
}

void ProjectsModel::createSuggestion()
{
    const auto &list = m_parts.model.store().suggestions();
    if (list.isEmpty())
        return;
    const Suggestion &s = list.first();
    m_parts.router.setSheet(RouterSheet::newProject(s.name, s.saveIds));
}

void ProjectsModel::retry()
{
    m_parts.model.store().loadProjects(true);
}

#include "moc_ProjectsModel.cpp"
