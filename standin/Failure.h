#pragma once

#include <QJsonObject>
#include <QString>

// A request that cannot be served: becomes the error envelope
// {"error": {"code", "message", "details"}} with the given status.
struct Failure
{
    int status = 500;
    QString code;
    QString message;
    QJsonObject details;
};

[[noreturn]] inline void fail(int status, const QString &code, const QString &message, const QJsonObject &details = {})
{
    throw Failure{status, code, message, details};
}

// 400 naming the field that was missing, malformed or of the wrong type.
[[noreturn]] inline void invalid(const QString &field, const QString &message)
{
    fail(400, QStringLiteral("VALIDATION_FAILED"), message, QJsonObject{{QStringLiteral("field"), field}});
}

[[noreturn]] inline void notFound(const QString &message = QStringLiteral("Not found"))
{
    fail(404, QStringLiteral("NOT_FOUND"), message);
}

[[noreturn]] inline void forbidden(const QString &message)
{
    fail(403, QStringLiteral("FORBIDDEN"), message);
}
