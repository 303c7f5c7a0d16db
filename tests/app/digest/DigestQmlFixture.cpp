/*
 * Serves a digest model already loaded with one ready pick, over the scripted rig, and registers
 * it as a QML singleton as soon as the application object exists, so QML can bind to filled
 * models.
 */
#include "DigestQmlFixture.h"

#include "RunTask.h"

#include "store/LibraryStore.h"

#include <QQmlEngine>

DigestFixture::DigestFixture(QObject *parent)
    : QObject(parent)
{
    rig.startSignedIn();
    rig.api->always(QStringLiteral("digest"), fixtures::readyDigest({fixtures::save(QStringLiteral("s1"))}));
    rig.api->on(QStringLiteral("digestOpened"), [](const auto &) { return std::any(std::optional<QDateTime>()); });
    m_digest = std::make_unique<DigestModel>(
        DigestModel::Parts{*rig.model, rig.router, *rig.actions, [](const QUrl &) {}, &rig.opener});
    run(rig.model->store().loadDigest(true));
}

DigestFixture::~DigestFixture()
{
    // The model was built from parts of the rig, so it goes first.
    m_digest.reset();
}

namespace {
void registerAtStart()
{
    qmlRegisterSingletonType<DigestFixture>("DigestFixtures", 1, 0, "DigestFixture",
                                            [](QQmlEngine *, QJSEngine *) -> QObject * { return new DigestFixture; });
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(registerAtStart)

#include "moc_DigestQmlFixture.cpp"
