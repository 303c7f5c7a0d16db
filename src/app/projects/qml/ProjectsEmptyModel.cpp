/*
 * Matches a fixed set of template names against the store's projects and lets one press create or
 * remove each. The rows are rebuilt at every read from the project list and m_busy, and changed
 * tells QML when either moves. press() weighs the matching project against the ids remembered in
 * the settings, and create() adds an id there once its project is made, which is what later allows
 * the removal.
 */
#include "app/projects/qml/ProjectsEmptyModel.h"

#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/Router.h"
#include "services/Defaults.h"
#include "services/LurraServices.h"
#include "store/LibraryStore.h"
#include "ui/Phrases.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::StringLiterals;

// The settings reference is drawn from m_parts, so m_parts must stay declared before m_defaults.
ProjectsEmptyModel::ProjectsEmptyModel(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_defaults(m_parts.model.services().defaults())
{
    connect(&m_parts.model.store(), &LibraryStore::projectsChanged, this, &ProjectsEmptyModel::changed);
}

// A list not yet loaded counts as empty, so the texts then speak of zero projects.
QList<Project> ProjectsEmptyModel::projects() const
{
    return m_parts.model.store().projects().value_or(QList<Project>());
}

QString ProjectsEmptyModel::subtitle() const
{
    return Phrases::plural(projects().size(), u"project"_s);
}

QString ProjectsEmptyModel::bubbleText() const
{
    return ProjectsRules::bubbleText(projects().size());
}

QVariantList ProjectsEmptyModel::templates() const
{
    const QList<Project> held = projects();
    QVariantList rows;
    for (const QString &name : ProjectsRules::templates()) {
        const auto match = ProjectsRules::match(name, held);
        rows.append(QVariantMap{
            {u"name"_s, name},
            {u"created"_s, match.has_value()},
            {u"busy"_s, m_busy.contains(name)},
            {u"caption"_s, ProjectsRules::templateCaption(match)},
            {u"accessibleLabel"_s, ProjectsRules::templateAccessibleLabel(name, match.has_value())},
        });
    }
    return rows;
}

QSet<QString> ProjectsEmptyModel::ghosts() const
{
    return ProjectsRules::readGhosts(m_defaults.value(QLatin1String(ProjectsRules::createdGhostsKey)));
}

void ProjectsEmptyModel::press(const QString &name)
{
    // A name outside the templates, or one still being created, is ignored, so a quick double
    // press cannot make two projects.
    if (!ProjectsRules::templates().contains(name) || m_busy.contains(name))
        return;
    const auto match = ProjectsRules::match(name, projects());
    QSet<QString> ids = ghosts();
    switch (ProjectsRules::press(match, ids)) {
    case ProjectsRules::Press::create: create(name); break;
    case ProjectsRules::Press::remove:
        // match holds a value here, as only a matched project can be removed. Its id is forgotten
        // in the setting before the delete is sent.
        ids.remove(match->id);
        m_defaults.setValue(QLatin1String(ProjectsRules::createdGhostsKey), ProjectsRules::writeGhosts(ids));
        m_parts.actions.deleteProject(match->id);
        break;
    case ProjectsRules::Press::nothing: break;
    }
}

QCoro::Task<> ProjectsEmptyModel::create(QString name)
{
    // Marked before the first wait, so the row shows busy and press() refuses it at once.
    m_busy.insert(name);
    Q_EMIT changed();
    // The setting and the actions outlive this view; the id is remembered
    // even when the view has gone meanwhile, so the row can still take its
    // project away later.
    Defaults &defaults = m_defaults;
    QPointer<ProjectsEmptyModel> self(this);
    const std::optional<Project> made
        = co_await m_parts.actions.createProject(NewProject{name, ProjectsRules::templateTone(name)});
    // With no project made, nothing is remembered; the row just stops being busy and can be
    // pressed again.
    if (made) {
        // Read again: another template may have been made while this one was.
        QSet<QString> ids = ProjectsRules::readGhosts(defaults.value(QLatin1String(ProjectsRules::createdGhostsKey)));
        ids.insert(made->id);
        defaults.setValue(QLatin1String(ProjectsRules::createdGhostsKey), ProjectsRules::writeGhosts(ids));
    }
    // From here on members are used, so the view must still exist; the setting above was reached
    // through its own reference.
    if (!self)
        co_return;
    m_busy.remove(name);
    Q_EMIT changed();
}

void ProjectsEmptyModel::somethingElse()
{
    m_parts.router.setSheet(RouterSheet::newProject(std::nullopt, {}));
}

#include "moc_ProjectsEmptyModel.cpp"
