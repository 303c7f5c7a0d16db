#pragma once
// Stand-in until the capture answer record lands in src/api.
#include <QJsonObject>
struct CaptureResult
{
    QJsonObject save;
    static CaptureResult fromJson(const QJsonValue &v, const QString & = {}) { return {v.toObject()}; }
    QJsonObject toJson() const { return save; }
};
