#pragma once

#include "services/CaptureHost.h"

#include <QList>
#include <QString>

class LurraServices;

// The capture flow's host in the share target: the target's own service
// container and the projects the application last wrote for it. A capture
// goes through the shared outbox, written with the target's own client
// string, so a capture kept for later goes up under that client when the
// application's drain delivers it. Nothing is kept or refreshed here: the
// application sees the capture at its next refresh.
class ShareHost final : public CaptureHost
{
public:
    ShareHost(LurraServices &services, QList<Project> projects);

    LurraServices &services() const override { return m_services; }
    QList<Project> projects() const override { return m_projects; }

    QCoro::Task<CaptureOutcome> captureLink(LinkCapture capture) override;
    QCoro::Task<CaptureOutcome> captureImage(ImageCapture capture) override;

    void saveChanged(const Save &) override { }
    void saveRemoved(const QString &) override { }

    // The person's projects as the application left them: "projects.json"
    // in `storageDirectory`. Missing, unreadable or not a list of projects:
    // none, without a word.
    static QList<Project> readProjects(const QString &storageDirectory);

private:
    LurraServices &m_services;
    QList<Project> m_projects;
};
