/*
 * Works out what an edit does to a project, save or user before the service answers, and how a
 * refused project or account edit is taken back. The functions take records by value and return
 * the changed copy, so storing it is the caller's part. To undo an edit, the caller must have kept
 * the record from before it and the result of applying(); reverting() compares both with the
 * current record, field by field. Due dates and reminders with a time share one strict parser,
 * which gives nothing for text it cannot read.
 */
#include "store/LocalEdits.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace LocalEdits {

namespace {

// The three states of a patched field, read in one place.
enum class Change { Keep, Set, Clear };

// An absent patch leaves the field alone; a present one either clears it or carries a value. Call
// value() on the patch only in the Set case.
template<class P> Change changeOf(const std::optional<P> &patch)
{
    if (!patch)
        return Change::Keep;
    return patch->isClear() ? Change::Clear : Change::Set;
}

// An ISO-8601 date-time "YYYY-MM-DDTHH:MM:SS" with an optional fraction and a
// zone of "Z", "+HHMM" or "+HH:MM".
std::optional<QDateTime> parseInstant(const QString &text, bool allowFraction)
{
    static const QRegularExpression withFraction(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d+)?(Z|[+-]\d{2}:?\d{2})$)"));
    // The empty group stands where the fraction would be, so the zone is group 8 in both patterns.
    static const QRegularExpression whole(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})()(Z|[+-]\d{2}:?\d{2})$)"));
    const QRegularExpressionMatch m = (allowFraction ? withFraction : whole).match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The patterns check only the digits; this refuses dates such as 2025-02-30 and times such as
    // 24:00:00.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (!m.captured(7).isEmpty()) {
        // Milliseconds from the first three digits of the fraction.
        const QString digits = (m.captured(7).mid(1) + QStringLiteral("00")).left(3);
        // ".5" is padded to "500" and adds 500 ms; ".123456" is cut to 123 ms.
        time = time.addMSecs(digits.toInt());
    }
    const QString zone = m.captured(8);
    int offset = 0;
    if (zone != QLatin1StringView("Z")) {
        // Without the colon both spellings read alike: "+05:30" becomes "0530", so 5 hours and 30
        // minutes, an offset of 19800 seconds.
        const QString hhmm = QString(zone.mid(1)).remove(QLatin1Char(':'));
        const int hours = hhmm.left(2).toInt(), minutes = hhmm.mid(2).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offset = (hours * 60 + minutes) * 60 * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    // The result is in UTC: 2025-03-01T00:00:00+01:00 becomes 2025-02-28T23:00:00Z.
    return QDateTime(date, time, QTimeZone(offset)).toUTC();
}

} // namespace

const QStringList &tonePalette()
{
    static const QStringList palette{QStringLiteral("sage"),  QStringLiteral("clay"),  QStringLiteral("sand"),
                                     QStringLiteral("blush"), QStringLiteral("slate"), QStringLiteral("olive")};
    return palette;
}

// For "slate" at index 4 the steps wrap round to 0 and 2, which gives slate, sage, sand. An
// unknown tone has index -1, raised to 0: it stays first as given, followed by sand and slate.
QList<QString> toneTrio(const QString &tone)
{
    const QStringList &palette = tonePalette();
    const qsizetype i = std::max<qsizetype>(0, palette.indexOf(tone));
    return {tone, palette[(i + 2) % palette.size()], palette[(i + 4) % palette.size()]};
}

std::optional<QDateTime> parseDueAt(const QString &text)
{
    return parseInstant(text, false);
}

Project optimisticProject(const NewProject &request, const QString &id, const QDateTime &now)
{
    // Nothing is acted on yet, so all saves count as left: three ids give saves 3, acted 0, left
    // 3. Without ids both counts are 0.
    const qint64 count = request.saveIds ? request.saveIds->size() : 0;
    Project p;
    p.id = id;
    p.name = request.name;
    p.tone = request.tone;
    p.tones = toneTrio(request.tone);
    // A text that parseDueAt() refuses leaves the project without a due date.
    if (request.dueAt)
        p.dueAt = parseDueAt(*request.dueAt);
    p.hint = QStringLiteral("new");
    p.saves = count;
    p.acted = 0;
    p.pct = 0.0;
    p.left = count;
    p.role = QStringLiteral("owner");
    p.createdAt = now;
    return p;
}

