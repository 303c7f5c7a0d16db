#pragma once

// A scripted stand-in for the service as the library store sees it.
//
// Every call is recorded (operation and arguments). A call is answered at once
// when a handler is set for its operation (the handler may throw to fail it);
// otherwise it waits until the test answers or fails it, so a test can look at
// the store while the call is under way and answer calls in any order. Calls
// still waiting when the double goes away fail then, so no coroutine is left
// suspended behind a test.

#include "store/StoreAPI.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <any>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

class FakeStoreAPI : public StoreAPI
{
public:
    struct Call
    {
        QString op;
        QStringList args;
        std::any value;
        std::exception_ptr error;
        bool done = false;
        std::coroutine_handle<> waiter;

        // Answers the call; the waiting store code runs before this returns.
        template<class T> void answer(T v)
        {
            value = std::move(v);
            finish();
        }
        void answerEmpty() { finish(); }
        template<class E> void fail(E e)
        {
            error = std::make_exception_ptr(std::move(e));
            finish();
        }
        void finish()
        {
            if (done)
                throw std::logic_error("call answered twice");
            done = true;
            if (auto h = std::exchange(waiter, {}))
                h.resume();
        }
    };
    using CallPtr = std::shared_ptr<Call>;
    using Handler = std::function<std::any(const Call &)>;

    FakeStoreAPI() = default;
    FakeStoreAPI(const FakeStoreAPI &) = delete;
    FakeStoreAPI &operator=(const FakeStoreAPI &) = delete;
    ~FakeStoreAPI() override;

    // Answers every later call of `op` at once with what the handler gives (or
    // throws). An empty handler makes the calls wait again.
    void on(const QString &op, Handler handler) { m_handlers[op] = std::move(handler); }
    template<class T> void always(const QString &op, T value)
    {
        on(op, [value](const Call &) { return std::any(value); });
    }
    template<class E> void alwaysFail(const QString &op, E error)
    {
        on(op, [error](const Call &) -> std::any { throw error; });
    }

    // A handler for a while (the fixtures' seeding), then the one before again.
    void pushHandler(const QString &op, Handler handler)
    {
        m_saved[op].append(m_handlers.value(op));
        m_handlers[op] = std::move(handler);
    }
    void popHandler(const QString &op) { m_handlers[op] = m_saved[op].takeLast(); }
    // Forgets the calls made after the first `count`.
    void dropCallsAfter(qsizetype count) { m_calls.resize(std::min(count, m_calls.size())); }

    const QList<CallPtr> &calls() const { return m_calls; }
    // The calls of one operation, in the order they were made.
    QList<CallPtr> calls(const QString &op) const;
    int count(const QString &op) const { return int(calls(op).size()); }
    // The calls still waiting for an answer.
    QList<CallPtr> waiting(const QString &op = {}) const;
    // The single waiting call of `op` (the test fails loudly otherwise).
    CallPtr next(const QString &op) const;
    // Every operation name in call order.
    QStringList log() const;
    void clear() { m_calls.clear(); }

