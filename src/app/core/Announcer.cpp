/*
 * Holds the latest announcement, storing its text before the serial rises so that the serial's
 * listeners read the new words.
 */
#include "app/core/Announcer.h"

Announcer::Announcer(QObject *parent)
    : QObject(parent)
{ }

void Announcer::post(const QString &text)
{
    if (m_text != text) {
        m_text = text;
        Q_EMIT textChanged();
    }
    ++m_serial;
    Q_EMIT serialChanged();
    Q_EMIT announced(text);
}

#include "moc_Announcer.cpp"
