#include "extensions/share/ShareHost.h"

#include "api/APIClient.h"
#include "extensions/share/Logging.h"
#include "services/LurraServices.h"

#include <QFile>

ShareHost::ShareHost(LurraServices &services, QList<Project> projects)
    : m_services(services)
    , m_projects(std::move(projects))
{ }

QCoro::Task<CaptureOutcome> ShareHost::captureLink(LinkCapture capture)
{
    // Each task is made first and then awaited: the compiler mishandles
    // temporaries made inside a co_await.
    auto capturing = m_services.captureLink(std::move(capture), m_services.api.client());
    CaptureOutcome outcome = co_await capturing;
    co_return outcome;
}

QCoro::Task<CaptureOutcome> ShareHost::captureImage(ImageCapture capture)
{
    auto capturing = m_services.captureImage(std::move(capture), m_services.api.client());
    CaptureOutcome outcome = co_await capturing;
    co_return outcome;
}

QList<Project> ShareHost::readProjects(const QString &storageDirectory)
{
    QFile file(storageDirectory + QStringLiteral("/projects.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return {};
    try {
        return APIClient::decode<QList<Project>>(bytes);
    } catch (const std::exception &) {
        qCInfo(lcShare, "the projects file is not a list of projects; none are offered");
        return {};
    }
}
