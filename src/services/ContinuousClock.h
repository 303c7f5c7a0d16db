#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

// The clock that delayed effects sleep on (hiding a toast, removing a
// celebration burst, a delayed milestone) and that repeating work is timed
// by (draining the outbox, refreshing). It is injected so that tests can move
// time by hand instead of waiting.
class ContinuousClock
{
public:
    // A pending sleep. Cancelling it means its wake-up never runs.
    class Sleep
    {
    public:
        void cancel() { m_cancelled = true; }
        bool isCancelled() const { return m_cancelled; }

    private:
        bool m_cancelled = false;
    };
    using Handle = std::shared_ptr<Sleep>;

    virtual ~ContinuousClock() = default;

    // Runs `wake` on this thread's event loop `seconds` from now, unless the
    // returned handle is cancelled first. Dropping the handle does not cancel.
    Handle sleep(double seconds, std::function<void()> wake);

    // Milliseconds on this clock. Only differences mean something: the clock
    // counts on through changes of the wall clock and the time zone.
    virtual qint64 now() const = 0;

    // The process's clock, on real time.
    static ContinuousClock &system();

protected:
    // Runs `fire` after `milliseconds` (never negative).
    virtual void schedule(qint64 milliseconds, std::function<void()> fire) = 0;
};
