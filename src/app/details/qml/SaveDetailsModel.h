#pragma once

// The save details pane: one save, read from the library store, and every
// edit of it. The pane is made for one save (its identifier, and the project
// page it was opened from) and is never pointed at another: opening another
// save makes a new pane.
//
// When it comes on screen it reloads the save. A save that the service no
// longer has closes the pane with "That one’s gone"; any other failure keeps
// the copy in memory, and with none the failure is shown as an error and the
// pane closes. The title and the note are edited as drafts, cut to 80
// characters (never shorter than what is kept already) and sent, cleaned of
// extra white space, when the field is submitted, loses the focus, or the
// pane closes or makes way for another save. A draft the service refuses
// comes back in its field with the reason (the store has put the stored
// value back), and is sent again by the next commit; once the pane has gone,
// the refusal is a toast.
//
// Everything the pane shows is worked out here after each change of the
// store; SaveDetailsView.qml draws it.

#include "api/Patch.h"
#include "api/Project.h"
#include "api/Save.h"
#include "ui/Calendar.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppActions;
class AppModel;
class LinkOpener;
class Router;
class Toaster;

class SaveDetailsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home view makes the details of the inspected save.")

    Q_PROPERTY(QString saveId READ saveId CONSTANT)
    Q_PROPERTY(QString fromProject READ fromProject CONSTANT)
    // The store holds the save (else the loading column shows).
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool mine READ mine NOTIFY changed)
    Q_PROPERTY(bool reading READ reading NOTIFY changed)
    // A sheet, a confirmation or the preview is up: the pane's keys rest.
    Q_PROPERTY(bool covered READ covered NOTIFY changed)

    // Picture.
    Q_PROPERTY(QString tone READ tone NOTIFY changed)
    Q_PROPERTY(QUrl pictureUrl READ pictureUrl NOTIFY changed)
    Q_PROPERTY(QString placeholderLabel READ placeholderLabel NOTIFY changed)
    Q_PROPERTY(double heroHeight READ heroHeight NOTIFY changed)
    Q_PROPERTY(bool heroTall READ heroTall NOTIFY changed)
    Q_PROPERTY(bool topAligned READ topAligned NOTIFY changed)
    Q_PROPERTY(bool video READ video NOTIFY changed)
    Q_PROPERTY(QString pictureName READ pictureName NOTIFY changed)
    Q_PROPERTY(QString sourceLabel READ sourceLabel NOTIFY changed)

    // Source line, title, who added it, what was read in the picture.
    Q_PROPERTY(QString sourceName READ sourceName NOTIFY changed)
    Q_PROPERTY(QString handleRun READ handleRun NOTIFY changed)
    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    Q_PROPERTY(QString titleHint READ titleHint NOTIFY changed)
    // Why the title in the field was refused (empty: it was not).
    Q_PROPERTY(QString titleError READ titleError NOTIFY changed)
    Q_PROPERTY(bool adderShown READ adderShown NOTIFY changed)
    Q_PROPERTY(QVariantMap adderPerson READ adderPerson NOTIFY changed)
    Q_PROPERTY(QString adderName READ adderName NOTIFY changed)
    Q_PROPERTY(QString adderProject READ adderProject NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    // The two lines as marked-up text of escaped runs: "Added by <b>name</b>
    // to project", and "Zib sees" (semi-bold) and the caption.
    Q_PROPERTY(QString adderLine READ adderLine NOTIFY changed)
    Q_PROPERTY(QString captionLine READ captionLine NOTIFY changed)
    // "reading", "failed" or empty.
    Q_PROPERTY(QString banner READ banner NOTIFY changed)

    // Open buttons and the action row.
    Q_PROPERTY(bool openArrow READ openArrow NOTIFY changed)
    Q_PROPERTY(bool openLinkShown READ openLinkShown NOTIFY changed)
    Q_PROPERTY(bool doneShown READ doneShown NOTIFY changed)
    Q_PROPERTY(bool done READ done NOTIFY changed)
    Q_PROPERTY(QString doneLabel READ doneLabel NOTIFY changed)
    Q_PROPERTY(bool shareShown READ shareShown NOTIFY changed)
    Q_PROPERTY(bool removeShown READ removeShown NOTIFY changed)
    Q_PROPERTY(QString removeLabel READ removeLabel NOTIFY changed)

    // Why, intent, note.
    Q_PROPERTY(QString whyLabel READ whyLabel NOTIFY changed)
    Q_PROPERTY(bool guessShown READ guessShown NOTIFY changed)
    // [{ label, selected }] in the order buy, visit, try, inspire.
    Q_PROPERTY(QVariantList intents READ intents NOTIFY changed)
    Q_PROPERTY(bool noteShown READ noteShown NOTIFY changed)
    Q_PROPERTY(QString noteText READ noteText NOTIFY changed)
    Q_PROPERTY(QString notePlaceholder READ notePlaceholder NOTIFY changed)
    // Why the note in the field was refused (empty: it was not).
    Q_PROPERTY(QString noteError READ noteError NOTIFY changed)
    Q_PROPERTY(bool counterShown READ counterShown NOTIFY changed)
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)
    Q_PROPERTY(QString counterName READ counterName NOTIFY changed)
    Q_PROPERTY(bool counterFull READ counterFull NOTIFY changed)

    // Moment and reminder.
    Q_PROPERTY(bool momentShown READ momentShown NOTIFY changed)
    Q_PROPERTY(bool momentChipShown READ momentChipShown NOTIFY changed)
    Q_PROPERTY(QString momentLabel READ momentLabel NOTIFY changed)
    Q_PROPERTY(bool momentBell READ momentBell NOTIFY changed)
    Q_PROPERTY(QString momentName READ momentName NOTIFY changed)
    Q_PROPERTY(bool remindMeShown READ remindMeShown NOTIFY changed)
    // The caption under the chips: the reminder's state for one's own save,
    // "<first name>’s reminder" for someone else's.
    Q_PROPERTY(QString momentCaption READ momentCaption NOTIFY changed)
    Q_PROPERTY(bool momentPast READ momentPast NOTIFY changed)

    // Project: [{ id, name, tone, line, selected, enabled, accessibleName }],
    // "No project" first (tone and id empty).
    Q_PROPERTY(bool projectShown READ projectShown NOTIFY changed)
    Q_PROPERTY(QVariantList projectChips READ projectChips NOTIFY changed)

    Q_PROPERTY(QString footer READ footer NOTIFY changed)

