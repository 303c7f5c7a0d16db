#pragma once

// Counting another process's windows on the test's X server from outside, as
// a person's window manager sees them.

#include <QProcess>
#include <QString>

namespace xwindows {

// How many visible top-level windows are titled exactly `title`; -1 when
// xdotool could not answer. A search that meets a window being destroyed
// under it (the application creates and drops windows while it starts) ends
// with an X error and a short list, so the count is taken again until two
// searches in a row agree.
inline int visible(const QString &title)
{
    const auto once = [&title]() {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                      QStringLiteral("^") + title + QStringLiteral("$")});
        if (!search.waitForFinished(5000))
            return -1;
        if (search.readAllStandardError().contains("X Error"))
            return -1;
        const QByteArray ids = search.readAllStandardOutput().trimmed();
        return ids.isEmpty() ? 0 : int(ids.split('\n').size());
    };
    int last = once();
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int now = once();
        if (now == last && now >= 0)
            return now;
        last = now;
    }
    return -1;
}

} // namespace xwindows
