#pragma once

// The one error of every call to the service.
//
// Codes are upper-case words: the service's own ("NOT_FOUND", "CONFLICT",
// "RATE_LIMITED", "UNAUTHENTICATED", "VALIDATION_FAILED", …) or the client's
// ("NETWORK", "TIMEOUT", "UNKNOWN", "DECODE"). Status 0 means no HTTP answer came.
// Messages never carry a token or any other secret.

#include "api/JSONValue.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <exception>
#include <optional>

class APIError : public std::exception
{
public:
    using Details = QMap<QString, JSONValue>;

    APIError(qint64 status, QString code, QString message, std::optional<Details> details = std::nullopt);

    // Status 0, "NETWORK", the message, no details.
    static APIError network(const QString &message);
    // The client's own failures, with the texts the user sees.
    static APIError networkFailure(); // 0, "NETWORK", "Can’t reach Lurra right now"
    static APIError timedOut(); // 0, "TIMEOUT", "Lurra took too long to answer"
    static APIError undecodable(); // 200, "DECODE", "Lurra sent something this version can’t read"
    static APIError unknownAnswer(qint64 status); // status, "UNKNOWN", "Lurra answered <status>"

    qint64 status() const { return m_status; }
    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }
    const std::optional<Details> &details() const { return m_details; }

    // Worth trying again later: no answer, 429, or a 5xx.
    bool isRetryable() const;
    // The text shown to the user.
    QString copy() const;

    const char *what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const APIError &a, const APIError &b)
    {
        return a.m_status == b.m_status && a.m_code == b.m_code && a.m_message == b.m_message
            && a.m_details == b.m_details;
    }

private:
    qint64 m_status;
    QString m_code;
    QString m_message;
    std::optional<Details> m_details;
    QByteArray m_what;
};
