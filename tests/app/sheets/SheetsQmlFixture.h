#pragma once

// A project date sheet, a new project sheet and a name project sheet over the app core's scripted rig, for the
// load-every-type test: registered for QML as the singleton SheetsFixture of
// module SheetsFixtures.

#include "AppRig.h"

#include "app/sheets/qml/AddSavesModel.h"
#include "app/sheets/qml/NameProjectModel.h"
#include "app/sheets/qml/NewProjectModel.h"
#include "app/sheets/qml/ProjectDateModel.h"
#include "app/sheets/qml/ShareProjectModel.h"

#include <QObject>

#include <memory>

class SheetsFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ProjectDateModel *projectDate READ projectDate CONSTANT)
    Q_PROPERTY(DayPickerModel *picker READ picker CONSTANT)
    Q_PROPERTY(ShareProjectModel *share READ share CONSTANT)
    Q_PROPERTY(AddSavesModel *addSaves READ addSaves CONSTANT)
    Q_PROPERTY(NewProjectModel *newProject READ newProject CONSTANT)
    Q_PROPERTY(NameProjectModel *nameProject READ nameProject CONSTANT)

public:
    explicit SheetsFixture(QObject *parent = nullptr);
    ~SheetsFixture() override;

    ProjectDateModel *projectDate() const { return m_projectDate.get(); }
    DayPickerModel *picker() const { return m_projectDate->picker(); }
    ShareProjectModel *share() const { return m_share.get(); }
    AddSavesModel *addSaves() const { return m_addSaves.get(); }
    NewProjectModel *newProject() const { return m_newProject.get(); }
    NameProjectModel *nameProject() const { return m_nameProject.get(); }

    AppRig rig;

private:
    std::unique_ptr<ProjectDateModel> m_projectDate;
    std::unique_ptr<ShareProjectModel> m_share;
    std::unique_ptr<AddSavesModel> m_addSaves;
    std::unique_ptr<NewProjectModel> m_newProject;
    std::unique_ptr<NameProjectModel> m_nameProject;
};
