#include "services/ProjectsCache.h"

#include "api/APIClient.h"
#include "auth/Storage.h"

void writeProjectsCache(const QList<Project> &projects, const Config &config)
{
    try {
        const QByteArray bytes = APIClient::encode(projects);
        const QString dir = config.storageDirectory();
        Storage::makeDirectory(dir);
        Storage::writeAtomically(dir + QStringLiteral("/projects.json"), bytes, 0600);
    } catch (const std::exception &) {
        // the share target keeps the previous list
    }
}
