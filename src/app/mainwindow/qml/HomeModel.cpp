#include "app/mainwindow/qml/HomeModel.h"

#include "platform/GlobalHotKey.h"

#include "app/core/ContinuousClock.h"
#include "app/core/Toaster.h"
#include "app/window/qml/MainShellModel.h"

#include <QPointer>
#include <QQmlEngine>

#include "app/core/AppModel.h"
#include "app/core/Router.h"
#include "app/entry/AppDelegate.h"

HomeModel::HomeModel(AppDelegate &delegate, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
{
    AppModel &model = delegate.model();
    connect(&model, &AppModel::loadedChanged, this, &HomeModel::faceChanged);
    connect(&model, &AppModel::userChanged, this, &HomeModel::faceChanged);
    connect(&model, &AppModel::noticeChanged, this, &HomeModel::noticeChanged);
    connect(&delegate.router(), &Router::tabChanged, this, &HomeModel::tabChanged);
    connect(&delegate.emailLink(), &EmailLinkSignIn::askingChanged, this, &HomeModel::askingChanged);
    connect(&model.services().defaults(), &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String(AppDelegate::sidebarKey))
            Q_EMIT sidebarCollapsedChanged();
    });
}

HomeModel::Face HomeModel::faceOf(bool loaded, bool signedIn)
{
    if (!loaded)
        return Face::Blank;
    return signedIn ? Face::SignedIn : Face::SignedOut;
}

HomeModel::Face HomeModel::face() const
{
    return faceOf(m_delegate.model().loaded(), m_delegate.model().isSignedIn());
}

bool HomeModel::sidebarCollapsed() const
{
    return m_delegate.model().services().defaults().value(QLatin1String(AppDelegate::sidebarKey), false).toBool();
}

QString HomeModel::tab() const
{
    return m_delegate.router().tabName();
}

QString HomeModel::email() const
{
    const auto &user = m_delegate.model().user();
    return user ? user->email : QString();
}

QString HomeModel::notice() const
{
    return m_delegate.model().noticeText();
}

bool HomeModel::asking() const
{
    return m_delegate.emailLink().asking();
}

QString HomeModel::askTitle() const
{
    return m_delegate.emailLink().title();
}

QString HomeModel::askMessage() const
{
    return m_delegate.emailLink().message();
}

QString HomeModel::askConfirm() const
{
    return m_delegate.emailLink().confirmButton();
}

QString HomeModel::askCancel() const
{
    return m_delegate.emailLink().cancelButton();
}

void HomeModel::answer(bool signIn)
{
    m_delegate.emailLink().answer(signIn);
}

void HomeModel::capture()
{
    m_delegate.quickCapture();
}

bool HomeModel::acceptsDrag(const QMimeData &data) const
{
    return DropOffer::accepts(data);
}

void HomeModel::receiveDrop(const QMimeData &data)
{
    // Read now, while the drag's data exists; files are read on a worker thread.
    [](QPointer<HomeModel> self, QCoro::Task<std::optional<Drop>> loading) -> QCoro::Task<> {
        const std::optional<Drop> drop = co_await loading;
        if (self && drop)
            self->m_delegate.quickCapture(drop);
    }(this, loadDrop(data));
}

MainShellModel *HomeModel::newShell(QObject *owner)
{
    AppDelegate &d = m_delegate;
    auto *shell = new MainShellModel(MainShellModel::Parts{d.model(), d.router(), d.toaster(), d.party(), d.actions(),
                                                           d.toaster().announcer(), ContinuousClock::system(),
                                                           [this] { capture(); }},
                                     owner);
    QQmlEngine::setObjectOwnership(shell, QQmlEngine::CppOwnership);
    return shell;
}

SaveDetailsModel *HomeModel::newDetails(QObject *owner)
{
    AppDelegate &d = m_delegate;
    auto *details
        = new SaveDetailsModel(SaveDetailsModel::Parts{d.model(), d.router(), d.toaster(), d.actions(), nullptr, {}},
                               d.router().inspected(), d.router().inspectedFrom(), owner);
    QQmlEngine::setObjectOwnership(details, QQmlEngine::CppOwnership);
    return details;
}

SearchViewModel *HomeModel::newSearch(QObject *owner)
{
    AppDelegate &d = m_delegate;
    auto *search = new SearchViewModel(
        SearchViewModel::Parts{d.model(), d.router(), d.actions(), ContinuousClock::system()}, owner);
    QQmlEngine::setObjectOwnership(search, QQmlEngine::CppOwnership);
    return search;
}

LibraryModel *HomeModel::newLibrary(QObject *owner)
{
    AppDelegate &d = m_delegate;
    auto *library = new LibraryModel(LibraryModel::Parts{d.model(), d.router(), d.actions(),
                                                         [&d](const QUrl &url) { d.quickCapture(Drop::link(url)); }},
                                     owner);
    QQmlEngine::setObjectOwnership(library, QQmlEngine::CppOwnership);
    return library;
}

