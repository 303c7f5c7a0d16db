#include "app/core/qml/AppModelSingleton.h"
#include "app/core/Logging.h"

#include <QJSEngine>

void AppModelSingleton::setInstance(AppModel *model)
{
    s_instance = model;
}

AppModel *AppModelSingleton::create(QQmlEngine *, QJSEngine *engine)
{
    AppModel *model = s_instance.data();
    if (!model) {
        qCWarning(lcApp, "AppModel used before the application set it");
        return nullptr;
    }
    // The engine must not delete the application's model.
    engine->setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

#include "moc_AppModelSingleton.cpp"
