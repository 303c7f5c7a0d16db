/*
 * Ties a day picker to one project's due date. Store signals lead to refresh(), which pushes the
 * current day and the reminder setting into the picker. The picker's answered signal leads to
 * answer(), which hands the day to the actions and clears the router's sheet. The project is
 * looked up by id at each use, so no held copy can go stale.
 */
#include "app/sheets/qml/ProjectDateModel.h"

#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/Router.h"
#include "ui/Dates.h"

using namespace Qt::StringLiterals;

// The picker is built from m_parts because the argument has already been moved from; m_parts must
// therefore stay declared before m_picker.
ProjectDateModel::ProjectDateModel(Parts parts, QString projectId, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_projectId(std::move(projectId))
    , m_picker(new DayPickerModel(m_parts.picker, this))
{
    m_picker->setTitle(u"When is it for?"_s);
    LibraryStore &store = m_parts.model.store();
    for (auto signal : {&LibraryStore::projectsChanged, &LibraryStore::projectPagesChanged,
                        &LibraryStore::remindersOnChanged, &LibraryStore::meChanged})
        connect(&store, signal, this, &ProjectDateModel::refresh);
    connect(&store, &LibraryStore::projectPageChanged, this, &ProjectDateModel::refresh);
    connect(m_picker, &DayPickerModel::answered, this, &ProjectDateModel::answer);
    // Fills the picker at once, without waiting for a store signal.
    refresh();
}

std::optional<QString> ProjectDateModel::currentDay() const
{
    const std::optional<Project> project = m_parts.model.store().project(m_projectId);
    if (!project || !project->dueAt)
        return std::nullopt;
    // One moment can fall on different days in different time zones, so the day is worked out in
    // the picker's own calendar when it has one.
    const Calendar calendar = m_parts.picker.calendar ? m_parts.picker.calendar() : Dates::calendar();
    return Dates::ymd(*project->dueAt, calendar);
}

void ProjectDateModel::refresh()
{
    m_picker->setValue(currentDay());
    m_picker->setRemindersOn(m_parts.model.store().remindersOn());
}

void ProjectDateModel::answer(const QVariant &day)
{
    if (day.isValid()) {
        if (const std::optional<Project> project = m_parts.model.store().project(m_projectId)) {
            const QString text = day.toString();
            m_parts.actions.setDate(*project, text.isEmpty() ? std::nullopt : std::optional<QString>(text));
        }
    }
    // Closes this sheet, never one that has replaced it meanwhile.
    if (m_parts.router.sheet() == RouterSheet::projectDate(m_projectId))
        m_parts.router.setSheet(std::nullopt);
}

#include "moc_ProjectDateModel.cpp"
