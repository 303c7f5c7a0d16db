/*
 * Backs the notifications, digest slot and reminder sheets: turns store records into text and rows
 * for QML, and turns presses into edits sent through AppActions. The notification switches are
 * sent one at a time as they are flipped, while the other two sheets hold a pending choice until a
 * button is pressed. In the reminder model every change of the chosen moment or its quick pick
 * after construction goes through setAt(), which signals the month calendar and the derived texts.
 * A 15-second timer moves the model's idea of now, and with it what counts as past. Closing
 * compares the router's current sheet first, so a late close leaves a successor in place.
 */
#include "app/profile/qml/SettingsModels.h"

#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/Router.h"
#include "app/profile/SettingsRules.h"
#include "ui/Dates.h"
#include "ui/When.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

// Closes the sheet `sheet` when it is still the one up.
void closeSheet(Router &router, const RouterSheet &sheet)
{
    if (router.sheet() == sheet)
        router.setSheet(std::nullopt);
}

} // namespace

// ---- Notifications ----

NotificationsModel::NotificationsModel(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
{
    // Both sources are watched because rows() reads the store's record first and falls back to the
    // app model's user while there is none.
    connect(&m_parts.model.store(), &LibraryStore::meChanged, this, &NotificationsModel::changed);
    connect(&m_parts.model, &AppModel::userChanged, this, &NotificationsModel::changed);
}

QVariantList NotificationsModel::rows() const
{
    const std::optional<Me> &me = m_parts.model.store().me();
    // Without a store record the switches come from the app model's user, yet the slot below still
    // falls back to the standard one, so the two can have different sources.
    const NotifyPrefs on = settings::switches(me ? std::optional<User>(me->user) : m_parts.model.user());
    // The slot comes from the store's record only.
    const DigestSlot slot = settings::storedSlot(me).value_or(DigestSlot::standard());
    QVariantList rows;
    for (const settings::Channel &channel : settings::channels())
        rows.append(
            QVariantMap{{u"label"_s, channel.label}, {u"sub"_s, channel.sub(slot)}, {u"on"_s, on.*channel.key}});
    return rows;
}

void NotificationsModel::setChannel(int index, bool on)
{
    // The index refers to settings::channels(), the same list rows() walks, so a row's position is
    // its channel. An index outside it sends nothing.
    if (index < 0 || index >= settings::channels().size())
        return;
    const auto patch = settings::notifyPatch(settings::channels().at(index), on);
    AppActions *actions = &m_parts.actions;
    // The task captures the actions object and a finished patch, not this model, so it needs
    // nothing from the sheet once started.
    actions->run([actions, patch]() -> QCoro::Task<> { co_await actions->setNotify(patch); });
}

void NotificationsModel::done()
{
    closeSheet(m_parts.router, RouterSheet::notifications());
}

// ---- Digest slot ----

DigestSlotModel::DigestSlotModel(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
    , m_slot(settings::storedSlot(m_parts.model.store().me()).value_or(DigestSlot::standard()))
{ }

QString DigestSlotModel::summary() const
{
    return u"Zib brings your three picks on "_s + m_slot.phrase();
}

QString DigestSlotModel::confirmLabel() const
{
    return u"Set "_s + m_slot.label();
}

QVariantList DigestSlotModel::weekdays() const
{
    QVariantList days;
    // Only the weekday matters here; the hour 9 just completes the slot value and does not reach
    // the entry. The label is the first three letters of the name, such as "Sun".
    for (int d = 0; d < 7; ++d) {
        const QString name = DigestSlot{d, 9}.day();
        days.append(QVariantMap{{u"label"_s, name.left(3)}, {u"name"_s, name}, {u"weekday"_s, d}});
    }
    return days;
}

QVariantList DigestSlotModel::hourRows() const
{
    QVariantList rows;
    for (const QList<int> &hours : settings::hourRows()) {
        QVariantList row;
        for (int h : hours)
            row.append(QVariantMap{{u"label"_s, DigestSlot::hourLabel(h)}, {u"hour"_s, h}});
        // Wrapping the row in a QVariant keeps it nested. Appending the bare list would pick
        // QList's list overload and splice its entries into one flat list.
        rows.append(QVariant(row));
    }
    return rows;
}

void DigestSlotModel::pickWeekday(int weekday)
{
    // Picking the chosen day again emits nothing, so bindings are not re-read for no change. The
    // choice stays local until confirm().
    if (weekday == m_slot.weekday)
        return;
    m_slot.weekday = weekday;
    Q_EMIT slotChanged();
}

void DigestSlotModel::pickHour(int hour)
{
    if (hour == m_slot.hour)
        return;
    m_slot.hour = hour;
    Q_EMIT slotChanged();
}

void DigestSlotModel::confirm()
{
    // The stored slot as it is at the press.
    if (settings::slotSends(m_slot, settings::storedSlot(m_parts.model.store().me()))) {
        AppActions *actions = &m_parts.actions;
        const auto weekday = int(m_slot.weekday);
        const auto hour = int(m_slot.hour);
        actions->run([actions, weekday, hour]() -> QCoro::Task<> { co_await actions->setDigestSlot(weekday, hour); });
    }
    // The close does not depend on the edit: it happens when nothing was sent, and before a sent
    // edit has reported its result.
    close();
}

void DigestSlotModel::cancel()
{
    close();
}

void DigestSlotModel::close()
{
    closeSheet(m_parts.router, RouterSheet::digestSlot());
}

// ---- Reminder ----

ReminderModel::ReminderModel(Parts parts, QString saveId, QObject *parent)
    : ReminderModel(parts, std::move(saveId), Environment{}, parent)
{ }

// Members initialise in the order they are declared, and that order matters: the environment is
// completed first because the calendar dereferences its grid and m_now calls its clock. The
// calendar is a child of this object and is deleted with it.
ReminderModel::ReminderModel(Parts parts, QString saveId, Environment environment, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
    , m_saveId(std::move(saveId))
    , m_env(DayPickerModel::completed(std::move(environment)))
    , m_calendar(new MonthCalendarModel(*m_env.grid, m_env.now, this))
    , m_now(m_env.now())
    , m_at(m_now.addSecs(3600))
    , m_chip(u"In 1 hour"_s)
{
    // Chaining both signals into stateChanged lets a texts-only binding listen to one signal, and
    // spares setAt() and tick() a second emit.
    connect(this, &ReminderModel::atChanged, this, &ReminderModel::stateChanged);
    connect(this, &ReminderModel::nowChanged, this, &ReminderModel::stateChanged);
    LibraryStore &store = m_parts.model.store();
    // These changes can alter what the store gives for the hint and the save's current moment, so
    // the derived texts are read again. They do not touch m_at: a choice in progress survives a
    // store update.
    for (auto signal : {&LibraryStore::remindersOnChanged, &LibraryStore::saveCacheChanged, &LibraryStore::listsChanged,
                        &LibraryStore::projectPagesChanged, &LibraryStore::digestChanged})
        connect(&store, signal, this, &ReminderModel::stateChanged);
    // Runs before the calendar is connected. It writes m_at without a signal, and the setDay()
    // call below carries the result over.
    open();
    // The month calendar shows the chosen moment; a day chosen there keeps
    // the time of day and drops the quick pick.
    m_calendar->setEarliest(m_now);
    m_calendar->setDay(m_at);
    connect(this, &ReminderModel::atChanged, m_calendar, [this] { m_calendar->setDay(m_at); });
    connect(m_calendar, &MonthCalendarModel::dayChanged, this, [this] {
        // Setting the calendar from m_at can come back here as dayChanged. The comparison ends
        // that loop, and it also keeps a quick pick from being dropped by its own echo.
        if (m_calendar->day() != m_at)
            setAt(m_calendar->day(), std::nullopt);
    });
    m_clock.setInterval(tickMs);
    connect(&m_clock, &QTimer::timeout, this, &ReminderModel::tick);
    m_clock.start();
}

Calendar ReminderModel::cal() const
{
    return m_env.calendar();
}

std::optional<QString> ReminderModel::currentMoment() const
{
    return settings::currentMoment(m_parts.model.store().save(m_saveId));
}

void ReminderModel::open()
{
    const QDateTime current = m_env.now();
    // A save with a usable moment opens on it with no quick pick marked. Otherwise the initial "In
    // 1 hour" mark stays and m_at takes that pick's date; should no pick carry the label, the
    // constructor's now plus 3600 seconds remains.
    if (const std::optional<QDateTime> moment = settings::openingMoment(currentMoment(), current, cal())) {
        m_at = *moment;
        m_chip.reset();
        return;
    }
    for (const Dates::QuickPick &pick : Dates::quickMoments(current, cal())) {
        if (pick.label == u"In 1 hour"_s)
            m_at = pick.date;
    }
}

void ReminderModel::setAt(const QDateTime &at, std::optional<QString> chip)
{
    // Both comparisons must come before the assignments. A moved moment emits atChanged, which
    // already leads to stateChanged; a changed pick at the same moment needs stateChanged alone,
    // to refresh the chips and the button label.
    const bool moved = at != m_at;
    const bool picked = chip != m_chip;
    m_at = at;
    m_chip = std::move(chip);
    if (moved)
        Q_EMIT atChanged();
    else if (picked)
        Q_EMIT stateChanged();
}

QString ReminderModel::distance() const
{
    return past() ? QString() : Dates::nearMoment(m_at, m_now, cal());
}

QString ReminderModel::hint() const
{
    return Dates::whenHint(When::isoMoment(m_at, cal().zone()), m_parts.model.store().remindersOn(), m_now, cal());
}

QVariantList ReminderModel::chips() const
{
    QVariantList chips;
    // Selection goes by label, not by date, so a time typed by hand marks no chip even when it
    // equals one. The dates also shift with m_now while the label holds.
    for (const Dates::QuickPick &pick : Dates::quickMoments(m_now, cal()))
        chips.append(QVariantMap{{u"label"_s, pick.label}, {u"selected"_s, m_chip == pick.label}});
    return chips;
}

int ReminderModel::hour() const
{
    return cal().time(m_at).hour();
}

int ReminderModel::minute() const
{
    return cal().time(m_at).minute();
}

QString ReminderModel::clockText() const
{
    return Dates::clock(m_at, cal());
}

QString ReminderModel::remindLabel() const
{
    return settings::remindLabel(m_chip, m_at, m_now, cal());
}

QString ReminderModel::secondLabel() const
{
    return currentMoment() ? u"Clear reminder"_s : u"Cancel"_s;
}

void ReminderModel::pickChip(int index)
{
    // Built from m_now like chips(), so the index means the same entry the person saw, not one
    // from a list made at a later moment.
    const QList<Dates::QuickPick> picks = Dates::quickMoments(m_now, cal());
    if (index < 0 || index >= picks.size())
        return;
    setAt(picks.at(index).date, picks.at(index).label);
}

void ReminderModel::setTime(int hour, int minute)
{
    const Calendar calendar = cal();
    // Out-of-range fields are pulled to the nearest limit, so 24:75 becomes 23:59. The day is kept
    // and the time is placed in the calendar's own terms; if that gives no valid moment, the old
    // one stays.
    const QDateTime at = calendar.at(calendar.day(m_at), QTime(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59)));
    if (at.isValid())
        setAt(at, std::nullopt);
}

void ReminderModel::setClock(int clockHour, int minute, bool pm)
{
    // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM gives 0, 12 PM gives
    // 12 and 7 PM gives 19.
    setTime(std::clamp(clockHour, 1, 12) % 12 + (pm ? 12 : 0), minute);
}

void ReminderModel::tick()
{
    // Only now moves; m_at stays, so a moment left waiting can become past while the sheet is
    // open.
    m_now = m_env.now();
    m_calendar->setEarliest(m_now);
    Q_EMIT nowChanged();
}

void ReminderModel::remind()
{
    const std::optional<Save> save = m_parts.model.store().save(m_saveId);
    // A save that has left the store has nothing to be written to, so the sheet just closes.
    if (!save) {
        close();
        return;
    }
    // The moment is settled at the press: a relative pick counts from now,
    // and a moment that has just passed is not written; the sheet then stays
    // and shows it as past.
    const QDateTime pressed = m_env.now();
    const std::optional<QDateTime> moment = settings::pressMoment(m_chip, m_at, pressed);
    if (!moment) {
        // Brings m_now up to the press at once; the sheet could otherwise show the moment as still
        // ahead until the next timer tick.
        tick();
        return;
    }
    write(*save, When::isoMoment(*moment, cal().zone()));
    close();
}

void ReminderModel::second()
{
    const std::optional<Save> save = m_parts.model.store().save(m_saveId);
    // Follows the same test as secondLabel(): with no current moment this is a plain cancel, and
    // free text in the save's `when` is left alone.
    if (save && currentMoment())
        write(*save, std::nullopt);
    close();
}

void ReminderModel::write(const Save &save, const std::optional<QString> &when)
{
    SavePatch patch;
    // No value means an explicit clear in the patch, which is different from leaving the field
    // out.
    patch.when = when ? Patch<QString>::set(*when) : Patch<QString>::clear();
    AppActions *actions = &m_parts.actions;
    actions->run([actions, save, patch]() -> QCoro::Task<> { co_await actions->patch(save, patch); });
}

void ReminderModel::close()
{
    // The timer stops even when another sheet is up and the router is left unchanged.
    m_clock.stop();
    closeSheet(m_parts.router, RouterSheet::reminder(m_saveId));
}

#include "moc_SettingsModels.cpp"