public:
    struct Parts
    {
        AppModel &model;
        Router &router;
        Toaster &toaster;
        AppActions &actions;
        // Where links open; the desktop when null.
        LinkOpener *opener = nullptr;
        // The calendar of the moment's words; Dates::calendar() when empty.
        std::function<Calendar()> calendar;
    };

    // The details of `saveId`, opened from the page of project `fromProject`
    // (empty: from anywhere else).
    SaveDetailsModel(Parts parts, QString saveId, QString fromProject, QObject *parent = nullptr);
    // Commits what is still typed.
    ~SaveDetailsModel() override;

    QString saveId() const { return m_saveId; }
    QString fromProject() const { return m_fromProject; }
    const std::optional<Save> &save() const { return m_save; }
    const std::optional<QString> &titleDraft() const { return m_titleDraft; }
    const std::optional<QString> &whyDraft() const { return m_whyDraft; }

    bool loaded() const { return m_save.has_value(); }
    bool mine() const { return m_mine; }
    bool reading() const { return m_reading; }
    bool covered() const;

    QString tone() const;
    QUrl pictureUrl() const;
    QString placeholderLabel() const;
    double heroHeight() const;
    bool heroTall() const;
    bool topAligned() const;
    bool video() const;
    QString pictureName() const;
    QString sourceLabel() const;

    QString sourceName() const;
    QString handleRun() const;
    QString titleText() const;
    QString titleHint() const;
    QString titleError() const { return m_titleError; }
    bool adderShown() const { return m_adder.has_value(); }
    QVariantMap adderPerson() const;
    QString adderName() const;
    QString adderProject() const;
    QString caption() const;
    QString adderLine() const;
    QString captionLine() const;
    QString banner() const;

    bool openArrow() const;
    bool openLinkShown() const;
    bool doneShown() const;
    bool done() const;
    QString doneLabel() const;
    bool shareShown() const;
    bool removeShown() const;
    QString removeLabel() const;

    QString whyLabel() const;
    bool guessShown() const;
    QVariantList intents() const;
    bool noteShown() const;
    QString noteText() const;
    QString notePlaceholder() const;
    QString noteError() const { return m_whyError; }
    bool counterShown() const;
    QString counterText() const;
    QString counterName() const;
    bool counterFull() const;

    bool momentShown() const;
    bool momentChipShown() const;
    QString momentLabel() const;
    bool momentBell() const;
    QString momentName() const;
    bool remindMeShown() const;
    QString momentCaption() const;
    bool momentPast() const;

    bool projectShown() const { return loaded() && m_mine; }
    QVariantList projectChips() const;

    QString footer() const;

    // The load of the pane: once, when it comes on screen (queued at
    // construction; calling it earlier runs it then).
    Q_INVOKABLE void start();

    // Typing: keeps the cut text as the draft and gives it back.
    Q_INVOKABLE QString editTitle(const QString &text);
    Q_INVOKABLE QString editWhy(const QString &text);
    // Sends a pending draft (Return, the field lost the focus, the pane went).
    Q_INVOKABLE void commitTitle();
    Q_INVOKABLE void commitWhy();

    Q_INVOKABLE void close();
    // The picture and the primary open button: a screenshot's picture, else the link.
    Q_INVOKABLE void openSource();
    // The link found in a screenshot.
    Q_INVOKABLE void openFoundLink();
    Q_INVOKABLE void reread();
    // Done or undone; the burst starts at (x, y) in the window.
    Q_INVOKABLE void toggleDone(double x, double y);
    // Sharing: the link on the clipboard, or in a new e-mail.
    Q_INVOKABLE bool copyLink();
    Q_INVOKABLE void emailLink();
    Q_INVOKABLE void removeFromProject();
    Q_INVOKABLE void askDelete();
    Q_INVOKABLE void tapIntent(int index);
    Q_INVOKABLE void tapMoment();
    Q_INVOKABLE void remindMe();
    // A project chip was pressed (empty: "No project").
    Q_INVOKABLE void pickProject(const QString &chipId);
    Q_INVOKABLE void newProject();

    // The mail link that shares `link`.
    static QUrl mailLink(const QUrl &link);

