#include "services/ContinuousClock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtGlobal>
#include <cmath>
#include <limits>

namespace {

class SystemClock final : public ContinuousClock
{
public:
    SystemClock() { m_started.start(); }

    qint64 now() const override { return m_started.elapsed(); }

protected:
    void schedule(qint64 milliseconds, std::function<void()> fire) override
    {
        const int interval = int(qMin<qint64>(milliseconds, std::numeric_limits<int>::max()));
        QTimer::singleShot(interval, Qt::PreciseTimer, std::move(fire));
    }

private:
    QElapsedTimer m_started;
};

} // namespace

ContinuousClock::Handle ContinuousClock::sleep(double seconds, std::function<void()> wake)
{
    auto handle = std::make_shared<Sleep>();
    double milliseconds = std::isfinite(seconds) ? std::round(seconds * 1000.0) : 0.0;
    milliseconds = qBound(0.0, milliseconds, double(std::numeric_limits<qint64>::max() / 2));
    schedule(qint64(milliseconds), [handle, wake = std::move(wake)] {
        if (!handle->isCancelled())
            wake();
    });
    return handle;
}

ContinuousClock &ContinuousClock::system()
{
    static SystemClock clock;
    return clock;
}
