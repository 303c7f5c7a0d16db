#pragma once

// The library's models over the app core's scripted rig, for the
// load-every-type test: registered for QML as the singleton LibraryFixture
// of module LibraryFixtures.

#include "AppRig.h"

#include "app/library/qml/LibraryModel.h"
#include "app/library/qml/SaveTileModel.h"

#include <QObject>

#include <memory>

class LibraryFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(LibraryModel *library READ library CONSTANT)
    Q_PROPERTY(SaveTileModel *tile READ tile CONSTANT)

public:
    explicit LibraryFixture(QObject *parent = nullptr);
    ~LibraryFixture() override;

    LibraryModel *library() const { return m_library.get(); }
    SaveTileModel *tile() const { return m_tile; }

    AppRig rig;

private:
    std::unique_ptr<LibraryModel> m_library;
    SaveTileModel *m_tile = nullptr;
};
