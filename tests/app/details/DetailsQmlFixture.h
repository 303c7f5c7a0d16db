#pragma once

// The details of one save over the app core's scripted rig, for the
// load-every-type test: registered for QML as the singleton DetailsFixture
// of module DetailsFixtures.

#include "AppRig.h"

#include "app/details/qml/SaveDetailsModel.h"

#include <QObject>

#include <memory>

class DetailsFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SaveDetailsModel *details READ details CONSTANT)

public:
    explicit DetailsFixture(QObject *parent = nullptr);
    ~DetailsFixture() override;

    SaveDetailsModel *details() const { return m_details.get(); }

    AppRig rig;

private:
    std::unique_ptr<SaveDetailsModel> m_details;
};
