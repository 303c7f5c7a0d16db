/*
 * Keeps the form's current values and works out the chip rows, hint, placeholder and counter from
 * them on each read, caching nothing. A setter that sees a new value stores it first and then
 * signals, so bindings that read again find the new state. The tap and cut methods are const: they
 * return a value, and the caller has to write it back for anything to change.
 */
#include "ui/qml/CaptureFormModel.h"

#include "api/Project.h"
#include "ui/CaptureRules.h"
#include "ui/When.h"

using namespace Qt::StringLiterals;

namespace {

QVariantList toList(const QList<CaptureRules::Chip> &chips)
{
    QVariantList out;
    for (const auto &c : chips)
        out.append(QVariantMap{{u"label"_s, c.label}, {u"selected"_s, c.selected}, {u"id"_s, c.id}});
    return out;
}

QVariant toVariant(const std::optional<QString> &v)
{
    // The nullptr variant reaches QML as null; an invalid QVariant would arrive as undefined.
    return v ? QVariant(*v) : QVariant::fromValue(nullptr);
}

} // namespace

// The clock is read anew at each call, but the zone is fetched once, here.
CaptureFormModel::CaptureFormModel(QObject *parent)
    : CaptureFormModel([] { return QDateTime::currentDateTime(); }, QTimeZone::systemTimeZone(), parent)
{ }

CaptureFormModel::CaptureFormModel(std::function<QDateTime()> now, QTimeZone zone, QObject *parent)
    : QObject(parent)
    , m_now(std::move(now))
    , m_zone(std::move(zone))
{ }

// Undefined and null from QML both become "none", while an empty string stays a value.
std::optional<QString> CaptureFormModel::optional(const QVariant &v)
{
    if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::Nullptr)
        return std::nullopt;
    return v.toString();
}

QVariant CaptureFormModel::intent() const
{
    return toVariant(m_intent);
}
QVariant CaptureFormModel::when() const
{
    return toVariant(m_when);
}
QVariant CaptureFormModel::projectId() const
{
    return toVariant(m_projectId);
}

void CaptureFormModel::setIntent(const QVariant &intent)
{
    const auto v = optional(intent);
    if (v == m_intent)
        return;
    m_intent = v;
    Q_EMIT intentChanged();
}

void CaptureFormModel::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    Q_EMIT noteChanged();
}

void CaptureFormModel::setWhen(const QVariant &when)
{
    const auto v = optional(when);
    if (v == m_when)
        return;
    m_when = v;
    Q_EMIT whenChanged();
    // The row has its own signal because it depends on the clock as well as on the chosen value.
    Q_EMIT whenChipsChanged();
}

void CaptureFormModel::setProjectId(const QVariant &projectId)
{
    const auto v = optional(projectId);
    if (v == m_projectId)
        return;
    m_projectId = v;
    Q_EMIT projectIdChanged();
    Q_EMIT projectChipsChanged();
}

void CaptureFormModel::setProjects(const QVariantList &projects)
{
    if (projects == m_projects)
        return;
    m_projects = projects;
    Q_EMIT projectsChanged();
    // The chips are built from both the list and the chosen id, so either setter must announce
    // them.
    Q_EMIT projectChipsChanged();
}

int CaptureFormModel::noteMax() const
{
    return CaptureRules::noteMax;
}

QVariantList CaptureFormModel::intentChips() const
{
    return toList(CaptureRules::intentChips(m_intent));
}

bool CaptureFormModel::showsHint() const
{
    return CaptureRules::showsGuessHint(m_intent);
}

QString CaptureFormModel::placeholder() const
{
    return When::notePlaceholder(m_intent);
}

QString CaptureFormModel::counter() const
{
    const auto n = CaptureRules::counter(m_note);
    // Zero left shows as "0"; only a missing count gives the empty string.
    return n ? QString::number(*n) : QString();
}

QVariantList CaptureFormModel::whenChips() const
{
    return toList(CaptureRules::whenChips(When::chips(m_now(), m_zone), m_when));
}

QVariantList CaptureFormModel::projectChips() const
{
    QList<Project> projects;
    for (const QVariant &v : m_projects) {
        const QVariantMap map = v.toMap();
        Project p;
        // A missing key yields an empty string, not an error.
        p.id = map.value(u"id"_s).toString();
        p.name = map.value(u"name"_s).toString();
        projects.append(p);
    }
    return toList(CaptureRules::projectChips(projects, m_projectId));
}

QString CaptureFormModel::cutNote(const QString &note) const
{
    return CaptureRules::cutNote(note);
}

QVariant CaptureFormModel::tapWhen(const QString &chipId) const
{
    // The chips are rebuilt at tap time. If "Tonight" was drawn at 17:59 and tapped at 18:00, no
    // label matches and the current value comes back unchanged.
    for (const WhenChip &chip : When::chips(m_now(), m_zone)) {
        if (chip.label == chipId)
            return toVariant(CaptureRules::tapWhen(m_when, chip.value));
    }
    return when();
}

void CaptureFormModel::refresh()
{
    // Passing time raises no signal of its own, so this makes bindings read the row again.
    Q_EMIT whenChipsChanged();
}

#include "moc_CaptureFormModel.cpp"
