#pragma once

// The digest's models over the app core's scripted rig, for the
// load-every-type test: registered for QML as the singleton DigestFixture of
// module DigestFixtures.

#include "AppRig.h"

#include "app/digest/qml/DigestModel.h"

#include <QObject>

#include <memory>

class DigestFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DigestModel *digest READ digest CONSTANT)
    Q_PROPERTY(DigestCardModel *card READ card CONSTANT)

public:
    explicit DigestFixture(QObject *parent = nullptr);
    ~DigestFixture() override;

    DigestModel *digest() const { return m_digest.get(); }
    DigestCardModel *card() const { return m_digest->cardModels().value(0); }

    AppRig rig;

private:
    std::unique_ptr<DigestModel> m_digest;
};
