/*
 * Lets a test hold the share sheet at any point of fetching its link. Sheet signs the rig in,
 * opens the sheet for project p1 and gives the model a fetch function from Invites. Each fetch
 * adds an entry to `calls` and suspends; the test then picks the entry by index, and answer() or
 * fail() resumes it and runs the event loop until the model has seen the outcome. Times are fixed,
 * so texts built from dates come out the same on every machine.
 */
#pragma once

// The share sheet's model over a signed-in app rig, with link requests that
// wait until the test answers or fails them; its projects and people.
#include "AppRig.h"
#include "Gate.h"

#include "app/sheets/qml/ShareProjectModel.h"

#include <QCoreApplication>
#include <QCoroSignal>

using namespace Qt::StringLiterals;

namespace share {

// Shared by the expiry and joining dates and by the model's calendar, so a day never shifts with
// the machine's own zone.
inline const QTimeZone zone("Europe/Berlin");

// Link requests that wait until the test answers or fails them.
class Invites
{
public:
    struct Pending
    {
        Gate gate;
        // Still empty when the gate opens means the request failed.
        std::optional<Invite> answer;
    };
    // In the order the requests were made. Entries are never removed, so an index stays valid for
    // the whole test.
    QList<std::shared_ptr<Pending>> calls;

    ShareProjectModel::InviteFetch fetch()
    {
        // Captures `this`, so the Invites must outlive the model. The entry is added before
        // anything suspends, so a test can count requests right after the model makes them.
        return [this](QString) {
            auto pending = std::make_shared<Pending>();
            calls.append(pending);
            return wait(pending);
        };
    }
    void answer(qsizetype i, Invite invite)
    {
        // The answer has to be in place before the gate opens, since the resumed coroutine takes
        // an empty one for a failure.
        calls.at(i)->answer = std::move(invite);
        calls.at(i)->gate.open();
        settle();
    }
    void fail(qsizetype i)
    {
        calls.at(i)->gate.open();
        settle();
    }
    // A signal resumes its awaiter through the event queue: lets the answer
    // reach the sheet.
    static void settle()
    {
        // One resumed coroutine can queue the next, so a single pass may stop halfway along the
        // chain.
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
    }

private:
    // Takes the shared pointer by value: the coroutine's frame then keeps the gate alive while it
    // is suspended.
    static QCoro::Task<Invite> wait(std::shared_ptr<Pending> pending)
    {
        co_await qCoro(&pending->gate, &Gate::opened);
        if (!pending->answer)
            throw std::runtime_error("no link");
        co_return *pending->answer;
    }
};

// Passing std::nullopt as `expires` gives a link without an expiry date.
inline Invite invite(qint64 limit, const QString &url = u"https://lurra.example/i/tok1"_s,
                     std::optional<QDateTime> expires = QDateTime(QDate(2026, 1, 12), QTime(9, 0), zone))
{
    Invite i;
    i.token = u"tok1"_s;
    i.url = url;
    i.expiresAt = expires;
    i.memberLimit = limit;
    return i;
}

inline ProjectMember member(const QString &id, const QString &name, const QString &role = u"member"_s,
                            std::optional<QDateTime> joined = std::nullopt)
{
    return ProjectMember{id, name, role, joined};
}

// The owner u1 ("Ada") and `others` members.
inline Project trip(int others, const QString &role = u"owner"_s)
{
    Project p = fixtures::project(u"p1"_s, u"Trip"_s);
    // Changes only the project's own role; Ada stays listed as owner. trip(2) has three members:
    // u1, m0 and m1.
    p.role = role;
    QList<ProjectMember> members{member(u"u1"_s, u"Ada"_s, u"owner"_s)};
    for (int i = 0; i < others; ++i)
        members.append(member(u"m%1"_s.arg(i), u"Member %1"_s.arg(i), u"member"_s,
                              QDateTime(QDate(2025, 12, 20), QTime(10, 0), zone)));
    p.members = members;
    return p;
}

// The model is declared last and so destroyed first, while the rig, the invites and the opener it
// uses still exist.
struct Sheet
{
    AppRig rig;
    Invites invites;
    RecordingOpener opener;
    std::unique_ptr<ShareProjectModel> model;

    // With no project, the library is empty and no project answer is prepared, yet the sheet still
    // opens for p1. A given project therefore needs the identifier p1, as trip() has.
    explicit Sheet(const std::optional<Project> &project, const Me &me = fixtures::me())
    {
        rig.startSignedIn(me, project ? QList<Project>{*project} : QList<Project>{});
        if (project)
            rig.api->always(u"project"_s, fixtures::detail(*project, {}));
        rig.router.setSheet(RouterSheet::share(u"p1"_s));
        ShareProjectModel::Parts parts{*rig.model,
                                       rig.router,
                                       *rig.actions,
                                       invites.fetch(),
                                       &opener,
                                       [] { return fixtures::epoch(); },
                                       [] { return Calendar(zone); }};
        model = std::make_unique<ShareProjectModel>(std::move(parts), u"p1"_s);
    }
};

} // namespace share
