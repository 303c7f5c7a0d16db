/*
 * Drives the welcome sheet through its pages, four on a first run and two when opened as a guide,
 * and supplies their texts. primary() and move() walk the list given by steps(); on the last page
 * primary() records the sheet as shown and emits dismissed(). Shortcut and tray texts are read
 * from Defaults on each call, and a change to either key raises inputsChanged() so that the view
 * reads them again. The confetti runs on a cancellable timer between readyShown() and
 * readyHidden().
 */
#include "WelcomeModel.h"

#include "app/preferences/Shortcut.h"
#include "app/preferences/TrayIconPreference.h"
#include "services/Defaults.h"
#include "ui/DigestSlot.h"

#include <QVariantMap>

WelcomeModel::WelcomeModel(bool guide, Defaults &defaults, PrefsSource prefs, QObject *parent)
    : WelcomeModel(guide, std::nullopt, defaults, std::move(prefs), nullptr, parent)
{ }

// The full constructor lets the caller choose the first page and the clock. Without them a guide
// opens at How, a first run at Hello, and the system clock is used.
WelcomeModel::WelcomeModel(bool guide, std::optional<Step> step, Defaults &defaults, PrefsSource prefs,
                           ContinuousClock *clock, QObject *parent)
    : QObject(parent)
    , m_guide(guide)
    , m_defaults(defaults)
    , m_prefs(std::move(prefs))
    , m_clock(clock ? *clock : ContinuousClock::system())
    , m_step(step.value_or(guide ? How : Hello))
{
    connect(&m_defaults, &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String(Shortcut::defaultsKey) || key == QLatin1String(trayicon::defaultsKey))
            Q_EMIT inputsChanged();
    });
}

WelcomeModel::~WelcomeModel()
{
    // The timer's callback captures this, so it must not fire once the model is gone.
    if (m_confettiSleep)
        m_confettiSleep->cancel();
}

QList<WelcomeModel::Step> WelcomeModel::steps() const
{
    return m_guide ? QList<Step>{How, Ready} : QList<Step>{Hello, How, Digest, Ready};
}

int WelcomeModel::position() const
{
    // Gives -1 when the current page is not in the list, for example a guide constructed at
    // Digest.
    return int(steps().indexOf(m_step));
}

QString WelcomeModel::progressLabel() const
{
    // The dot counts from zero, so the first page reads "Step 1".
    return QStringLiteral("Step %1 of %2").arg(currentDot() + 1).arg(stepCount());
}

QString WelcomeModel::primaryButton() const
{
    switch (m_step) {
    case Hello: return QStringLiteral("Let’s go");
    case How:
    case Digest: return QStringLiteral("Continue");
    case Ready: break;
    }
    return m_guide ? QStringLiteral("Done") : QStringLiteral("Start saving");
}

void WelcomeModel::move(int delta)
{
    const int from = position();
    // A page outside the list is treated as if it stood at index 0: a guide at Digest moves by +1
    // to index 1, Ready. Steps past either end are ignored, so going back from Hello does nothing.
    const int target = from < 0 ? delta : from + delta;
    if (target < 0 || target >= stepCount())
        return;
    // Set before stepChanged(), so that a listener already knows the direction of the move.
    m_forward = delta > 0;
    m_step = steps().at(target);
    Q_EMIT stepChanged();
}

void WelcomeModel::primary()
{
    if (m_step == Ready)
        finish();
    else
        move(+1);
}

void WelcomeModel::finish()
{
    // Written before dismissed(), so that whoever closes the sheet in response finds the flag set.
    // Unlike markShown(), this also writes it for a guide.
    m_defaults.setValue(QString::fromLatin1(shownKey), true);
    Q_EMIT dismissed();
}

void WelcomeModel::markShown()
{
    if (!m_guide)
        m_defaults.setValue(QString::fromLatin1(shownKey), true);
}

void WelcomeModel::tryItNow()
{
    Q_EMIT quickCaptureRequested();
}

void WelcomeModel::readyShown()
{
    // Showing the page again starts the time afresh. The earlier timer has to go first, or its
    // callback would end the new confetti too soon.
    if (m_confettiSleep)
        m_confettiSleep->cancel();
    setConfetti(true);
    m_confettiSleep = m_clock.sleep(confettiSeconds, [this] {
        // The finished timer's handle is dropped, so that readyHidden() and the destructor have
        // nothing left to cancel.
        m_confettiSleep.reset();
        setConfetti(false);
    });
}

void WelcomeModel::readyHidden()
{
    if (m_confettiSleep) {
        m_confettiSleep->cancel();
        m_confettiSleep.reset();
    }
    setConfetti(false);
}

void WelcomeModel::setConfetti(bool on)
{
    // Lets readyHidden() call this freely: after the timer has already ended the confetti, no
    // second signal is sent.
    if (on == m_confetti)
        return;
    m_confetti = on;
    Q_EMIT confettiChanged();
}

std::optional<QString> WelcomeModel::shortcutText() const
{
    return Shortcut::text(m_defaults);
}

bool WelcomeModel::showInMenuBar() const
{
    return trayicon::shown(m_defaults);
}

