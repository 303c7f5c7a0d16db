#include "services/Defaults.h"

#include <QCoreApplication>

Defaults::Defaults(QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lurra"),
                                             QCoreApplication::applicationName().isEmpty()
                                                 ? QStringLiteral("lurra")
                                                 : QCoreApplication::applicationName()))
{ }

Defaults::Defaults(const QString &file, QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(file, QSettings::IniFormat))
{ }

QString Defaults::applicationAppearance()
{
    const QSettings application(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lurra"),
                                QStringLiteral("lurra"));
    const QVariant value = application.value(QLatin1String(appearanceKey));
    return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("system");
}

bool Defaults::contains(const QString &key) const
{
    return m_settings->contains(key);
}

QVariant Defaults::value(const QString &key, const QVariant &fallback) const
{
    return m_settings->value(key, fallback);
}

void Defaults::setValue(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
    Q_EMIT changed(key);
}

void Defaults::remove(const QString &key)
{
    m_settings->remove(key);
    Q_EMIT changed(key);
}

void Defaults::sync()
{
    m_settings->sync();
}

#include "moc_Defaults.cpp"
