#pragma once
// What the benchmarks measure with: the process's peak resident memory, the
// median of a round's timings, and rounds of two runs in turns.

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

// The times of two runs measured in the same rounds, and each round's ratio.
struct Paired
{
    QList<double> first;
    QList<double> second;
    QList<double> ratios;

    // The ratio of the medians.
    double ratio() const { return median(first) / median(second); }
};

// `rounds` rounds of `first` and `second` (each answering the time it
// measured), which of the two goes first alternating from round to round.
template<typename First, typename Second> Paired inTurns(int rounds, First first, Second second)
{
    Paired p;
    for (int round = 0; round < rounds; ++round) {
        double a = 0, b = 0;
        if (round % 2) {
            b = second();
            a = first();
        } else {
            a = first();
            b = second();
        }
        p.first.append(a);
        p.second.append(b);
        p.ratios.append(a / b);
    }
    return p;
}

} // namespace measure