// Builds four rows; the first two depend on the settings. Without a shortcut, the first shows the
// default keys marked as off and tells where to turn them on.
QVariantList WelcomeModel::ways() const
{
    const std::optional<QString> keys = shortcutText();
    auto row = [](const QString &keycap, bool off, const QString &icon, const QString &title, const QString &subtitle) {
        // The spoken name follows the visible order, joined by commas. A switched-off keycap is
        // read as "No shortcut", since reading the keys would suggest they work; a row without a
        // keycap starts with its title.
        QStringList spoken;
        if (!keycap.isEmpty())
            spoken << (off ? QStringLiteral("No shortcut") : keycap);
        spoken << title << subtitle;
        return QVariantMap{{QStringLiteral("keycap"), keycap},
                           {QStringLiteral("keycapOff"), off},
                           {QStringLiteral("icon"), icon},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("subtitle"), subtitle},
                           {QStringLiteral("accessibleName"), spoken.join(QStringLiteral(", "))}};
    };
    QVariantList rows;
    if (keys)
        rows << row(*keys, false, {}, QStringLiteral("Press %1 in any app").arg(*keys),
                    QStringLiteral("Paste a link or drop a picture, then tell me why."));
    else
        rows << row(Shortcut::defaultShortcut().display(), true, {}, QStringLiteral("Give me a shortcut"),
                    QStringLiteral("Profile → On this computer → Quick save."));
    rows << row({}, false, QStringLiteral("menubar.arrow.up.rectangle"), QStringLiteral("Drop it on me in the tray"),
                showInMenuBar() ? QStringLiteral("Links and pictures, from any app.")
                                : QStringLiteral("Turn me on in Profile → On this computer first."));
    rows << row({}, false, QStringLiteral("macwindow"), QStringLiteral("Or on the Lurra window"),
                QStringLiteral("This window takes drops too."));
    rows << row({}, false, QStringLiteral("contextualmenu.and.cursorarrow"),
                QStringLiteral("Select a link, then save it"),
                QStringLiteral("Bind lurra --save-selection to a key in your keyboard settings."));
    return rows;
}

QVariantList WelcomeModel::checklist() const
{
    const std::optional<QString> keys = shortcutText();
    auto row = [](const QString &label, bool done) {
        return QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("done"), done}};
    };
    // The done marks are fixed: two ticked and one open. Only the first label follows the
    // settings.
    return {row(keys ? QStringLiteral("Saving with %1, from any app").arg(*keys)
                     : QStringLiteral("Saving from the tray and the window"),
                true),
            row(QStringLiteral("Your digest on the Digest tab, every week"), true),
            row(QStringLiteral("Your turn: save the next thing you want to keep"), false)};
}

QString WelcomeModel::digestHour() const
{
    // The preferences are fetched on each read, so a later change is picked up. With no source
    // set, DigestSlot gets nullopt and decides the slot itself.
    return DigestSlot::hourLabel(DigestSlot::from(m_prefs ? m_prefs() : std::nullopt).hour);
}

QString WelcomeModel::digestSentence() const
{
    const DigestSlot slot = DigestSlot::from(m_prefs ? m_prefs() : std::nullopt);
    return QStringLiteral("They come %1, on the Digest tab here and on your phone. Plus a nudge on the day you said "
                          "you’d get to something.")
        .arg(slot.phrase());
}

QString WelcomeModel::backName() const
{
    return QStringLiteral("Back");
}

QString WelcomeModel::skipButton() const
{
    return QStringLiteral("Skip");
}

QString WelcomeModel::tryItButton() const
{
    return QStringLiteral("Try it now");
}

QString WelcomeModel::helloBubble() const
{
    return QStringLiteral("Hi, I’m Zib!");
}

QString WelcomeModel::helloTitle() const
{
    // The same words as SignInModel::headline(), held separately; a change of wording has to be
    // made in both.
    return QStringLiteral("Save it now.\nSee it later.");
}

QString WelcomeModel::helloText() const
{
    return QStringLiteral("I keep what you save and bring it back right when you need it. Here’s how saving works on "
                          "your computer. It takes a minute.");
}

QString WelcomeModel::howBubble() const
{
    return QStringLiteral("Save from anywhere on your computer. Any of these works.");
}

QString WelcomeModel::digestBubble() const
{
    return QStringLiteral("Every week, I pick three saves worth another look.");
}

QString WelcomeModel::digestCardTitle() const
{
    return QStringLiteral("Your 3 for this week");
}

QString WelcomeModel::digestCardText() const
{
    return QStringLiteral(
        "The oat sofa (payday is Friday), that ramen counter in Shibuya, and a pasta you wanted to try.");
}

QString WelcomeModel::digestCardName() const
{
    // Read aloud in place of the card: it says first that this is an example, joins title and
    // text, and leaves out the bracketed payday remark. Change it together with digestCardText().
    return QStringLiteral(
        "Example: Your 3 for this week. The oat sofa, that ramen counter in Shibuya, and a pasta you wanted to try.");
}

QString WelcomeModel::readyTitle() const
{
    return m_guide ? QStringLiteral("That’s it!") : QStringLiteral("You’re ready!");
}

#include "moc_WelcomeModel.cpp"
