#pragma once

// How the store waits for the service and for pauses so that its destruction
// can end what is still waiting.
//
// The store's operations are coroutines that nobody keeps: the reloads after
// edits, the capture watch, the loads the screens start. Each wait goes
// through guarded(): the awaited task runs in a small forwarding coroutine of
// its own, and the store's operation waits on a note that either the
// forwarder (with the task's outcome) or the store's destructor (with
// StoreClosed) completes. A destroyed store thus resumes every operation that
// was waiting on it, each ends at once, and no coroutine frame of the store
// stays behind; the forwarder ends whenever the awaited task does.

#include "store/LibraryStore.h"
#include "store/StoreErrors.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

struct LibraryStore::Suspension
{
    bool done = false; // the awaited task has ended
    bool stopped = false; // the store was destroyed first
    std::coroutine_handle<> waiter;

    struct Wait
    {
        Suspension *suspension;
        bool await_ready() const noexcept { return suspension->done; }
        void await_suspend(std::coroutine_handle<> h) noexcept { suspension->waiter = h; }
        void await_resume() const noexcept { }
    };
};

namespace storetasks {

// The prefix of the ids the store gives what it made before the service
// answered with the real one.
inline const QString tmpPrefix = QStringLiteral("tmp-");

template<class T> struct Held : LibraryStore::Suspension
{
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
};

template<class T> QCoro::Task<> forward(std::shared_ptr<Held<T>> held, QCoro::Task<T> task)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            held->value.emplace(true);
        } else {
            held->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        held->error = std::current_exception();
    }
    held->done = true;
    // No waiter when the task ended at once, or when the store stopped the wait.
    if (auto waiter = std::exchange(held->waiter, {}))
        waiter.resume();
}

} // namespace storetasks

template<class T> QCoro::Task<T> LibraryStore::guarded(QCoro::Task<T> task)
{
    if (m_closing)
        throw StoreClosed();
    auto held = std::make_shared<storetasks::Held<T>>();
    storetasks::forward(held, std::move(task));
    if (!held->done) {
        m_suspended.insert(held.get());
        co_await Suspension::Wait{held.get()};
        // Resumed by the forwarder while the store lives, or by its destructor,
        // which has already taken the note out.
        m_suspended.remove(held.get());
    }
    if (held->stopped)
        throw StoreClosed();
    if (held->error)
        std::rethrow_exception(held->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*held->value);
}
