#include "app/core/ErrorPresentation.h"

#include "api/APIError.h"
#include "app/core/Toaster.h"

#include <cmath>

namespace {

// "Try again in Ns." when the service says how long to wait in a number that
// a whole count of seconds can hold; the plain text otherwise.
QString slowDown(const APIError &error)
{
    const QString plain = QStringLiteral("Slow down a little, then try again");
    if (!error.details())
        return plain;
    const auto value = error.details()->value(QStringLiteral("retryAfterSeconds"));
    const std::optional<double> seconds = value.number();
    if (!seconds || !std::isfinite(*seconds))
        return plain;
    const double whole = std::trunc(*seconds);
    // [-2^63, 2^63): both bounds are exact doubles.
    constexpr double limit = 9223372036854775808.0;
    if (whole < -limit || whole >= limit)
        return plain;
    return QStringLiteral("Slow down a little. Try again in ") + QString::number(qint64(whole)) + QStringLiteral("s.");
}

} // namespace

std::optional<QString> errorToast(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const APIError &e) {
        const QString &code = e.code();
        if (code == QLatin1String("RATE_LIMITED"))
            return slowDown(e);
        if (code == QLatin1String("UNAUTHENTICATED"))
            return std::nullopt;
        if (code == QLatin1String("NOT_FOUND"))
            return QStringLiteral("That’s gone");
        if (code == QLatin1String("CONFLICT"))
            return QStringLiteral("Zib is already on it");
        if (code == QLatin1String("NETWORK") || code == QLatin1String("TIMEOUT"))
            return QStringLiteral("Can’t reach Lurra right now");
        if (code == QLatin1String("VALIDATION_FAILED"))
            return e.message();
        return QStringLiteral("Something went wrong on our side");
    } catch (...) {
        return QStringLiteral("Something went wrong");
    }
}

void presentError(const std::exception_ptr &error, Toaster &toaster)
{
    if (const std::optional<QString> text = errorToast(error))
        toaster.show(*text);
}
