#pragma once

// Two small bodies of the API client.
//
// RawJSON carries the bytes of a JSON text that go out again as the same JSON value
// (a stored capture body sent from the outbox). Writing reads the bytes by the rules of
// every other text; bytes that are not JSON fail the encoding with the reader's
// DecodingError.
//
// Empty is the answer of calls whose answer body is not read (any JSON value), and is
// written as {}.

#include "api/JSONCoding.h"

#include <QByteArray>

struct RawJSON
{
    QByteArray data;

    explicit RawJSON(QByteArray bytes)
        : data(std::move(bytes))
    { }

    void writeJson(JSONWriter &w) const;
};

struct Empty
{
    static Empty fromReader(JSONReader &r)
    {
        r.skipValue();
        return {};
    }
    void writeJson(JSONWriter &w) const
    {
        w.beginObject();
        w.endObject();
    }
    bool operator==(const Empty &) const = default;
};
