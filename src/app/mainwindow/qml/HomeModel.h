#pragma once

// The main window's content: nothing but the page colour until the stored
// session has been read, then the sign-in screen or, signed in, the main
// shell; it switches at once when someone signs in or out. It also asks
// before an e-mail sign-in link replaces the account that is signed in, and
// takes the links and pictures dropped on the window to quick capture.

#include "app/details/qml/SaveDetailsModel.h"
#include "app/digest/qml/DigestModel.h"
#include "app/search/qml/SearchViewModel.h"
#include "app/library/qml/LibraryModel.h"
#include "app/profile/qml/ProfileModel.h"
#include "app/sheets/qml/AddSavesModel.h"
#include "app/sheets/qml/NameProjectModel.h"
#include "app/sheets/qml/NewProjectModel.h"
#include "app/projects/qml/ProjectPageModel.h"
#include "app/sheets/qml/ProjectDateModel.h"
#include "app/projects/qml/InviteModel.h"
#include "app/projects/qml/ProjectsModel.h"
#include "app/sheets/qml/ShareProjectModel.h"
#include "app/profile/qml/SettingsModels.h"
#include "app/window/qml/MainShellModel.h"
#include "ui/DropReceiver.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppDelegate;

class HomeModel : public QObject, public DropReceiver
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the home model.")
    Q_PROPERTY(Face face READ face NOTIFY faceChanged)
    // The default the Toggle Sidebar command inverts.
    Q_PROPERTY(bool sidebarCollapsed READ sidebarCollapsed NOTIFY sidebarCollapsedChanged)
    // The router's tab by its raw value.
    Q_PROPERTY(QString tab READ tab NOTIFY tabChanged)
    // The signed-in person's address; empty when nobody is.
    Q_PROPERTY(QString email READ email NOTIFY faceChanged)
    // The sign-in screen's notice; empty when none.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    // The question before an e-mail link signs someone else in.
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)
    Q_PROPERTY(QString askTitle READ askTitle CONSTANT)
    Q_PROPERTY(QString askMessage READ askMessage NOTIFY askingChanged)
    Q_PROPERTY(QString askConfirm READ askConfirm CONSTANT)
    Q_PROPERTY(QString askCancel READ askCancel CONSTANT)

public:
    enum class Face { Blank, SignedOut, SignedIn };
    Q_ENUM(Face)

    explicit HomeModel(AppDelegate &delegate, QObject *parent = nullptr);

    static Face faceOf(bool loaded, bool signedIn);

    Face face() const;
    bool sidebarCollapsed() const;
    QString tab() const;
    QString email() const;
    QString notice() const;
    bool asking() const;
    QString askTitle() const;
    QString askMessage() const;
    QString askConfirm() const;
    QString askCancel() const;

    // The person's answer to the question.
    Q_INVOKABLE void answer(bool signIn);
    // Quick capture, empty (the main shell's capture action).
    Q_INVOKABLE void capture();
    // The window's drop area: a drag that may hold a link or a picture;
    // what it gives opens quick capture with it (nothing usable, nothing).
    bool acceptsDrag(const QMimeData &data) const override;
    void receiveDrop(const QMimeData &data) override;
    // A model for a new main shell over the application's objects, owned by
    // `owner` (the signed-in face makes one for itself each time it is made).
    Q_INVOKABLE MainShellModel *newShell(QObject *owner);
    // The details of the save the router inspects now, owned by `owner`.
    Q_INVOKABLE SaveDetailsModel *newDetails(QObject *owner);
    // A model for a new search screen, owned by `owner`.
    Q_INVOKABLE SearchViewModel *newSearch(QObject *owner);
    // A model for a new library screen, owned by `owner`.
    Q_INVOKABLE LibraryModel *newLibrary(QObject *owner);
    // A model for a new profile screen, owned by `owner`.
    Q_INVOKABLE ProfileModel *newProfile(QObject *owner);
    // The date sheet of the project the router's sheet names, owned by `owner`.
    Q_INVOKABLE ProjectDateModel *newProjectDate(QObject *owner);
    // The share sheet of the project the router's sheet names.
    Q_INVOKABLE ShareProjectModel *newShare(QObject *owner);
    // A model for a new digest screen, owned by `owner`.
    Q_INVOKABLE DigestModel *newDigest(QObject *owner);
    // A model for a new projects screen, owned by `owner`.
    Q_INVOKABLE ProjectsModel *newProjects(QObject *owner);
    // The invite sheet of the token the router's sheet names, owned by `owner`.
    Q_INVOKABLE InviteModel *newInvite(QObject *owner);
    // The add-saves sheet of the project the router's sheet names, owned by `owner`.
    Q_INVOKABLE AddSavesModel *newAddSaves(QObject *owner);
    // The new project sheet with the router's suggestion, owned by `owner`.
    Q_INVOKABLE NewProjectModel *newNewProject(QObject *owner);
    // The name project sheet for the router's save, owned by `owner`.
    Q_INVOKABLE NameProjectModel *newNameProject(QObject *owner);
    // A model for a new project page, owned by `owner`.
    Q_INVOKABLE ProjectPageModel *newProjectPage(QObject *owner);
    // The settings sheets, owned by `owner`; the reminder's save is the one
    // the router's sheet names.
    Q_INVOKABLE NotificationsModel *newNotifications(QObject *owner);
    Q_INVOKABLE DigestSlotModel *newDigestSlot(QObject *owner);
    Q_INVOKABLE ReminderModel *newReminder(QObject *owner);

Q_SIGNALS:
    void faceChanged();
    void sidebarCollapsedChanged();
    void tabChanged();
    void noticeChanged();
    void askingChanged();

private:
    AppDelegate &m_delegate;
};
