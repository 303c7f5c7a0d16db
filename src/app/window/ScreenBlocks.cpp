#include "app/window/ScreenBlocks.h"

#include <algorithm>

namespace ScreenBlocks {

Column column(double available, std::optional<double> maxWidth)
{
    const double margin = available > wideArea ? wideMargin : narrowMargin;
    double width = available - margin;
    if (maxWidth)
        width = std::min(*maxWidth, width);
    return {margin, std::max(width, leastWidth)};
}

ErrorWording errorWording(const std::optional<APIError> &error)
{
    if (!error)
        return errorWording(false, {}, 0);
    return errorWording(true, error->code(), error->status());
}

ErrorWording errorWording(bool hasError, const QString &code, qint64 status)
{
    if (!hasError)
        return {QStringLiteral("Couldn’t load this"), QStringLiteral("Try again in a moment."), false};
    if (code == u"NETWORK")
        return {QStringLiteral("Couldn’t reach Lurra"), QStringLiteral("Check your connection, then try again."), true};
    if (code == u"TIMEOUT")
        return {QStringLiteral("Lurra is slow to answer"), QStringLiteral("It’s not you. Try again in a moment."),
                false};
    if (code == u"RATE_LIMITED")
        return {QStringLiteral("Slow down a little"), QStringLiteral("Try again in a moment."), false};
    if (status >= 500)
        return {QStringLiteral("Lurra’s having a moment"), QStringLiteral("It’s not you. Try again in a minute."),
                false};
    return {QStringLiteral("Couldn’t load this"), QStringLiteral("Try again in a moment."), false};
}

} // namespace ScreenBlocks
