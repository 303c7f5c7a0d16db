// The search screen's model over the app core's scripted rig, for the
// load-every-type test: the singleton SearchFixture of module SearchFixtures.
#include "AppRig.h"

#include "app/search/qml/SearchViewModel.h"

#include <QObject>
#include <QQmlEngine>

#include <memory>

class SearchFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SearchViewModel *model READ model CONSTANT)

public:
    SearchFixture()
        : m_model(std::make_unique<SearchViewModel>(
            SearchViewModel::Parts{*rig.model, rig.router, *rig.actions, rig.clock, &rig.opener}))
    { }

    SearchViewModel *model() const { return m_model.get(); }

    AppRig rig;

private:
    std::unique_ptr<SearchViewModel> m_model;
};

namespace {
// The load-every-type test knows nothing of this fixture: it registers itself.
void registerAtStart()
{
    qmlRegisterSingletonType<SearchFixture>("SearchFixtures", 1, 0, "SearchFixture",
                                            [](QQmlEngine *, QJSEngine *) -> QObject * { return new SearchFixture; });
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(registerAtStart)

#include "SearchQmlFixture.moc"
