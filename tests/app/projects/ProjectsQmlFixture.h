#pragma once

// The projects screen's model over the app core's scripted rig, holding a few
// projects and a suggestion, for the load-every-type test: registered for QML
// as the singleton ProjectsFixture of module ProjectsFixtures.

#include "AppRig.h"

#include "app/projects/qml/ProjectPageModel.h"
#include "app/projects/qml/InviteModel.h"
#include "app/projects/qml/ProjectsModel.h"

#include <QObject>

#include <memory>

class ProjectsFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ProjectsModel *projects READ projects CONSTANT)
    // The page of the shared project "Trip".
    Q_PROPERTY(ProjectPageModel *page READ page CONSTANT)
    Q_PROPERTY(InviteModel *invite READ invite CONSTANT)

public:
    explicit ProjectsFixture(QObject *parent = nullptr);
    ~ProjectsFixture() override;

    ProjectsModel *projects() const { return m_projects.get(); }
    ProjectPageModel *page() const { return m_page.get(); }
    InviteModel *invite() const { return m_invite.get(); }

    AppRig rig;

private:
    std::unique_ptr<ProjectsModel> m_projects;
    std::unique_ptr<ProjectPageModel> m_page;
    std::unique_ptr<InviteModel> m_invite;
};