ProfileModel *HomeModel::newProfile(QObject *owner)
{
    AppDelegate &d = m_delegate;
    auto *profile
        = new ProfileModel(ProfileModel::Parts{d.model(), d.router(), d.actions(), GlobalHotKey::shared(),
                                               LoginItem::forApplication(), BrowserExtension::forApplication()},
                           owner);
    QQmlEngine::setObjectOwnership(profile, QQmlEngine::CppOwnership);
    return profile;
}

ProjectDateModel *HomeModel::newProjectDate(QObject *owner)
{
    AppDelegate &d = m_delegate;
    const auto &sheet = d.router().sheet();
    auto *date = new ProjectDateModel(ProjectDateModel::Parts{d.model(), d.router(), d.actions()},
                                      sheet ? sheet->projectId() : QString(), owner);
    QQmlEngine::setObjectOwnership(date, QQmlEngine::CppOwnership);
    return date;
}

ShareProjectModel *HomeModel::newShare(QObject *owner)
{
    AppDelegate &d = m_delegate;
    const auto &sheet = d.router().sheet();
    auto *share = new ShareProjectModel(ShareProjectModel::Parts{d.model(), d.router(), d.actions()},
                                        sheet ? sheet->projectId() : QString(), owner);
    QQmlEngine::setObjectOwnership(share, QQmlEngine::CppOwnership);
    return share;
}

NotificationsModel *HomeModel::newNotifications(QObject *owner)
{
    AppDelegate &d = m_delegate;
    auto *sheet = new NotificationsModel(NotificationsModel::Parts{d.model(), d.router(), d.actions()}, owner);
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
    return sheet;
}

DigestSlotModel *HomeModel::newDigestSlot(QObject *owner)
{
    AppDelegate &d = m_delegate;
    auto *sheet = new DigestSlotModel(DigestSlotModel::Parts{d.model(), d.router(), d.actions()}, owner);
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
    return sheet;
}

ReminderModel *HomeModel::newReminder(QObject *owner)
{
    AppDelegate &d = m_delegate;
    const auto &current = d.router().sheet();
    auto *sheet = new ReminderModel(ReminderModel::Parts{d.model(), d.router(), d.actions()},
                                    current ? current->saveId() : QString(), owner);
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
    return sheet;
}

DigestModel *HomeModel::newDigest(QObject *owner)
{
    AppDelegate &d = m_delegate;
    auto *digest = new DigestModel(DigestModel::Parts{d.model(), d.router(), d.actions(),
                                                      [&d](const QUrl &url) { d.quickCapture(Drop::link(url)); }},
                                   owner);
    QQmlEngine::setObjectOwnership(digest, QQmlEngine::CppOwnership);
    return digest;
}

ProjectsModel *HomeModel::newProjects(QObject *owner)
{
    AppDelegate &d = m_delegate;
    auto *projects = new ProjectsModel(ProjectsModel::Parts{d.model(), d.router(), d.actions(), {}}, owner);
    QQmlEngine::setObjectOwnership(projects, QQmlEngine::CppOwnership);
    return projects;
}

InviteModel *HomeModel::newInvite(QObject *owner)
{
    AppDelegate &d = m_delegate;
    const auto &sheet = d.router().sheet();
    auto *invite = new InviteModel(InviteModel::Parts{d.model(), d.router(), d.toaster(), d.party()},
                                   sheet ? sheet->token() : QString(), owner);
    QQmlEngine::setObjectOwnership(invite, QQmlEngine::CppOwnership);
    return invite;
}

AddSavesModel *HomeModel::newAddSaves(QObject *owner)
{
    AppDelegate &d = m_delegate;
    const auto &sheet = d.router().sheet();
    auto *add = new AddSavesModel(AddSavesModel::Parts{d.model(), d.router(), d.toaster(), ContinuousClock::system()},
                                  sheet ? sheet->projectId() : QString(), owner);
    QQmlEngine::setObjectOwnership(add, QQmlEngine::CppOwnership);
    return add;
}

NewProjectModel *HomeModel::newNewProject(QObject *owner)
{
    AppDelegate &d = m_delegate;
    const auto &sheet = d.router().sheet();
    auto *sheetModel
        = new NewProjectModel(NewProjectModel::Parts{d.model(), d.router(), d.actions()},
                              sheet ? sheet->name() : std::nullopt, sheet ? sheet->saveIds() : QStringList(), owner);
    QQmlEngine::setObjectOwnership(sheetModel, QQmlEngine::CppOwnership);
    return sheetModel;
}

NameProjectModel *HomeModel::newNameProject(QObject *owner)
{
    AppDelegate &d = m_delegate;
    const auto &sheet = d.router().sheet();
    auto *sheetModel = new NameProjectModel(NameProjectModel::Parts{d.model(), d.router(), d.actions()},
                                            sheet ? sheet->saveId() : QString(), owner);
    QQmlEngine::setObjectOwnership(sheetModel, QQmlEngine::CppOwnership);
    return sheetModel;
}

ProjectPageModel *HomeModel::newProjectPage(QObject *owner)
{
    AppDelegate &d = m_delegate;
    auto *page = new ProjectPageModel(ProjectPageModel::Parts{d.model(), d.router(), d.actions(), {}}, owner);
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    return page;
}

#include "moc_HomeModel.cpp"
