#include "platform/SceneGraph.h"

#include <QDir>

namespace sceneGraph {

namespace {

bool set(const QProcessEnvironment &environment, const QString &name)
{
    const QString value = environment.value(name).trimmed().toLower();
    return !value.isEmpty() && value != QLatin1String("0") && value != QLatin1String("false");
}

} // namespace

bool prefersSoftware(const QProcessEnvironment &environment, const QString &driDirectory)
{
    if (!environment.value(QStringLiteral("QT_QUICK_BACKEND")).isEmpty()
        || !environment.value(QStringLiteral("QSG_RHI_BACKEND")).isEmpty())
        return false;
    if (set(environment, QStringLiteral("LIBGL_ALWAYS_SOFTWARE")))
        return true;
    return QDir(driDirectory).entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files).isEmpty();
}

} // namespace sceneGraph
