#pragma once
// The signals with which the desktop asks a process to end (SIGTERM at log
// out or from a service manager, SIGINT from a terminal, SIGHUP when the
// terminal goes): each becomes `requested` on the thread that made the
// QuitSignals, so the application ends through its event loop and every
// destructor runs, rather than dying mid-write.

#include <QObject>

class QSocketNotifier;

class QuitSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers; only one QuitSignals may live at a time. When
    // it is gone the signals have their default action again.
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void requested(int signal);

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
};
