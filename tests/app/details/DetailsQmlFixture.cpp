#include "DetailsQmlFixture.h"

#include <QQmlEngine>

DetailsFixture::DetailsFixture(QObject *parent)
    : QObject(parent)
{
    rig.startSignedIn(fixtures::me(), {fixtures::project(QStringLiteral("p1"))},
                      {fixtures::save(QStringLiteral("s1"), QStringLiteral("p1"))});
    m_details = std::make_unique<SaveDetailsModel>(
        SaveDetailsModel::Parts{*rig.model, rig.router, *rig.toaster, *rig.actions, &rig.opener, {}},
        QStringLiteral("s1"), QString());
}

DetailsFixture::~DetailsFixture()
{
    m_details.reset();
}

namespace {
// The load-every-type test knows nothing of this fixture: it registers itself.
void registerAtStart()
{
    qmlRegisterSingletonType<DetailsFixture>("DetailsFixtures", 1, 0, "DetailsFixture",
                                             [](QQmlEngine *, QJSEngine *) -> QObject * { return new DetailsFixture; });
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(registerAtStart)

#include "moc_DetailsQmlFixture.cpp"