    QCoro::Task<Me> me() override { return reply<Me>(QStringLiteral("me"), {}); }
    QCoro::Task<QList<Project>> projects() override { return reply<QList<Project>>(QStringLiteral("projects"), {}); }
    QCoro::Task<DigestCurrent> digestCurrent() override { return reply<DigestCurrent>(QStringLiteral("digest"), {}); }
    QCoro::Task<QList<Suggestion>> suggestions() override
    {
        return reply<QList<Suggestion>>(QStringLiteral("suggestions"), {});
    }
    QCoro::Task<Page<Save>> saves(SaveFilters filters, qint64 limit, std::optional<QString> cursor) override;
    QCoro::Task<ProjectDetail> project(QString id, qint64 limit, std::optional<QString> cursor) override;
    QCoro::Task<Save> save(QString id) override { return reply<Save>(QStringLiteral("save"), {id}); }
    QCoro::Task<Save> patchSave(QString id, SavePatch) override
    {
        return reply<Save>(QStringLiteral("patchSave"), {id});
    }
    QCoro::Task<> deleteSave(QString id) override { return replyVoid(QStringLiteral("deleteSave"), {id}); }
    QCoro::Task<OutcomeResult> outcome(QString id, std::optional<QString> outcome) override
    {
        return reply<OutcomeResult>(QStringLiteral("outcome"), {id, outcome.value_or(QStringLiteral("<none>"))});
    }
    QCoro::Task<MoveResult> moveSaves(QStringList ids, std::optional<QString> to) override
    {
        return reply<MoveResult>(QStringLiteral("moveSaves"),
                                 {QString::number(ids.size()), to.value_or(QStringLiteral("<none>")), ids.join(u',')});
    }
    QCoro::Task<CaptureResult> refreshSave(QString id) override
    {
        return reply<CaptureResult>(QStringLiteral("refreshSave"), {id});
    }
    QCoro::Task<CaptureStatus> captureStatus(QString jobId) override
    {
        return reply<CaptureStatus>(QStringLiteral("captureStatus"), {jobId});
    }
    // Arguments: q, intent (or "<none>"), project (or "<none>"), limit.
    QCoro::Task<SearchResult> search(QString q, std::optional<Intent> intent, std::optional<QString> projectId,
                                     qint64 limit) override
    {
        return reply<SearchResult>(QStringLiteral("search"),
                                   {q, intent ? intent->rawValue() : QStringLiteral("<none>"),
                                    projectId.value_or(QStringLiteral("<none>")), QString::number(limit)});
    }
    QCoro::Task<std::optional<QDateTime>> digestOpened() override
    {
        return reply<std::optional<QDateTime>>(QStringLiteral("digestOpened"), {});
    }
    QCoro::Task<Project> createProject(NewProject p) override
    {
        return reply<Project>(QStringLiteral("createProject"), {p.name});
    }
    QCoro::Task<QStringList> prepick(QString name) override
    {
        return reply<QStringList>(QStringLiteral("prepick"), {name});
    }
    QCoro::Task<Project> patchProject(QString id, ProjectPatch) override
    {
        return reply<Project>(QStringLiteral("patchProject"), {id});
    }
    QCoro::Task<> deleteProject(QString id) override { return replyVoid(QStringLiteral("deleteProject"), {id}); }
    QCoro::Task<> removeMember(QString projectId, QString userId) override
    {
        return replyVoid(QStringLiteral("removeMember"), {projectId, userId});
    }
    QCoro::Task<InvitePreview> invitePreview(QString token) override
    {
        return reply<InvitePreview>(QStringLiteral("invitePreview"), {token});
    }
    QCoro::Task<InviteAccepted> acceptInvite(QString token) override
    {
        return reply<InviteAccepted>(QStringLiteral("acceptInvite"), {token});
    }
    QCoro::Task<User> patchMe(MePatch) override { return reply<User>(QStringLiteral("patchMe"), {}); }

private:
    // Holds a plain pointer: the call outlives the wait (the coroutine keeps a
    // CallPtr), and GCC 12 may destroy a co_awaited temporary twice.
    struct Gate
    {
        Call *call;
        bool await_ready() const noexcept { return call->done; }
        void await_suspend(std::coroutine_handle<> h) noexcept { call->waiter = h; }
        void await_resume() const noexcept { }
    };

    CallPtr begin(const QString &op, QStringList args);

    template<class T> QCoro::Task<T> reply(QString op, QStringList args)
    {
        CallPtr call = begin(op, std::move(args));
        co_await Gate{call.get()};
        if (call->error)
            std::rethrow_exception(call->error);
        co_return std::any_cast<T>(call->value);
    }
    QCoro::Task<> replyVoid(QString op, QStringList args)
    {
        CallPtr call = begin(op, std::move(args));
        co_await Gate{call.get()};
        if (call->error)
            std::rethrow_exception(call->error);
    }

    QMap<QString, Handler> m_handlers;
    QMap<QString, QList<Handler>> m_saved;
    QList<CallPtr> m_calls;
    // Every call made, also those the log forgot: the ones still waiting end
    // with the double.
    QList<std::weak_ptr<Call>> m_made;
};

// A sleeper whose pauses end only when the test says so.
class ManualSleeper
{
public:
    ManualSleeper() = default;
    ManualSleeper(const ManualSleeper &) = delete;
    ManualSleeper &operator=(const ManualSleeper &) = delete;
    // Ends the pauses still under way.
    ~ManualSleeper() { wake(); }

    // The store's sleeper over this one (the object must outlive the store's tasks).
    std::function<QCoro::Task<>(std::chrono::milliseconds)> sleeper();
    // How many pauses are under way.
    int sleeping() const { return int(m_waiting.size()); }
    // Ends every pause under way (the store code after them runs before this returns).
    void wake();

private:
    struct Pause
    {
        bool done = false;
        std::coroutine_handle<> waiter;
    };
    struct Gate
    {
        Pause *pause;
        bool await_ready() const noexcept { return pause->done; }
        void await_suspend(std::coroutine_handle<> h) noexcept { pause->waiter = h; }
        void await_resume() const noexcept { }
    };
    QList<std::shared_ptr<Pause>> m_waiting;
};
