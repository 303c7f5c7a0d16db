#pragma once

// Two small bodies of the API client.
//
// RawJSON carries the bytes of a JSON text that go out again as the same JSON value
// (a stored capture body sent from the outbox). Encoding parses the bytes; bytes that
// are not JSON fail the encoding with the parser's DecodingError.
//
// Empty is the answer of calls whose answer body is not read, and encodes as {}.

#include "api/JSONCoding.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>

struct RawJSON
{
    QByteArray data;

    explicit RawJSON(QByteArray bytes)
        : data(std::move(bytes))
    {
    }

    QJsonValue toJson() const;
};

struct Empty
{
    static Empty fromJson(const QJsonValue &, const QString & = {}) { return {}; }
    QJsonObject toJson() const { return {}; }
    bool operator==(const Empty &) const = default;
};
