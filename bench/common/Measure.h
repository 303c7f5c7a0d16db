#pragma once
// What the benchmarks measure with: the process's peak resident memory and
// the median of a round's timings.

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>

namespace measure {

// VmHWM of /proc/self/status in kB; 0 when it cannot be read.
inline long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace measure
