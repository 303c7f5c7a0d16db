#pragma once

// The cases of the endpoint test, kept apart from the test class (moc cannot read the
// raw string literals they are written in).

#include "api/APIClient.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

struct EndpointCase
{
    std::function<QCoro::Task<QByteArray>(APIClient)> call; // runs the operation, describes the answer
    QByteArray method;
    QString target; // path and query after the origin
    QByteArray body; // the JSON sent; empty for no body at all
    bool authenticated = true;
    QByteArray answer; // what the service answers, with status 200
    QByteArray decoded; // what call() makes of it
};
Q_DECLARE_METATYPE(EndpointCase)

namespace endpoints {
void operations_data();
void operations();
void emailVerifyNoAccount_data();
void emailVerifyNoAccount();
void answers();
void identifiersStayOneSegment_data();
void identifiersStayOneSegment();
} // namespace endpoints
