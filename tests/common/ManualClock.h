#pragma once

#include "app/core/ContinuousClock.h"

#include <QList>
#include <algorithm>

// A clock that moves only when the test says so. advance() runs every wake-up
// that falls due, in time order (ties in the order they were scheduled), with
// now() set to its due time, so a wake-up may schedule further ones.
class ManualClock final : public ContinuousClock
{
public:
    qint64 now() const override { return m_now; }
    int pending() const { return int(m_entries.size()); }

    void advance(double seconds)
    {
        const qint64 target = m_now + qint64(seconds * 1000.0 + 0.5);
        for (;;) {
            auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            if (next == m_entries.end() || next->due > target)
                break;
            const Entry entry = *next;
            m_entries.erase(next);
            m_now = entry.due;
            entry.fire();
        }
        m_now = target;
    }

protected:
    void schedule(qint64 milliseconds, std::function<void()> fire) override
    {
        m_entries.append({m_now + milliseconds, m_order++, std::move(fire)});
    }

private:
    struct Entry
    {
        qint64 due;
        qint64 order;
        std::function<void()> fire;
    };
    QList<Entry> m_entries;
    qint64 m_now = 0;
    qint64 m_order = 0;
};
