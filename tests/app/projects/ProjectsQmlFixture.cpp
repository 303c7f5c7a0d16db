/*
 * Gives QML tests a ready set of project models as a singleton, over a signed-in rig whose API
 * answers are canned. The constructor fills the rig first and then builds the list, page and
 * invite models on its shared model and router. Registration runs at application start, and an
 * engine creates the fixture when QML first uses it.
 */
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
    // Set before shown(), so a request for suggestions made from there on finds this answer.
    rig.api->always(QStringLiteral("suggestions"),
                    QList<Suggestion>{{QStringLiteral("Garden"), {QStringLiteral("s1")}, QStringLiteral("Seeds"), 1}});
    m_projects = std::make_unique<ProjectsModel>(ProjectsModel::Parts{*rig.model, rig.router, *rig.actions, {}});
    m_projects->shown();
    // The router already points at p1, the shared project, when the page model is built.
    rig.router.setProjectId(QStringLiteral("p1"));
    m_page = std::make_unique<ProjectPageModel>(ProjectPageModel::Parts{*rig.model, rig.router, *rig.actions, {}});
    InvitePreview preview;
    preview.status = QStringLiteral("open");
    preview.project.id = QStringLiteral("p9");
    preview.project.name = QStringLiteral("Lisbon");
    preview.project.tone = QStringLiteral("sky");
    preview.invitedBy.name = QStringLiteral("Maya Lind");
    preview.members = {{QStringLiteral("u2"), QStringLiteral("Maya Lind")}};
    preview.memberLimit = 5;
    rig.api->always(QStringLiteral("invitePreview"), preview);
    m_invite = std::make_unique<InviteModel>(InviteModel::Parts{*rig.model, rig.router, *rig.toaster, *rig.party},
                                             QStringLiteral("abcdefgh12"));
}

ProjectsFixture::~ProjectsFixture()
{
    // The models were built on the rig's parts, so they go here, while the rig is still whole,
    // whatever order the members are declared in.
    m_page.reset();
    m_invite.reset();
    m_projects.reset();
}

namespace {
// The engine owns the returned object and deletes it.
void registerAtStart()
{
    qmlRegisterSingletonType<ProjectsFixture>(
        "ProjectsFixtures", 1, 0, "ProjectsFixture",
        [](QQmlEngine *, QJSEngine *) -> QObject * { return new ProjectsFixture; });
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(registerAtStart)

#include "moc_ProjectsQmlFixture.cpp"
