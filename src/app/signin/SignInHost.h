#pragma once

// What the sign-in screen needs of the application: the service client for
// the sign-in calls (which carry no token), the device's identifier, the
// notice left by an e-mail sign-in link, and where a signed-in answer goes.

#include "api/APIClient.h"
#include "api/AuthResponse.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

class SignInHost : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual APIClient api() const = 0;
    virtual QString deviceId() const = 0;
    // A one-line notice for the sign-in screen; empty when there is none.
    virtual QString notice() const = 0;
    // Keeps the session and shows the person's library; never fails.
    virtual QCoro::Task<> signedIn(AuthResponse response) = 0;

Q_SIGNALS:
    void noticeChanged();
};
