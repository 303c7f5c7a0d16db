#include "LibraryQmlFixture.h"

#include <QQmlEngine>

LibraryFixture::LibraryFixture(QObject *parent)
    : QObject(parent)
{
    rig.startSignedIn();
    m_library = std::make_unique<LibraryModel>(
        LibraryModel::Parts{*rig.model, rig.router, *rig.actions, [](const QUrl &) {}, &rig.opener});
    m_tile = m_library->grid()->makeTile(this);
    m_tile->show(fixtures::save(QStringLiteral("s1")), std::nullopt, 0, 0, 210, true);
}

LibraryFixture::~LibraryFixture()
{
    m_library.reset();
}

namespace {
void registerAtStart()
{
    qmlRegisterSingletonType<LibraryFixture>("LibraryFixtures", 1, 0, "LibraryFixture",
                                             [](QQmlEngine *, QJSEngine *) -> QObject * { return new LibraryFixture; });
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(registerAtStart)

#include "moc_LibraryQmlFixture.cpp"
