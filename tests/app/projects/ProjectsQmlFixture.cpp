#include "ProjectsQmlFixture.h"

#include <QQmlEngine>

ProjectsFixture::ProjectsFixture(QObject *parent)
    : QObject(parent)
{
    Project trip = fixtures::project(QStringLiteral("p1"), QStringLiteral("Trip"));
    trip.shared = true;
    trip.role = QStringLiteral("member");
    trip.members = QList<ProjectMember>{{QStringLiteral("u2"), QStringLiteral("Maya Lind"), QStringLiteral("owner")},
                                        {QStringLiteral("u1"), QStringLiteral("Jonas"), QStringLiteral("member")}};
    rig.startSignedIn(fixtures::me(), {trip, fixtures::project(QStringLiteral("p2"), QStringLiteral("Kitchen"))});
    rig.api->always(QStringLiteral("suggestions"),
                    QList<Suggestion>{{QStringLiteral("Garden"), {QStringLiteral("s1")}, QStringLiteral("Seeds"), 1}});
    m_projects = std::make_unique<ProjectsModel>(ProjectsModel::Parts{*rig.model, rig.router, *rig.actions, {}});
    m_projects->shown();
}

ProjectsFixture::~ProjectsFixture()
{
    m_projects.reset();
}

namespace {
void registerAtStart()
{
    qmlRegisterSingletonType<ProjectsFixture>(
        "ProjectsFixtures", 1, 0, "ProjectsFixture",
        [](QQmlEngine *, QJSEngine *) -> QObject * { return new ProjectsFixture; });
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(registerAtStart)
