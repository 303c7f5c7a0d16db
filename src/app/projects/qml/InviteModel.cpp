/*
 * Loads the preview behind an invite token and joins its project, in two coroutines that run
 * detached from their callers. fetch() moves the phase from loading to ready or failed through
 * setPhase(), which keeps phase, preview and `gone` in step; accept() sends the join and either
 * leads to the project, fetches again or toasts. Both may resume after the model is destroyed, so
 * they hold a QPointer to it and test that before touching a member. m_serial numbers the loads,
 * so that only the newest one may show its result.
 */
#include "app/projects/qml/InviteModel.h"

#include "api/APIError.h"
#include "app/core/AppModel.h"
#include "app/core/DeepLink.h"
#include "app/core/ErrorPresentation.h"
#include "app/core/Party.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "store/LibraryStore.h"
#include "ui/Dates.h"

#include <QPointer>
#include <QVariantMap>

#include <qcorotask.h>

using namespace Qt::StringLiterals;

namespace {

// Lets a started task run on by itself.
void detach(QCoro::Task<> &&task)
{
    // Destroying a QCoro task does not cancel its coroutine, which goes on after this local is
    // gone. Nobody awaits it then, so an exception leaving it would reach no caller; fetch() and
    // accept() catch those of their service calls themselves.
    QCoro::Task<> running = std::move(task);
}

} // namespace

