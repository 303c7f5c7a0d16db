/*
 * Creates a project from a typed name and a tone, then moves one save into it. create() checks
 * canCreate(), freezes the request and starts send(), which waits for the service and may outlive
 * the sheet. m_creating blocks a second request during the wait, and m_done blocks it after a
 * success.
 */
#include "app/sheets/qml/NameProjectModel.h"

#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "app/sheets/SheetRules.h"
#include "ui/Graphemes.h"

using namespace Qt::StringLiterals;

NameProjectModel::NameProjectModel(Parts parts, QString saveId, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
    , m_saveId(std::move(saveId))
{ }

QString NameProjectModel::saveGoneText()
{
    return u"Project created. The save was gone, so it stayed out."_s;
}

void NameProjectModel::setName(const QString &name)
{
    // Emits even when the capped name equals the old one, so a field holding a longer text reads
    // the cut one back.
    m_name = SheetRules::capName(name);
    Q_EMIT changed();
}

void NameProjectModel::setTone(const QString &tone)
{
    if (m_tone == tone)
        return;
    m_tone = tone;
    Q_EMIT changed();
}

bool NameProjectModel::named() const
{
    return !SheetRules::trimName(m_name).isEmpty();
}

QVariantList NameProjectModel::suggestions() const
{
    QVariantList out;
    // The match is on the raw name: a suggestion with a space typed after it is no longer
    // selected.
    for (const QString &label : SheetRules::nameSuggestions())
        out.append(QVariantMap{{u"label"_s, label}, {u"selected"_s, m_name == label}});
    return out;
}

QString NameProjectModel::createLabel() const
{
    return SheetRules::nameCreateLabel(m_name);
}

bool NameProjectModel::canCreate() const
{
    return named() && !m_creating && !m_done;
}

void NameProjectModel::create()
{
    if (!canCreate())
        return;
    m_creating = true;
    Q_EMIT changed();
    // Trimmed before it is cut, so leading spaces do not use up the cap.
    NewProject request{Graphemes::left(SheetRules::trimName(m_name), SheetRules::nameCap), m_tone};
    m_parts.actions.run([self = QPointer(this), request]() -> QCoro::Task<> {
        if (self)
            co_await self->send(request);
    });
}

QCoro::Task<> NameProjectModel::send(NewProject request)
{
    // The sheet may close while the service answers (Escape); the save is
    // moved all the same, so everything needed after the wait is held here.
    QPointer<NameProjectModel> self(this);
    // These point to objects outside the sheet, so they do not depend on it staying open.
    AppActions *actions = &m_parts.actions;
    AppModel *model = &m_parts.model;
    const QString saveId = m_saveId;
    const std::optional<Project> project = co_await actions->createProject(std::move(request));
    if (project) {
        // Looked up only after the wait, so the save is moved as the store holds it now.
        if (const std::optional<Save> save = model->store().save(saveId))
            actions->move(*save, project->id);
        else
            actions->toaster().show(saveGoneText());
    }
    // Members may be used only below this check.
    if (!self)
        co_return;
    m_creating = false;
    if (project) {
        // m_creating is already false again, so from here m_done alone keeps canCreate() false.
        m_done = true;
        dismiss();
    }
    Q_EMIT changed();
}

void NameProjectModel::dismiss()
{
    // Closes only this save's sheet; if the router has moved on to another one, that stays.
    if (m_parts.router.sheet() == RouterSheet::nameProject(m_saveId))
        m_parts.router.setSheet(std::nullopt);
}

void NameProjectModel::cancel()
{
    dismiss();
}

#include "moc_NameProjectModel.cpp"
