#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// The person's preferences of one executable (tray icon, hot key, sidebar,
// appearance, recent searches, onboarding flags), kept in
// $XDG_CONFIG_HOME/Lurra/<executable>.ini. Every write announces its key.
class Defaults : public QObject
{
    Q_OBJECT
public:
    // The standard preferences of this process.
    explicit Defaults(QObject *parent = nullptr);
    // Preferences in a file of their own (tests).
    explicit Defaults(const QString &file, QObject *parent = nullptr);

    bool contains(const QString &key) const;
    QVariant value(const QString &key, const QVariant &fallback = {}) const;

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Writes what is pending to disk (Qt also does so on its own, shortly after a write).
    void sync();

    // The key of the look the application shows: "light", "dark" or "system".
    static constexpr const char *appearanceKey = "appearance";
    // That look as the application keeps it among its own preferences
    // ("system" when it keeps none): what the companions show, so that they
    // look like the application. Read only.
    static QString applicationAppearance();

Q_SIGNALS:
    void changed(const QString &key);

private:
    std::unique_ptr<QSettings> m_settings;
};
