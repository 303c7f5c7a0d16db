/*
 * Records each store request as a shared call and lets the test decide when and how it ends. A
 * request passes through begin(), which settles it at once if a handler is set; otherwise its
 * coroutine stays suspended until the test answers or fails the call. Pauses work alike, ending
 * together in wake().
 */
#include "FakeStoreAPI.h"

#include "store/LibraryStore.h"

FakeStoreAPI::~FakeStoreAPI()
{
    // Goes through m_made, since clear() and dropCallsAfter() may have removed a waiting call from
    // m_calls.
    for (const auto &made : std::as_const(m_made)) {
        const CallPtr call = made.lock();
        if (call && !call->done)
            call->fail(std::runtime_error("the scripted service went away"));
    }
}

FakeStoreAPI::CallPtr FakeStoreAPI::begin(const QString &op, QStringList args)
{
    auto call = std::make_shared<Call>();
    call->op = op;
    call->args = std::move(args);
    m_calls.append(call);
    m_made.append(call);
    auto handler = m_handlers.value(op);
    if (handler) {
        try {
            // What the handler throws is kept in the call, and reply() rethrows it inside the
            // coroutine.
            call->value = handler(*call);
        } catch (...) {
            call->error = std::current_exception();
        }
        // Set directly, not through finish(): nobody waits yet, and Gate then doesn't suspend.
        call->done = true;
    }
    return call;
}

QList<FakeStoreAPI::CallPtr> FakeStoreAPI::calls(const QString &op) const
{
    QList<CallPtr> out;
    for (const CallPtr &c : m_calls) {
        if (c->op == op)
            out.append(c);
    }
    return out;
}

QList<FakeStoreAPI::CallPtr> FakeStoreAPI::waiting(const QString &op) const
{
    QList<CallPtr> out;
    for (const CallPtr &c : m_calls) {
        if (!c->done && (op.isEmpty() || c->op == op))
            out.append(c);
    }
    return out;
}

FakeStoreAPI::CallPtr FakeStoreAPI::next(const QString &op) const
{
    const auto w = waiting(op);
    // None waiting is as much an error as two.
    if (w.size() != 1)
        throw std::logic_error(qPrintable(QStringLiteral("expected one waiting %1 call, have %2; calls: %3")
                                              .arg(op)
                                              .arg(w.size())
                                              .arg(log().join(u' '))));
    return w.first();
}

QStringList FakeStoreAPI::log() const
{
    QStringList out;
    // A call without arguments is logged bare, as "me"; others as "save(s1)".
    for (const CallPtr &c : m_calls)
        out.append(c->args.isEmpty() ? c->op : c->op + u'(' + c->args.join(u' ') + u')');
    return out;
}

QCoro::Task<Page<Save>> FakeStoreAPI::saves(SaveFilters filters, qint64 limit, std::optional<QString> cursor)
{
    return reply<Page<Save>>(
        QStringLiteral("saves"),
        {LibraryStore::filtersKey(filters), QString::number(limit), cursor.value_or(QStringLiteral("-"))});
}

QCoro::Task<ProjectDetail> FakeStoreAPI::project(QString id, qint64 limit, std::optional<QString> cursor)
{
    return reply<ProjectDetail>(QStringLiteral("project"),
                                {id, QString::number(limit), cursor.value_or(QStringLiteral("-"))});
}

std::function<QCoro::Task<>(std::chrono::milliseconds)> ManualSleeper::sleeper()
{
    // The requested duration is ignored.
    return [this](std::chrono::milliseconds) -> QCoro::Task<> {
        auto pause = std::make_shared<Pause>();
        m_waiting.append(pause);
        co_await Gate{pause.get()};
    };
}

void ManualSleeper::wake()
{
    // Emptied first, so a pause begun by resumed code waits for the next wake().
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &pause : waiting) {
        pause->done = true;
        if (auto h = std::exchange(pause->waiter, {}))
            h.resume();
    }
}
