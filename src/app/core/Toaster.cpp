#include "app/core/Toaster.h"

#include "app/core/Announcer.h"

#include <QPointer>

Toaster::Toaster(ContinuousClock &clock, Announcer &announcer, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_announcer(announcer)
{ }

void Toaster::show(const QString &text)
{
    ++m_serial;
    Q_EMIT serialChanged();
    setMessage(text);
    m_announcer.post(text);

    if (m_hide)
        m_hide->cancel();
    const int shown = m_serial;
    m_hide = m_clock.sleep(duration, [self = QPointer<Toaster>(this), shown] {
        if (self && self->m_serial == shown)
            self->setMessage(QString());
    });
}

void Toaster::setMessage(const QString &message)
{
    if (m_message == message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

#include "moc_Toaster.cpp"
