#pragma once

#include "app/core/ContinuousClock.h"

#include <QObject>
#include <QString>

class Announcer;

// The one transient notice of the main window: a short text that confirms an
// action or reports a failure, shown for three seconds and announced. A newer
// toast replaces the text at once and restarts the three seconds.
//
// The overlay fades the text in over 0.26 s and out over 0.18 s (luEase).
class Toaster : public QObject
{
    Q_OBJECT
    // The text on screen; empty when no toast is shown.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    // How many toasts were shown so far; identifies the current one.
    Q_PROPERTY(int serial READ serial NOTIFY serialChanged)

public:
    static constexpr double duration = 3.0;

    Toaster(ContinuousClock &clock, Announcer &announcer, QObject *parent = nullptr);

    // Where the toasts are read out.
    Announcer &announcer() const { return m_announcer; }

    QString message() const { return m_message; }
    int serial() const { return m_serial; }

    Q_INVOKABLE void show(const QString &text);

Q_SIGNALS:
    void messageChanged();
    void serialChanged();

private:
    void setMessage(const QString &message);

    ContinuousClock &m_clock;
    Announcer &m_announcer;
    QString m_message;
    int m_serial = 0;
    ContinuousClock::Handle m_hide;
};
