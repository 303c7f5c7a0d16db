#pragma once

#include "app/core/AppModel.h"

#include <QPointer>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The app model in QML: `AppModel`, a singleton of Lurra.Core, is the
// process's one app model, which the application hands over before its first
// engine loads anything. The model stays the application's own.
struct AppModelSingleton
{
    Q_GADGET
    QML_FOREIGN(AppModel)
    QML_SINGLETON
    QML_NAMED_ELEMENT(AppModel)

public:
    static void setInstance(AppModel *model);
    static AppModel *create(QQmlEngine *qmlEngine, QJSEngine *engine);

private:
    static inline QPointer<AppModel> s_instance;
};
