#pragma once

#include "services/CaptureHost.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <functional>

class LurraServices;

// The capture flow's host in the share target: the target's own service
// container and the projects the application last wrote for it. A capture
// goes through the shared outbox, written with the target's own client
// string, so a capture kept for later goes up under that client when the
// application's drain delivers it. Nothing is kept or refreshed here: a
// running application is told (tellApplication) when a capture has its
// outcome, and once more at the end when the save was edited or undone since.
class ShareHost final : public CaptureHost
{
public:
    // Tells the running application that the library changed; sent without
    // waiting, and waited for by settled().
    using Teller = std::function<QFuture<void>()>;

    ShareHost(LurraServices &services, QList<Project> projects, Teller tellApplication = {});

    LurraServices &services() const override { return m_services; }
    QList<Project> projects() const override { return m_projects; }

    QCoro::Task<CaptureOutcome> captureLink(LinkCapture capture) override;
    QCoro::Task<CaptureOutcome> captureImage(ImageCapture capture) override;

    void saveChanged(const Save &) override { m_untold = true; }
    void saveRemoved(const QString &) override { m_untold = true; }

    // Tells the application of edits not told yet, then waits until every
    // telling has ended (the process may end after it).
    QCoro::Task<> settled();

    // The running application's single instance is sent `--refresh`, when
    // one listens; nothing is started.
    static QFuture<void> tellRunningApplication();

    // The person's projects as the application left them: "projects.json"
    // in `storageDirectory`. Missing, unreadable or not a list of projects:
    // none, without a word.
    static QList<Project> readProjects(const QString &storageDirectory);

private:
    void tell();

    LurraServices &m_services;
    QList<Project> m_projects;
    Teller m_tellApplication;
    QList<QFuture<void>> m_tellings;
    bool m_untold = false;
};
