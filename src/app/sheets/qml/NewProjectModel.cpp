/*
 * Drives a three-step sheet that names a project, picks its saves and shows the result. The typed
 * name, tone, due day and picks live here, while the unsorted saves, the reminder setting and the
 * stored project are read from the store each time, so store signals are passed on as changed() or
 * itemsChanged(). startPicking() and create() each start a coroutine that waits on the store or
 * the service and checks after the wait that the sheet still exists. Step 3 is reached only when
 * send() gets a project back.
 */
#include "app/sheets/qml/NewProjectModel.h"

#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/Router.h"
#include "app/sheets/SheetRules.h"
#include "design/Lu.h"
#include "ui/Dates.h"
#include "ui/DigestSlot.h"
#include "ui/Phrases.h"

#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One shared filter, built on first use. Loading, reading and the listChanged test must all name
// the same list, or the tiles would miss its updates.
const SaveFilters &unsortedFilter()
{
    static const SaveFilters filter = [] {
        SaveFilters f;
        f.unsorted = true;
        return f;
    }();
    return filter;
}

// The most unsorted saves step 2 loads.
constexpr qint64 pickBound = 1000;
// The share sheet follows the closing sheet after this long.
constexpr int shareDelayMs = 450;

} // namespace

NewProjectModel::NewProjectModel(Parts parts, std::optional<QString> suggestName, QStringList suggestIds,
                                 QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_suggestName(std::move(suggestName))
    , m_suggestIds(std::move(suggestIds))
    , m_picker(new DayPickerModel(m_parts.clock, this))
    , m_tiles(new PickList(this))
{
    m_picker->setTitle(u"When is it for?"_s);
    LibraryStore &store = m_parts.model.store();
    m_picker->setRemindersOn(store.remindersOn());
    // The picker keeps its own copy of the setting, so it is updated here before the view reads
    // the hints again.
    connect(&store, &LibraryStore::remindersOnChanged, this, [this] {
        m_picker->setRemindersOn(m_parts.model.store().remindersOn());
        Q_EMIT changed();
    });
    for (auto signal : {&LibraryStore::projectsChanged, &LibraryStore::meChanged})
        connect(&store, signal, this, &NewProjectModel::changed);
    // The signal reports which list changed; others do not touch the tiles.
    connect(&store, &LibraryStore::listChanged, this, [this](const SaveFilters &filters) {
        if (filters == unsortedFilter()) {
            refreshTiles();
            Q_EMIT itemsChanged();
            Q_EMIT changed();
        }
    });
    // This signal names no list, so the unsorted one is taken as changed.
    connect(&store, &LibraryStore::listsChanged, this, [this] {
        refreshTiles();
        Q_EMIT itemsChanged();
        Q_EMIT changed();
    });
    refreshTiles();
    connect(m_picker, &DayPickerModel::answered, this, &NewProjectModel::answer);
}

QDateTime NewProjectModel::now() const
{
    // m_parts.clock keeps its empty parts, because the picker completes only its own copy. Each
    // read therefore needs a fallback, here the store's clock.
    return m_parts.clock.now ? m_parts.clock.now() : m_parts.model.store().now();
}

Calendar NewProjectModel::calendar() const
{
    return m_parts.clock.calendar ? m_parts.clock.calendar() : Dates::calendar();
}

void NewProjectModel::refreshTiles()
{
    // Hands over the picks with the rows, so a changed list keeps its marks.
    m_tiles->setSaves(m_parts.model.store().list(unsortedFilter()).items, m_selected);
}

void NewProjectModel::setStep(int step)
{
    if (m_step == step)
        return;
    m_step = step;
    Q_EMIT changed();
}

// ---- Step 1 ----

void NewProjectModel::setName(const QString &name)
{
    const QString capped = SheetRules::capName(name);
    // Always notify: a cut name must reach the field even when it equals the old one.
    m_name = capped;
    Q_EMIT changed();
}

void NewProjectModel::setTone(const QString &tone)
{
    if (m_tone == tone)
        return;
    m_tone = tone;
    Q_EMIT changed();
}

QString NewProjectModel::cleanName() const
{
    return SheetRules::cleanName(m_name);
}

QString NewProjectModel::previewLine() const
{
    const QString due = m_dueDay ? Dates::shortDay(*m_dueDay, now(), calendar()) : u"no date"_s;
    return u"0 saves · "_s + due;
}

QVariantList NewProjectModel::chips() const
{
    QVariantList out;
    for (const QString &label : SheetRules::presetChips())
        out.append(QVariantMap{{u"label"_s, label},
                               {u"selected"_s, m_dueChip == label},
                               {u"calendar"_s, false},
                               {u"glyph"_s, QString()},
                               {u"accessibleName"_s, label}});
    // The last chip shows the day itself only when the day came from the picker; a preset's day
    // leaves it reading as the plain pick chip.
    const bool picked = m_dueChip == SheetRules::pickChip && m_dueDay;
    const QString day = picked ? Dates::prettyDay(*m_dueDay, now(), calendar()) : QString();
    out.append(QVariantMap{{u"label"_s, picked ? day : SheetRules::pickChip},
                           {u"selected"_s, m_dueChip == SheetRules::pickChip},
                           {u"calendar"_s, true},
                           {u"glyph"_s, u"calendar"_s},
                           {u"accessibleName"_s, picked ? day + u", change"_s : SheetRules::pickChip}});
    return out;
}

QString NewProjectModel::dateHint() const
{
    return SheetRules::dateHint(m_dueDay, m_parts.model.store().remindersOn(), now(), calendar());
}

void NewProjectModel::appear()
{
    // Replaces the name and the picks with the suggested ones, while the due day is kept and
    // handed to the picker.
    setName(m_suggestName.value_or(QString()));
    m_selected = QSet<QString>(m_suggestIds.begin(), m_suggestIds.end());
    refreshTiles();
    m_picker->setValue(m_dueDay);
    Q_EMIT changed();
}

void NewProjectModel::choose(const QString &chip)
{
    // No day is known yet: it arrives later through answer(), which selects this chip. Until then
    // the earlier choice stands.
    if (chip == SheetRules::pickChip)
        return;
    m_dueChip = chip;
    m_dueDay = SheetRules::presetDay(chip, now(), calendar());
    m_picker->setValue(m_dueDay);
    Q_EMIT changed();
}

void NewProjectModel::answer(const QVariant &day)
{
    // An invalid variant means the picker was cancelled, so both the day and its chip stay. It
    // must be tested before toString(), which would give an empty text and clear the date.
    if (!day.isValid())
        return;
    const QString text = day.toString();
    if (text.isEmpty()) {
        m_dueDay.reset();
        m_dueChip = u"No date"_s;
    } else {
        m_dueDay = text;
        m_dueChip = SheetRules::pickChip;
    }
    // Handing the day back makes the picker's second button offer to clear it next time, or to
    // cancel when there is none.
    m_picker->setValue(m_dueDay);
    Q_EMIT changed();
}

void NewProjectModel::startPicking()
{
    // Only from step 1: a second Return that lands while the step changes
    // must not load the list and ask for suggestions again.
    if (m_step != 1)
        return;
    // The step changes before the task starts, so the check above already stops a second call.
    setStep(2);
    m_parts.actions.run([self = QPointer(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->pick();
    });
}

QCoro::Task<> NewProjectModel::pick()
{
    QPointer<NewProjectModel> self(this);
    LibraryStore *store = &m_parts.model.store();
    // Read before the first wait, so the suggestions are for the name as it was when picking
    // began.
    const QString name = cleanName();
    co_await store->loadAll(unsortedFilter(), pickBound);
    if (!self)
        co_return;
    std::optional<QStringList> ids;
    try {
        ids = co_await store->prepick(name);
    } catch (...) {
        // No suggestions; nothing to tell.
    }
    // Checked again because the sheet may also have closed during the second wait.
    if (!self)
        co_return;
    // A failed call leaves ids empty, which becomes an empty list, and the prepick still counts as
    // done.
    m_prepicked = ids.value_or(QStringList());
    // Only adds: with a and b picked and b and c suggested, the picks become a, b and c, so
    // anything the person chose during the wait is kept.
    for (const QString &id : std::as_const(m_prepicked)) {
        m_selected.insert(id);
        m_tiles->setPicked(id, true);
    }
    m_prepickDone = true;
    Q_EMIT changed();
}

// ---- Step 2 ----

bool NewProjectModel::waiting() const
{
    const SaveList list = m_parts.model.store().list(unsortedFilter());
    // Saves already in the store end the wait even while the phase is still initial.
    return list.phase.isInitial() && list.items.isEmpty();
}

QString NewProjectModel::countLine() const
{
    const SaveList list = m_parts.model.store().list(unsortedFilter());
    return u"From "_s + Phrases::plural(list.items.size(), u"unsorted save"_s);
}

QString NewProjectModel::pickMessage() const
{
    const SaveList list = m_parts.model.store().list(unsortedFilter());
    return SheetRules::pickMessage(
        {m_prepickDone, list.items.size(), list.phase.isInitial(), m_selected.size(), m_prepicked.size()});
}

QString NewProjectModel::createLabel() const
{
    return SheetRules::pickCreateLabel(m_selected.size());
}

void NewProjectModel::toggle(const QString &saveId)
{
    // remove() returns true when the id was picked. For an unpicked id it returns false, so picked
    // becomes true and the id goes in; for a picked one it is already out and only the tile
    // changes.
    const bool picked = !m_selected.remove(saveId);
    if (picked)
        m_selected.insert(saveId);
    m_tiles->setPicked(saveId, picked);
    Q_EMIT changed();
}

void NewProjectModel::back()
{
    // Only the step changes, so the picks and the name are still there on return.
    setStep(1);
}

NewProject NewProjectModel::request() const
{
    return SheetRules::newProjectBody(m_name, m_tone, m_dueDay, m_selected, calendar());
}

void NewProjectModel::create()
{
    if (m_creating || m_step != 2)
        return;
    m_creating = true;
    Q_EMIT changed();
    // The body is built at the press, so later toggles do not alter what is sent.
    m_parts.actions.run([self = QPointer(this), body = request()]() -> QCoro::Task<> {
        if (self)
            co_await self->send(body);
    });
}

QCoro::Task<> NewProjectModel::send(NewProject request)
{
    QPointer<NewProjectModel> self(this);
    AppActions *actions = &m_parts.actions;
    const std::optional<Project> answer = co_await actions->createProject(std::move(request));
    if (!self)
        co_return;
    m_created = answer;
    m_creating = false;
    // Set directly rather than through setStep(), since the one changed() below covers all three
    // members. Without a project the step stays 2 and create() can run again.
    if (m_created)
        m_step = 3;
    Q_EMIT changed();
}

// ---- Step 3 ----

std::optional<Project> NewProjectModel::shownProject() const
{
    if (!m_created)
        return std::nullopt;
    // The store's copy comes first so that later changes to the project show; the service's answer
    // serves while the store has none.
    if (std::optional<Project> stored = m_parts.model.store().project(m_created->id))
        return stored;
    return m_created;
}

QString NewProjectModel::shownName() const
{
    const std::optional<Project> project = shownProject();
    return project ? project->name : cleanName();
}

QString NewProjectModel::shownTone() const
{
    const std::optional<Project> project = shownProject();
    const QString tone = project ? project->tone : m_tone;
    // A tone the service knows and the design does not shows as sage.
    return Lu::toneFromName(tone) ? tone : Lu::toneName(Lu::Tone::sage);
}

QString NewProjectModel::cardLine() const
{
    const std::optional<Project> project = shownProject();
    // Until a project exists, the number of picks stands in for its count.
    const qint64 saves = project ? project->saves : m_selected.size();
    QString due = u"no date"_s;
    // The project's own due date comes first, then the day chosen in step 1, then "no date".
    if (const std::optional<Dates::Due> d = project ? Dates::dueText(project->dueAt, now(), calendar()) : std::nullopt)
        due = d->phrase;
    else if (m_dueDay)
        due = Dates::shortDay(*m_dueDay, now(), calendar());
    return Phrases::plural(saves, u"save"_s) + u" · "_s + due;
}

namespace {

DigestSlot slotOf(const LibraryStore &store)
{
    // Without a loaded account there are no preferences to read, so the standard slot is used.
    return store.me() ? DigestSlot::from(store.me()->user.prefs) : DigestSlot::standard();
}

} // namespace

QString NewProjectModel::explanation() const
{
    const std::optional<Project> project = shownProject();
    const qint64 saves = project ? project->saves : m_selected.size();
    return SheetRules::summaryExplanation(saves, slotOf(m_parts.model.store()));
}

QString NewProjectModel::nextDigest() const
{
    return u"Next digest: "_s + slotOf(m_parts.model.store()).when() + u" · "_s;
}

void NewProjectModel::dismiss()
{
    const std::optional<RouterSheet> &sheet = m_parts.router.sheet();
    // Leaves any other kind of sheet open.
    if (sheet && sheet->kind() == RouterSheet::Kind::newProject)
        m_parts.router.setSheet(std::nullopt);
}

void NewProjectModel::openProject(bool thenShare)
{
    dismiss();
    Router &router = m_parts.router;
    // With no project to open, the projects tab is shown and thenShare has no effect.
    if (!m_created) {
        router.go(Router::Tab::projects);
        return;
    }
    const QString id = m_created->id;
    router.setProjectId(id);
    if (router.tab() != Router::Tab::projects)
        router.setTab(Router::Tab::projects);
    // The timer belongs to the router and the id is copied, so the share sheet still opens if this
    // model is gone by then.
    if (thenShare)
        QTimer::singleShot(shareDelayMs, &router, [&router, id] { router.setSheet(RouterSheet::share(id)); });
}

void NewProjectModel::backToProjects()
{
    dismiss();
    // Clears the open project first, so the tab does not come up on it.
    m_parts.router.setProjectId(QString());
    m_parts.router.go(Router::Tab::projects);
}

void NewProjectModel::changeDigest()
{
    // No dismiss() first: setting the new sheet replaces the current one.
    m_parts.router.setSheet(RouterSheet::digestSlot());
}

void NewProjectModel::cancel()
{
    dismiss();
}

#include "moc_NewProjectModel.cpp"
