#pragma once

#include <QObject>
#include <QString>

// Announcements to assistive technologies (a toast, a streak milestone).
// The window's alert element binds to `text` and speaks it again whenever
// `serial` changes, so an announcement repeated word for word is heard too.
class Announcer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(int serial READ serial NOTIFY serialChanged)

public:
    explicit Announcer(QObject *parent = nullptr);

    QString text() const { return m_text; }
    int serial() const { return m_serial; }

    void post(const QString &text);

Q_SIGNALS:
    void textChanged();
    void serialChanged();
    // Emitted once per post, after text and serial are set.
    void announced(const QString &text);

private:
    QString m_text;
    int m_serial = 0;
};
