#pragma once

// The main window while someone is signed in: the sidebar, the selected
// tab's screen, the save details beside it, and everything shown over the
// window at the router's request (the sheet, the confirmation, the picture
// preview, the toast and the celebrations).
//
// When the shell comes on screen it runs its start: a link that arrived
// early is opened after 0.35 s; otherwise, on a first start, the welcome
// sheet comes up after 0.6 s unless another sheet is up by then; last, the
// project suggestions load. Leaving the screen during a pause ends the pause
// at once and the remaining steps run then.
//
// Everything the shell decides is here; MainShell.qml draws it.

#include "app/core/ContinuousClock.h"
#include "app/core/RouterTab.h"
#include "app/window/qml/BurstList.h"
#include "app/window/qml/SidebarModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppActions;
class AppModel;
class Announcer;
class Router;
class Toaster;

class MainShellModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the main shell's model.")

    Q_PROPERTY(SidebarModel *sidebar READ sidebar CONSTANT)
    Q_PROPERTY(BurstList *bursts READ bursts CONSTANT)
    // For the window's alert element.
    Q_PROPERTY(QObject *announcer READ announcer CONSTANT)

    Q_PROPERTY(QString tab READ tab NOTIFY tabChanged)
    // The selected screen's name; a project page when one is open in the projects tab.
    Q_PROPERTY(QString screenName READ screenName NOTIFY screenChanged)
    // Which screen that is: the tab's raw value, or "projectPage".
    Q_PROPERTY(QString screenKey READ screenKey NOTIFY screenChanged)
    Q_PROPERTY(QString projectId READ projectId NOTIFY screenChanged)
    Q_PROPERTY(QString inspected READ inspected NOTIFY inspectedChanged)
    Q_PROPERTY(QString inspectedFrom READ inspectedFrom NOTIFY inspectedChanged)
    // Escape closes the details only while a save is open and nothing is up over the window.
    Q_PROPERTY(bool escapeClosesDetails READ escapeClosesDetails NOTIFY escapeChanged)
    Q_PROPERTY(QString closeDetailsName READ closeDetailsName CONSTANT)

    Q_PROPERTY(bool sheetShown READ sheetShown NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetKind READ sheetKind NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetId READ sheetId NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetName READ sheetName NOTIFY sheetChanged)
    // The welcome sheet's payload: with the guide to the ways of saving.
    Q_PROPERTY(bool sheetGuide READ sheetGuide NOTIFY sheetChanged)

    Q_PROPERTY(bool confirmShown READ confirmShown NOTIFY confirmChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY confirmChanged)
    Q_PROPERTY(QString confirmMessage READ confirmMessage NOTIFY confirmChanged)
    Q_PROPERTY(QString confirmButton READ confirmButton NOTIFY confirmChanged)
    Q_PROPERTY(QString cancelButton READ cancelButton CONSTANT)

    // The local picture shown in the window's preview; empty when none.
    Q_PROPERTY(QUrl lookingAt READ lookingAt NOTIFY lookingAtChanged)
    Q_PROPERTY(bool previewShown READ previewShown NOTIFY lookingAtChanged)
    Q_PROPERTY(QString previewCloseName READ previewCloseName CONSTANT)
    Q_PROPERTY(QString previewFailedText READ previewFailedText CONSTANT)

    Q_PROPERTY(QString toastMessage READ toastMessage NOTIFY toastChanged)
    Q_PROPERTY(int toastSerial READ toastSerial NOTIFY toastChanged)

    Q_PROPERTY(QString placeholderLine READ placeholderLine CONSTANT)
    Q_PROPERTY(QString detailsName READ detailsName CONSTANT)
    Q_PROPERTY(QString sheetCloseName READ sheetCloseName CONSTANT)
    Q_PROPERTY(QString previewName READ previewName CONSTANT)

public:
    static constexpr double linkPause = 0.35;
    static constexpr double welcomePause = 0.6;
    static constexpr const char *welcomeShownKey = "macWelcomeShown";
    static constexpr int detailsWidth = 400;

    struct Parts
    {
        AppModel &model;
        Router &router;
        Toaster &toaster;
        Party &party;
        AppActions &actions;
        Announcer &announcer;
        ContinuousClock &clock;
        // Opens the quick-capture panel, empty.
        std::function<void()> capture;
    };

    explicit MainShellModel(Parts parts, QObject *parent = nullptr);
    ~MainShellModel() override;

    SidebarModel *sidebar() const { return m_sidebar; }
    BurstList *bursts() const { return m_bursts; }
    QObject *announcer() const;

    QString tab() const;
    QString screenName() const;
    QString screenKey() const;
    QString projectId() const;
    QString inspected() const;
    QString inspectedFrom() const;
    bool escapeClosesDetails() const;
    QString closeDetailsName() const { return QStringLiteral("Close Details"); }

    bool sheetShown() const;
    QString sheetKind() const;
    QString sheetId() const;
    QString sheetName() const;
    bool sheetGuide() const;

    bool confirmShown() const;
    QString confirmTitle() const;
    QString confirmMessage() const;
    QString confirmButton() const;
    QString cancelButton() const { return QStringLiteral("Cancel"); }

    QUrl lookingAt() const;
    bool previewShown() const { return !lookingAt().isEmpty(); }
    QString previewCloseName() const { return QStringLiteral("Close preview"); }
    QString previewFailedText() const { return QStringLiteral("Couldn’t show this picture"); }

    QString toastMessage() const;
    int toastSerial() const;

    QString placeholderLine() const { return QStringLiteral("This part of Lurra isn’t built yet."); }
    QString detailsName() const { return QStringLiteral("Save details"); }
    QString sheetCloseName() const { return QStringLiteral("Close"); }
    QString previewName() const { return QStringLiteral("Picture"); }

    // The shell came on screen: runs the start once.
    Q_INVOKABLE void appeared();
    // The shell left the screen: a pause of the start ends now.
    Q_INVOKABLE void disappeared();
    // Escape: closes the details when escapeClosesDetails.
    Q_INVOKABLE void closeDetails();
    // The confirmation's destructive button: the alert closes, then the action runs.
    Q_INVOKABLE void performConfirm();
    // Cancel, or the alert closed otherwise.
    Q_INVOKABLE void dismissConfirm();
    Q_INVOKABLE void dismissSheet();
    // A click beside the sheet `shown`: dismisses it, unless it holds what
    // the person picked or typed (its property `holdsInput` is true).
    Q_INVOKABLE void clickBesideSheet(QObject *shown);
    Q_INVOKABLE void closePreview();
    Q_INVOKABLE void capture();

Q_SIGNALS:
    void tabChanged();
    void screenChanged();
    void inspectedChanged();
    void escapeChanged();
    void sheetChanged();
    void confirmChanged();
    void lookingAtChanged();
    void toastChanged();

private:
    void pause(double seconds, std::function<void()> then);

    Parts m_parts;
    SidebarModel *m_sidebar;
    BurstList *m_bursts;
    bool m_started = false;
    ContinuousClock::Handle m_pause;
    std::function<void()> m_afterPause;
};
