/*
 * Builds the error value and derives from it whether a retry makes sense and which text to show.
 * The retry decision rests on the status alone; the text depends on status and code, with the
 * message as the last resort.
 */
#include "api/APIError.h"

// m_what is built from the members because the parameters have been moved from; it must stay
// declared after them.
APIError::APIError(qint64 status, QString code, QString message, std::optional<Details> details)
    : m_status(status)
    , m_code(std::move(code))
    , m_message(std::move(message))
    , m_details(std::move(details))
    , m_what(QByteArray::number(status) + ' ' + m_code.toUtf8() + ": " + m_message.toUtf8())
{ }

APIError APIError::network(const QString &message)
{
    return APIError(0, QStringLiteral("NETWORK"), message);
}

APIError APIError::networkFailure()
{
    return network(QStringLiteral("Can’t reach Lurra right now"));
}

APIError APIError::timedOut()
{
    return APIError(0, QStringLiteral("TIMEOUT"), QStringLiteral("Lurra took too long to answer"));
}

// Status 200 keeps this from being retryable.
APIError APIError::undecodable()
{
    return APIError(200, QStringLiteral("DECODE"), QStringLiteral("Lurra sent something this version can’t read"));
}

APIError APIError::unknownAnswer(qint64 status)
{
    return APIError(status, QStringLiteral("UNKNOWN"), QStringLiteral("Lurra answered ") + QString::number(status));
}

bool APIError::isRetryable() const
{
    return m_status == 0 || m_status == 429 || m_status > 499;
}

// Order matters: status 0 comes first, so a timeout shows this text and not its own message.
QString APIError::copy() const
{
    if (m_status == 0)
        return QStringLiteral("Can’t reach Lurra right now");
    if (m_code == QLatin1StringView("RATE_LIMITED"))
        return QStringLiteral("Slow down a little, then try again");
    if (m_code == QLatin1StringView("NOT_FOUND"))
        return QStringLiteral("That’s gone");
    if (m_code == QLatin1StringView("CONFLICT"))
        return QStringLiteral("Zib is already on it");
    if (m_code == QLatin1StringView("UNAUTHENTICATED"))
        return QStringLiteral("Sign in to Lurra again");
    if (m_status > 499)
        return QStringLiteral("Something went wrong on our side");
    return m_message;
}
