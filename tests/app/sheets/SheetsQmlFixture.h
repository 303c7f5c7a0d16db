#pragma once

// A project date sheet over the app core's scripted rig, for the
// load-every-type test: registered for QML as the singleton SheetsFixture of
// module SheetsFixtures.

#include "AppRig.h"

#include "app/sheets/qml/AddSavesModel.h"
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

public:
    explicit SheetsFixture(QObject *parent = nullptr);
    ~SheetsFixture() override;

    ProjectDateModel *projectDate() const { return m_projectDate.get(); }
    DayPickerModel *picker() const { return m_projectDate->picker(); }
    ShareProjectModel *share() const { return m_share.get(); }
    AddSavesModel *addSaves() const { return m_addSaves.get(); }

    AppRig rig;

private:
    std::unique_ptr<ProjectDateModel> m_projectDate;
    std::unique_ptr<ShareProjectModel> m_share;
    std::unique_ptr<AddSavesModel> m_addSaves;
};
