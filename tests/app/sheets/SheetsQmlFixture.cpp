/*
 * Builds the sheet models over one signed-in rig and offers them to QML as a singleton. The rig is
 * signed in with project p1 before the first model is made, because the models are built from the
 * rig's parts. The type is registered as the application object starts, so QML can import it
 * without the test's help.
 */
#include "SheetsQmlFixture.h"

#include <QQmlEngine>

SheetsFixture::SheetsFixture(QObject *parent)
    : QObject(parent)
{
    rig.startSignedIn(fixtures::me(), {fixtures::project(QStringLiteral("p1"))});
    m_projectDate = std::make_unique<ProjectDateModel>(ProjectDateModel::Parts{*rig.model, rig.router, *rig.actions},
                                                       QStringLiteral("p1"));
    m_share = std::make_unique<ShareProjectModel>(ShareProjectModel::Parts{*rig.model, rig.router, *rig.actions},
                                                  QStringLiteral("p1"));
    m_addSaves = std::make_unique<AddSavesModel>(AddSavesModel::Parts{*rig.model, rig.router, *rig.toaster, rig.clock},
                                                 QStringLiteral("p1"));
    m_newProject = std::make_unique<NewProjectModel>(NewProjectModel::Parts{*rig.model, rig.router, *rig.actions},
                                                     std::nullopt, QStringList());
    m_nameProject = std::make_unique<NameProjectModel>(NameProjectModel::Parts{*rig.model, rig.router, *rig.actions},
                                                       QStringLiteral("s1"));
}

SheetsFixture::~SheetsFixture()
{
    // The models go while the rig they were built on is still whole.
    m_share.reset();
    m_addSaves.reset();
    m_nameProject.reset();
    m_newProject.reset();
    m_projectDate.reset();
}

namespace {
// The load-every-type test knows nothing of this fixture: it registers itself.
void registerAtStart()
{
    // The engine owns the object this returns and deletes it, so the fixture needs no parent.
    qmlRegisterSingletonType<SheetsFixture>("SheetsFixtures", 1, 0, "SheetsFixture",
                                            [](QQmlEngine *, QJSEngine *) -> QObject * { return new SheetsFixture; });
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(registerAtStart)

#include "moc_SheetsQmlFixture.cpp"
