#pragma once

// The shell's model over the app core's scripted rig, for the load-every-type
// test: registered for QML as the singleton WindowFixture of module
// WindowFixtures.

#include "AppRig.h"

#include "app/window/qml/Celebration.h"
#include "app/window/qml/MainShellModel.h"
#include "app/window/qml/SidebarModel.h"

#include <QObject>

#include <memory>

class WindowFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(MainShellModel *shell READ shell CONSTANT)
    Q_PROPERTY(SidebarModel *sidebar READ sidebar CONSTANT)
    // A save celebration and a milestone celebration of 12 weeks.
    Q_PROPERTY(Celebration *save READ save CONSTANT)
    Q_PROPERTY(Celebration *milestone READ milestone CONSTANT)

public:
    explicit WindowFixture(QObject *parent = nullptr);
    ~WindowFixture() override;

    MainShellModel *shell() const { return m_shell.get(); }
    SidebarModel *sidebar() const { return m_shell->sidebar(); }
    Celebration *save() const { return m_save; }
    Celebration *milestone() const { return m_milestone; }

    AppRig rig;

private:
    std::unique_ptr<MainShellModel> m_shell;
    Celebration *m_save;
    Celebration *m_milestone;
};