InviteModel::InviteModel(Parts parts, QString token, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_token(std::move(token))
{
    // userId and message() depend on who is signed in, so their bindings must be read again when
    // that changes.
    connect(&m_parts.model.store(), &LibraryStore::userIdChanged, this, &InviteModel::changed);
    // A QCoro task runs at once up to its first suspension, so a token of the wrong shape has
    // already failed when the constructor returns.
    load();
}

QString InviteModel::phase() const
{
    switch (m_phase) {
    case Phase::loading: return u"loading"_s;
    case Phase::ready: return u"ready"_s;
    case Phase::failed: return u"failed"_s;
    }
    return {};
}

QString InviteModel::actionsName() const
{
    // A preview is held only in the ready phase, so loading and failed sheets name no buttons.
    if (!m_preview)
        return {};
    switch (InviteRules::actions(m_preview->status)) {
    case InviteRules::Actions::open: return u"open"_s;
    case InviteRules::Actions::close: return u"close"_s;
    case InviteRules::Actions::join: return u"join"_s;
    }
    return {};
}

QString InviteModel::name() const
{
    return m_preview ? m_preview->project.name : QString();
}

QString InviteModel::eyebrow() const
{
    return m_preview ? InviteRules::eyebrow(*m_preview) : QString();
}

QString InviteModel::meta() const
{
    if (!m_preview)
        return {};
    const QDateTime now = m_parts.now ? m_parts.now() : QDateTime::currentDateTime();
    const Calendar calendar = m_parts.calendar ? m_parts.calendar() : Dates::calendar();
    return InviteRules::metaLine(m_preview->project, now, calendar);
}

QString InviteModel::message() const
{
    return m_preview ? InviteRules::message(*m_preview, m_parts.model.store().userId()) : QString();
}

QStringList InviteModel::tones() const
{
    return m_preview ? InviteRules::tones(m_preview->project) : QStringList{u"sage"_s};
}

QString InviteModel::headerLabel() const
{
    return m_preview ? InviteRules::headerLabel(*m_preview) : QString();
}

QVariantList InviteModel::members() const
{
    QVariantList out;
    if (!m_preview)
        return out;
    for (const InvitePreview::Member &member : m_preview->members)
        out.append(QVariantMap{{u"id"_s, member.id}, {u"name"_s, member.name}});
    return out;
}

QString InviteModel::userId() const
{
    return m_parts.model.store().userIdText();
}

// All three values are set before the one signal, so no binding can read a ready phase without its
// preview.
void InviteModel::setPhase(Phase phase, std::optional<InvitePreview> preview, bool gone)
{
    m_phase = phase;
    m_preview = std::move(preview);
    m_gone = gone;
    Q_EMIT changed();
}

void InviteModel::setJoining(bool joining)
{
    if (joining == m_joining)
        return;
    m_joining = joining;
    Q_EMIT joiningChanged();
}

void InviteModel::load()
{
    // Raising the number makes any load still under way stale: with load 1 pending, "Try again"
    // starts load 2, and the answer to 1 is dropped.
    detach(fetch(++m_serial));
}

QCoro::Task<> InviteModel::fetch(quint64 serial)
{
    setPhase(Phase::loading, std::nullopt, false);
    // A token of another shape names no invite; it is never sent.
    if (!DeepLink::isInviteToken(m_token)) {
        setPhase(Phase::failed, std::nullopt, true);
        co_return;
    }
    QPointer<InviteModel> self(this);
    std::optional<InvitePreview> preview;
    bool gone = false;
    try {
        auto call = m_parts.model.store().invitePreview(m_token);
        preview = co_await std::move(call);
    } catch (const APIError &e) {
        // Only a 404 means the invite is gone. Other failures, including those that are not an
        // APIError, leave `gone` false.
        gone = e.status() == 404;
    } catch (...) { }
    // A sheet that has gone, or a load that another has replaced, shows nothing.
    if (!self || serial != m_serial)
        co_return;
    if (preview)
        setPhase(Phase::ready, std::move(preview), false);
    else
        setPhase(Phase::failed, std::nullopt, gone);
}

void InviteModel::join()
{
    // Checked here as well as in the buttons shown, since QML can call this at any time; m_joining
    // stops a second press from sending a second request.
    if (m_joining || m_phase != Phase::ready || actionsName() != u"join"_s)
        return;
    setJoining(true);
    detach(accept());
}

QCoro::Task<> InviteModel::accept()
{
    // The join runs to its end even when the sheet closes meanwhile: what it
    // needs after the answer outlives the sheet.
    QPointer<InviteModel> self(this);
    Router &router = m_parts.router;
    Toaster &toaster = m_parts.toaster;
    Party &party = m_parts.party;
    // A copy in the coroutine's own frame, because m_token dies with the model and is needed after
    // the wait. The references above are taken out of m_parts for the same reason.
    const QString token = m_token;
    std::optional<InviteAccepted> accepted;
    std::exception_ptr error;
    // C++ allows no co_await inside a catch block, so the handlers only record the outcome and the
    // work follows after them.
    bool reload = false;
    try {
        auto call = m_parts.model.store().acceptInvite(token);
        accepted = co_await std::move(call);
    } catch (const APIError &e) {
        reload = e.status() == 409 || e.status() == 404;
        error = std::current_exception();
    } catch (...) {
        error = std::current_exception();
    }
    if (accepted) {
        party.fire(PartyBurst::make(std::nullopt), Party::saveBurstLifetime);
        toaster.show((accepted->joined ? u"You’re in "_s : u"You’re already in "_s) + accepted->project.name);
        // The sheet is closed only if it still shows this invite; one opened during the wait
        // stays. Closing may destroy this model, so the steps after it use locals.
        if (router.sheet() == RouterSheet::invite(token))
            router.setSheet(std::nullopt);
        router.setProjectId(accepted->project.id);
        router.setTab(RouterTab::projects);
    } else if (reload) {
        // The preview's new status tells what changed; no toast.
        if (self) {
            // Awaited rather than detached, so `joining` stays true until the new preview is in
            // place. The model may go during this wait too, hence the second test of `self` below.
            auto again = self->fetch(++self->m_serial);
            co_await std::move(again);
        }
    } else {
        presentError(error, toaster);
    }
    if (self)
        self->setJoining(false);
}

void InviteModel::openProject()
{
    if (!m_preview)
        return;
    // Closing may end the sheet and this model with it.
    const QString projectId = m_preview->project.id;
    Router &router = m_parts.router;
    close();
    router.setProjectId(projectId);
    router.setTab(RouterTab::projects);
}

void InviteModel::close()
{
    // Closes this sheet, never one that has replaced it meanwhile.
    if (m_parts.router.sheet() == RouterSheet::invite(m_token))
        m_parts.router.setSheet(std::nullopt);
}

#include "moc_InviteModel.cpp"