Project applying(Project project, const ProjectPatch &patch, const std::optional<QDateTime> &dueAt)
{
    if (patch.name)
        project.name = *patch.name;
    if (patch.tone)
        project.tone = *patch.tone;
    switch (changeOf(patch.dueAt)) {
    case Change::Keep: break;
    case Change::Clear: project.dueAt.reset(); break;
    case Change::Set:
        // Without an instant from the caller the old date stays; the patch's text is not parsed
        // here.
        if (dueAt)
            project.dueAt = dueAt;
        break;
    }
    // A new due text arrives with the service's answer.
    if (changeOf(patch.due) == Change::Clear)
        project.due.reset();
    return project;
}

// A project stays shared only while more than one member remains: two members less one is no
// longer shared. Without a member list it counts as not shared.
Project removingMember(Project project, const QString &userId)
{
    if (project.members) {
        project.members->removeIf([&](const ProjectMember &m) { return m.id == userId; });
        project.shared = project.members->size() > 1;
    } else {
        project.shared = false;
    }
    return project;
}

std::optional<QDateTime> reminderTime(const QString &when, const QDateTime &now, const QTimeZone &zone)
{
    static const QRegularExpression dateTimeStart(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2})"));
    static const QRegularExpression dayOnly(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})$)"));
    std::optional<QDateTime> at;
    // The start of the text picks the branch, but the whole must still parse: "2025-03-01T09:00"
    // lacks seconds and zone and gives nothing.
    if (dateTimeStart.match(when).hasMatch()) {
        at = parseInstant(when, true);
        if (!at)
            at = parseInstant(when, false);
    } else if (const auto m = dayOnly.match(when); m.hasMatch()) {
        const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (day.isValid())
            at = QDateTime(day, QTime(9, 0), zone);
    }
    // The optional can hold an invalid date-time, hence the isValid() test. A moment equal to now
    // is already too late.
    if (at && at->isValid() && *at > now)
        return at;
    return std::nullopt;
}

Save applying(Save save, const SavePatch &patch, const QDateTime &now, const QTimeZone &zone)
{
    // A patched intent is also marked as the user's own choice, even when the value is the same.
    if (patch.intent) {
        save.intent = *patch.intent;
        save.intentSetByUser = true;
    }
    if (patch.title)
        save.title = *patch.title;
    if (patch.tags)
        save.tags = *patch.tags;
    switch (changeOf(patch.why)) {
    case Change::Keep: break;
    case Change::Clear: save.why.reset(); break;
    case Change::Set: save.why = patch.why->value(); break;
    }
    switch (changeOf(patch.when)) {
    case Change::Keep: break;
    case Change::Clear:
        save.when.reset();
        save.remindAt.reset();
        break;
    case Change::Set:
        save.when = patch.when->value();
        // The reminder always follows the new moment. Free words or a past time give nothing, and
        // that clears an earlier reminder.
        save.remindAt = reminderTime(*save.when, now, zone);
        break;
    }
    switch (changeOf(patch.projectId)) {
    case Change::Keep: break;
    case Change::Clear: save.projectId.reset(); break;
    case Change::Set: save.projectId = patch.projectId->value(); break;
    }
    return save;
}

