/*
 * Holds one chosen day and works out the panel's texts, chips and labels from it whenever they are
 * read, using the clock and calendar in m_env. Days from the month calendar, the quick-day chips
 * and the starting-day rule all pass through setDate(), whose change signal tells the view to read
 * again. The answering methods only emit answered(); m_value changes only when the owner calls
 * setValue().
 */
#include "app/sheets/qml/DayPickerModel.h"

#include "app/sheets/SheetRules.h"
#include "ui/Dates.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

DayPickerModel::Environment DayPickerModel::completed(Environment env)
{
    if (!env.now)
        env.now = [] { return QDateTime::currentDateTime(); };
    if (!env.calendar)
        env.calendar = [] { return Dates::calendar(); };
    // Must come after the calendar is filled in, since the default grid takes its time zone from
    // env.calendar().
    if (!env.grid)
        env.grid = MonthGrid(env.calendar().zone(), QLocale::system());
    return env;
}

DayPickerModel::DayPickerModel(QObject *parent)
    : DayPickerModel(Environment{}, parent)
{ }

// m_env is declared before m_calendar and m_date, so it is complete when their initialisers read
// the grid and the clock.
DayPickerModel::DayPickerModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(completed(std::move(environment)))
    , m_calendar(new MonthCalendarModel(*m_env.grid, m_env.now, this))
    , m_date(now())
{
    connect(this, &DayPickerModel::dateChanged, this, &DayPickerModel::hintChanged);
    // The month calendar shows the chosen day, and a day clicked or keyed in
    // it becomes the chosen day.
    m_calendar->setEarliest(m_date);
    m_calendar->setDay(m_date);
    connect(this, &DayPickerModel::dateChanged, m_calendar, [this] { m_calendar->setDay(m_date); });
    // With the line above this forms a loop: a new date goes to the calendar, which may report it
    // back. The equality test in setDate() ends it.
    connect(m_calendar, &MonthCalendarModel::dayChanged, this, [this] { setDate(m_calendar->day()); });
    connect(this, &DayPickerModel::remindersOnChanged, this, &DayPickerModel::hintChanged);
}

QDateTime DayPickerModel::now() const
{
    return m_env.now();
}

Calendar DayPickerModel::cal() const
{
    return m_env.calendar();
}

void DayPickerModel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void DayPickerModel::setValue(const std::optional<QString> &value)
{
    // No value and an empty string differ here: clears() is false for the first and true for the
    // second.
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
}

void DayPickerModel::setRemindersOn(bool on)
{
    if (on == m_remindersOn)
        return;
    m_remindersOn = on;
    Q_EMIT remindersOnChanged();
}

void DayPickerModel::setDate(const QDateTime &date)
{
    // QDateTime compares instants, so another time on the same day still counts as a change.
    if (!date.isValid() || date == m_date)
        return;
    m_date = date;
    Q_EMIT dateChanged();
}

QDateTime DayPickerModel::earliest() const
{
    return now();
}

QString DayPickerModel::chosenDay() const
{
    return Dates::ymd(m_date, cal());
}

QString DayPickerModel::distance() const
{
    return Dates::distance(chosenDay(), now(), cal());
}

QString DayPickerModel::hint() const
{
    return Dates::projectRemindHint(chosenDay(), m_remindersOn, now(), cal());
}

QVariantList DayPickerModel::chips() const
{
    const QString chosen = chosenDay();
    QVariantList out;
    for (const Dates::QuickDay &day : Dates::quickDays(now(), cal())) {
        out.append(QVariantMap{{u"label"_s, day.label}, {u"day"_s, day.ymd}, {u"selected"_s, day.ymd == chosen}});
    }
    return out;
}

QString DayPickerModel::setLabel() const
{
    return u"Set "_s + Dates::prettyDay(chosenDay(), now(), cal());
}

QString DayPickerModel::secondLabel() const
{
    return clears() ? u"Clear date"_s : u"Cancel"_s;
}

void DayPickerModel::appear()
{
    const Calendar c = cal();
    // The limit is read again because the model may have been built on an earlier day.
    m_calendar->setEarliest(now());
    // When the rule gives no day, or its text yields no date, the earlier choice stays.
    if (const auto day = SheetRules::startingDay(m_value, now(), c)) {
        if (const auto start = Dates::date(*day, c))
            setDate(*start);
    }
}

void DayPickerModel::pickChip(int index)
{
    const QList<Dates::QuickDay> days = Dates::quickDays(now(), cal());
    // The quick days are computed afresh, so the index is checked against the present list, not
    // the one the view drew.
    if (index < 0 || index >= days.size())
        return;
    if (const auto start = Dates::date(days[index].ymd, cal()))
        setDate(*start);
}

void DayPickerModel::set()
{
    Q_EMIT answered(chosenDay());
}

void DayPickerModel::second()
{
    Q_EMIT answered(clears() ? QVariant(QString(u""_s)) : QVariant());
}

void DayPickerModel::cancel()
{
    Q_EMIT answered(QVariant());
}

#include "moc_DayPickerModel.cpp"
