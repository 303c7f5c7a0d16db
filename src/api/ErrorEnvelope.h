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
        QString code;    // an upper-case word such as "VALIDATION_FAILED"
        QString message; // the service's own text
        std::optional<QMap<QString, JSONValue>> details = {};

        static Body fromJson(const QJsonValue &v, const QString &path = {});
    };

    Body error;

    static ErrorEnvelope fromJson(const QJsonValue &v, const QString &path = {});
};
