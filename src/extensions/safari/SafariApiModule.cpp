#include "SafariApiModule.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

const QString moduleName = QStringLiteral("lurra-safari-api.so");

// Where the module is looked for, in order: beside the program (the build
// tree), then where it is installed.
QStringList candidates(const QString &programDirectory)
{
    const QDir dir(programDirectory);
    return {QDir::cleanPath(dir.filePath(moduleName)),
            QDir::cleanPath(dir.filePath(QStringLiteral(LURRA_SAFARI_API_DIR "/") + moduleName))};
}

} // namespace

SafariApiModule::SafariApiModule(Parts parts)
    : m_parts(std::move(parts))
{ }

SafariApiModule::~SafariApiModule() = default;

SafariApi *SafariApiModule::api()
{
    if (m_tried)
        return m_api.get();
    m_tried = true;

    // The program's folder is asked for here, not at start: finding it
    // resolves every link on the way, which a `session` message can spare.
    const QString programDirectory = QCoreApplication::applicationDirPath();
    QString path;
    for (const QString &candidate : candidates(programDirectory)) {
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        qCWarning(lcSafari, "the API calls' module %s is missing; API messages are refused",
                  qPrintable(candidates(programDirectory).join(QLatin1String(" or "))));
        return nullptr;
    }
    // Every symbol bound now: a module that does not fit this program fails
    // here, not in the middle of a call. It is never unloaded.
    QLibrary library(path);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        qCWarning(lcSafari, "the API calls' module could not be loaded: %s", qPrintable(library.errorString()));
        return nullptr;
    }
    const auto entry = reinterpret_cast<SafariApiEntry>(library.resolve(safariApiEntryName));
    if (!entry) {
        qCWarning(lcSafari, "%s is not the API calls' module of this program", qPrintable(path));
        return nullptr;
    }
    const SafariApiParts parts = m_parts();
    m_api.reset(entry(safariApiVersion, &parts));
    if (!m_api)
        qCWarning(lcSafari, "%s refused to start (a module of another build?)", qPrintable(path));
    return m_api.get();
}

void SafariApiModule::release()
{
    m_api.reset();
}
