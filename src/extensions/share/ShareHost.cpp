#include "extensions/share/ShareHost.h"

#include "api/APIClient.h"
#include "extensions/share/Logging.h"
#include "services/LurraServices.h"
#include "services/SingleInstance.h"

#include <qcorofuture.h>
#include <QFile>
#include <QtConcurrent>

namespace {

// How long the share target waits for the application to be there and to
// take the message: it is only told, never started.
constexpr int connectTimeoutMs = 500;
constexpr int answerTimeoutMs = 2000;

} // namespace

ShareHost::ShareHost(LurraServices &services, QList<Project> projects, Teller tellApplication)
    : m_services(services)
    , m_projects(std::move(projects))
    , m_tellApplication(std::move(tellApplication))
{ }

QCoro::Task<CaptureOutcome> ShareHost::captureLink(LinkCapture capture)
{
    // Each task is made first and then awaited: the compiler mishandles
    // temporaries made inside a co_await.
    auto capturing = m_services.captureLink(std::move(capture), m_services.api.client());
    CaptureOutcome outcome = co_await capturing;
    if (outcome.kind != CaptureOutcome::Kind::Failed)
        tell();
    co_return outcome;
}

QCoro::Task<CaptureOutcome> ShareHost::captureImage(ImageCapture capture)
{
    auto capturing = m_services.captureImage(std::move(capture), m_services.api.client());
    CaptureOutcome outcome = co_await capturing;
    if (outcome.kind != CaptureOutcome::Kind::Failed)
        tell();
    co_return outcome;
}

void ShareHost::tell()
{
    m_untold = false;
    if (m_tellApplication)
        m_tellings.append(m_tellApplication());
}

QCoro::Task<> ShareHost::settled()
{
    if (m_untold)
        tell();
    while (!m_tellings.isEmpty()) {
        QFuture<void> telling = m_tellings.takeFirst();
        co_await telling;
    }
}

QFuture<void> ShareHost::tellRunningApplication()
{
    const QString socket = SingleInstance::defaultSocketPath();
    return QtConcurrent::run([socket] {
        const auto delivery = SingleInstance::deliver(socket, {QStringLiteral("--refresh")}, QString(),
                                                      connectTimeoutMs, answerTimeoutMs);
        if (delivery == SingleInstance::Delivery::notTaken)
            qCInfo(lcShare, "the running application did not take the news of the save");
    });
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