User applying(User user, const MePatch &patch)
{
    if (patch.name)
        user.name = *patch.name;
    if (patch.timezone)
        user.timezone = *patch.timezone;
    if (patch.appearance)
        user.appearance = *patch.appearance;
    if (!patch.prefs || !user.prefs)
        return user; // settings of a person without any wait for the service
    const auto &q = *patch.prefs;
    Prefs f = *user.prefs;
    if (q.digestWeekday)
        f.digestWeekday = *q.digestWeekday;
    if (q.digestHour)
        f.digestHour = *q.digestHour;
    // The nudges switch sets four channels together and leaves email as it was. Without stored
    // channels only the switch itself changes.
    if (q.nudges) {
        f.nudges = *q.nudges;
        if (f.notify) {
            const bool on = f.nudges != QLatin1StringView("off");
            f.notify->digest = on;
            f.notify->reminders = on;
            f.notify->streak = on;
            f.notify->shared = on;
        }
    }
    // Runs after the nudges so that single channels win within one patch: nudges "off" with digest
    // on first turns the four off, then digest on, and the nudges end as "gentle".
    if (q.notify) {
        const auto &n = *q.notify;
        const bool nudgesOn = f.nudges != QLatin1StringView("off");
        // Without stored channels, the four start from the nudges and email starts as on.
        const NotifyPrefs base = f.notify.value_or(NotifyPrefs{nudgesOn, nudgesOn, nudgesOn, nudgesOn, true});
        NotifyPrefs next{
            n.digest.value_or(base.digest), n.reminders.value_or(base.reminders), n.streak.value_or(base.streak),
            n.shared.value_or(base.shared), n.email.value_or(base.email),
        };
        f.notify = next;
        // Email does not count here: with the other four off, the nudges are "off" even if email
        // is on.
        f.nudges = (next.digest || next.reminders || next.streak || next.shared) ? QStringLiteral("gentle")
                                                                                 : QStringLiteral("off");
    }
    user.prefs = std::move(f);
    return user;
}

namespace {

// Puts `was` back in `now` when the edit changed it and `now` still holds the edit's value.
template<class T> void undo(T &now, const T &was, const T &edited)
{
    // If the edit turned A into B, a current B goes back to A, while a C set since then stays.
    if (edited != was && now == edited)
        now = was;
}

} // namespace

// Covers the fields that applying() can change in a project; the rest stays as in `current`. A
// field added there needs its undo here.
Project reverting(Project current, const Project &before, const Project &applied)
{
    undo(current.name, before.name, applied.name);
    undo(current.tone, before.tone, applied.tone);
    undo(current.dueAt, before.dueAt, applied.dueAt);
    undo(current.due, before.due, applied.due);
    return current;
}

User reverting(User current, const User &before, const User &applied)
{
    undo(current.name, before.name, applied.name);
    undo(current.timezone, before.timezone, applied.timezone);
    undo(current.appearance, before.appearance, applied.appearance);
    if (!current.prefs || !before.prefs || !applied.prefs)
        return current; // the edit left a person without preferences alone
    Prefs &now = *current.prefs;
    const Prefs &was = *before.prefs;
    const Prefs &edited = *applied.prefs;
    undo(now.digestWeekday, was.digestWeekday, edited.digestWeekday);
    undo(now.digestHour, was.digestHour, edited.digestHour);
    undo(now.nudges, was.nudges, edited.nudges);
    if (!was.notify && edited.notify && now.notify == edited.notify) {
        // The edit gave the channels their first values, and nothing changed them since: they go again.
        now.notify.reset();
        return current;
    }
    if (!now.notify || !edited.notify)
        return current;
    // Without stored channels the person had them as the nudges gave them
    // (applying() starts from the same); each channel the edit changed goes
    // back alone, so a later edit's channel stays as that edit left it.
    const bool nudgesOn = was.nudges != QLatin1StringView("off");
    const NotifyPrefs base = was.notify.value_or(NotifyPrefs{nudgesOn, nudgesOn, nudgesOn, nudgesOn, true});
    // Say nudges were on with no channels stored, the edit turned digest off, and a later edit
    // turned streak off. Digest still holds the edit's value and goes back on; streak was not
    // changed by the refused edit, so it stays off.
    undo(now.notify->digest, base.digest, edited.notify->digest);
    undo(now.notify->reminders, base.reminders, edited.notify->reminders);
    undo(now.notify->streak, base.streak, edited.notify->streak);
    undo(now.notify->shared, base.shared, edited.notify->shared);
    undo(now.notify->email, base.email, edited.notify->email);
    return current;
}

} // namespace LocalEdits
