#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

// One capture waiting in the outbox: the file "<id>.json" in the outbox
// folder of the storage directory.
struct OutboxEntry
{
    enum class Kind { Link, Image };

    QString id;
    Kind kind = Kind::Link;
    QByteArray body; // the JSON request body (a link or picture capture)
    qint64 attempts = 0;
    QDateTime nextAt;
    QDateTime createdAt;
    std::optional<QString> lastError; // the code of the last failure
    std::optional<QString> client; // the client string to send it with
    // The user id of the account signed in when it was made: it goes up only
    // with that account's session. None (made while signed out, or written
    // by an older version): it goes up with whoever is signed in.
    std::optional<QString> account;

    bool operator==(const OutboxEntry &) const = default;

    // The entry file's coding: keys as the field names, the body as padded
    // Base64, dates as ISO-8601 in UTC with whole seconds (and read only in
    // that form, "Z" or "+hh:mm", within years 1 to 9999), absent optionals
    // left out. The text is read and written by the rules of every JSON text
    // (api/JSONCoding.h). Encoding a date outside years 1 to 9999 throws
    // EncodingError.
    QByteArray encode() const;
    static OutboxEntry decode(const QByteArray &json); // throws OutboxEntry::DecodeError

    static QString kindName(Kind kind);

    struct DecodeError : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };
};