Q_SIGNALS:
    void changed();
    // The shown save's reading state or status has just moved on (never on
    // the first copy): sent just before the `changed` that carries the new
    // state, so that the view eases everything that changes with it.
    void statusMoving();

private:
    // The edit of one field's draft: cut, refused once full, or kept.
    QString edit(std::optional<QString> &draft, const QString &stored, const QString &text);
    void refresh();
    void load();
    // Commits both drafts once the pane is no longer the one inspected.
    void inspectedChanged();
    void send(std::function<QCoro::Task<>()> work);
    // Sends the patch of a committed draft (`typed`, as it was in the field);
    // a refusal gives the draft back to its field.
    void sendDraft(bool title, const Save &save, SavePatch patch, const QString &typed);
    static QCoro::Task<> sendingDraft(QPointer<SaveDetailsModel> self, AppActions &actions, Save save, SavePatch patch,
                                      bool title, QString typed);
    void refused(bool title, const QString &typed, const QString &reason);
    LinkOpener &opener() const;
    QDateTime now() const;
    Calendar calendar() const;

    Parts m_parts;
    QString m_saveId;
    QString m_fromProject;
    bool m_started = false;

    std::optional<Save> m_save;
    bool m_mine = true;
    bool m_reading = false;
    std::optional<ProjectMember> m_adder;
    std::optional<Project> m_project;
    std::optional<QString> m_titleDraft;
    std::optional<QString> m_whyDraft;
    QString m_titleError;
    QString m_whyError;
};
