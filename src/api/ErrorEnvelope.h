#pragma once

// The body of every answer of the service whose status lies outside 200 to 299:
// {"error": {"code": "…", "message": "…", "details": {…}}}.

#include "api/JSONCoding.h"
#include "api/JSONValue.h"

#include <QMap>
#include <QString>

#include <optional>

struct ErrorEnvelope
{
    struct Body
    {
        QString code; // an upper-case word such as "VALIDATION_FAILED"
        QString message; // the service's own text
        std::optional<QMap<QString, JSONValue>> details = {};

        static constexpr auto jsonFields()
        {
            using R = Body;
            return std::tuple{json::field("code", &R::code), json::field("message", &R::message),
                              json::field("details", &R::details)};
        }
        LURRA_JSON_DECODING(Body)
    };

    Body error;

    static constexpr auto jsonFields() { return std::tuple{json::field("error", &ErrorEnvelope::error)}; }
    LURRA_JSON_DECODING(ErrorEnvelope)
};
