#pragma once

// The welcome sheet: how saving works on this computer, in steps. First run
// (hello, how, digest, ready) the first time a signed-in person opens the
// window; as a guide (how, ready) from the profile screen. Steps move only to
// their neighbours. The sheet reads the stored hot key, the tray setting and
// the person's digest slot, and writes one thing: "macWelcomeShown".
//
// Everything the sheet shows is decided here; WelcomeSheet.qml draws it.

#include "api/User.h"
#include "app/core/ContinuousClock.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class Defaults;

class WelcomeModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the welcome model.")

    Q_PROPERTY(bool guide READ guide CONSTANT)
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    // Direction of the last step change: the new step slides in from the trailing edge.
    Q_PROPERTY(bool forward READ forward NOTIFY stepChanged)
    // The step's position in the list; -1 when it is not in it.
    Q_PROPERTY(int position READ position NOTIFY stepChanged)
    // The dot drawn wide (the first when the step is not in the list).
    Q_PROPERTY(int currentDot READ currentDot NOTIFY stepChanged)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY stepChanged)
    Q_PROPERTY(bool backVisible READ backVisible NOTIFY stepChanged)
    Q_PROPERTY(bool skipVisible READ skipVisible NOTIFY stepChanged)
    // The footer: the first button (Return presses it), its kind and height,
    // and whether "Try it now" follows it.
    Q_PROPERTY(QString primaryButton READ primaryButton NOTIFY stepChanged)
    Q_PROPERTY(QString primaryKind READ primaryKind NOTIFY stepChanged)
    Q_PROPERTY(int primaryHeight READ primaryHeight CONSTANT)
    Q_PROPERTY(bool tryItVisible READ tryItVisible NOTIFY stepChanged)
    Q_PROPERTY(bool confetti READ confetti NOTIFY confettiChanged)

    // The how step: four rows, each {keycap, keycapOff, icon, title, subtitle,
    // accessibleName}; `keycap` is empty for an icon row, whose `icon` names a
    // symbol of Glyphs.
    Q_PROPERTY(QVariantList ways READ ways NOTIFY inputsChanged)
    // The ready step's checklist: rows {label, done}.
    Q_PROPERTY(QVariantList checklist READ checklist NOTIFY inputsChanged)
    // The hot key's text, empty when there is none.
    Q_PROPERTY(QString shortcutText READ shortcutTextOrEmpty NOTIFY inputsChanged)
    // The digest step: the slot, read anew whenever the step changes.
    Q_PROPERTY(QString digestHour READ digestHour NOTIFY stepChanged)
    Q_PROPERTY(QString digestSentence READ digestSentence NOTIFY stepChanged)

    Q_PROPERTY(QString backName READ backName CONSTANT)
    Q_PROPERTY(QString skipButton READ skipButton CONSTANT)
    Q_PROPERTY(QString tryItButton READ tryItButton CONSTANT)
    Q_PROPERTY(QString helloBubble READ helloBubble CONSTANT)
    Q_PROPERTY(QString helloTitle READ helloTitle CONSTANT)
    Q_PROPERTY(QString helloText READ helloText CONSTANT)
    Q_PROPERTY(QString howBubble READ howBubble CONSTANT)
    Q_PROPERTY(QString digestBubble READ digestBubble CONSTANT)
    Q_PROPERTY(QString digestCardTitle READ digestCardTitle CONSTANT)
    Q_PROPERTY(QString digestCardText READ digestCardText CONSTANT)
    Q_PROPERTY(QString digestCardName READ digestCardName CONSTANT)
    Q_PROPERTY(QString readyTitle READ readyTitle CONSTANT)

public:
    enum Step { Hello, How, Digest, Ready };
    Q_ENUM(Step)

    // The person's digest prefs when they are known (from the library, else
    // from the signed-in user); none gives the standard slot.
    using PrefsSource = std::function<std::optional<Prefs>()>;

    static constexpr double confettiSeconds = 2.6;

    WelcomeModel(bool guide, Defaults &defaults, PrefsSource prefs, QObject *parent = nullptr);
    WelcomeModel(bool guide, std::optional<Step> step, Defaults &defaults, PrefsSource prefs,
                 ContinuousClock *clock = nullptr, QObject *parent = nullptr);
    ~WelcomeModel() override;

    bool guide() const { return m_guide; }
    Step step() const { return m_step; }
    bool forward() const { return m_forward; }
    QList<Step> steps() const;
    int position() const;
    int currentDot() const { return position() < 0 ? 0 : position(); }
    int stepCount() const { return int(steps().size()); }
    QString progressLabel() const;
    bool backVisible() const { return position() > 0; }
    bool skipVisible() const { return m_step != Ready; }
    QString primaryButton() const;
    QString primaryKind() const { return m_step == Ready ? QStringLiteral("ember") : QStringLiteral("primary"); }
    int primaryHeight() const { return 52; }
    bool tryItVisible() const { return m_step == How; }
    bool confetti() const { return m_confetti; }

    std::optional<QString> shortcutText() const;
    QString shortcutTextOrEmpty() const { return shortcutText().value_or(QString()); }
    bool showInMenuBar() const;
    QVariantList ways() const;
    QVariantList checklist() const;
    QString digestHour() const;
    QString digestSentence() const;

    // Back (-1), the primary buttons (+1).
    Q_INVOKABLE void move(int delta);
    // The footer's first button: the next step, or finish() on the ready step.
    Q_INVOKABLE void primary();
    // Skip, "Start saving", "Done": marks the sheet shown and closes it.
    Q_INVOKABLE void finish();
    // The sheet came on screen: a first run counts as shown from now on.
    Q_INVOKABLE void markShown();
    // "Try it now": asks for the quick-capture panel; the sheet stays.
    Q_INVOKABLE void tryItNow();
    // The ready step came on screen or went away: the confetti's burst.
    Q_INVOKABLE void readyShown();
    Q_INVOKABLE void readyHidden();

    QString backName() const;
    QString skipButton() const;
    QString tryItButton() const;
    QString helloBubble() const;
    QString helloTitle() const;
    QString helloText() const;
    QString howBubble() const;
    QString digestBubble() const;
    QString digestCardTitle() const;
    QString digestCardText() const;
    QString digestCardName() const;
    QString readyTitle() const;

    static constexpr const char *shownKey = "macWelcomeShown";

Q_SIGNALS:
    void stepChanged();
    void confettiChanged();
    void inputsChanged();
    // Close the sheet.
    void dismissed();
    // Open the quick-capture panel, with nothing in it.
    void quickCaptureRequested();

private:
    void setConfetti(bool on);

    const bool m_guide;
    Defaults &m_defaults;
    PrefsSource m_prefs;
    ContinuousClock &m_clock;
    Step m_step;
    bool m_forward = true;
    bool m_confetti = false;
    ContinuousClock::Handle m_confettiSleep;
};
