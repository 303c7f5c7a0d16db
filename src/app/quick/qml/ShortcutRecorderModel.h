#pragma once

// The shortcut recorder's model: the control with which the person chooses
// the quick-capture shortcut. A click starts listening; the next acceptable
// key press becomes the shortcut, Backspace removes it, Escape keeps the old
// one, and a refused key rings the bell. While it listens the hot key is let
// go, so that pressing the current combination records it, and an
// application-wide event filter takes every key press before any window or
// shortcut sees it.
//
// The model only changes its binding: the binding's owner stores the value,
// and the hot key follows the stored preference.
//
//   ShortcutRecorder { model: recorderModel }

#include "app/preferences/Shortcut.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class Defaults;
class GlobalHotKey;
class QKeyEvent;

class ShortcutRecorderModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that shows the recorder")
    Q_PROPERTY(bool recording READ recording NOTIFY changed)
    // "Type a shortcut" while recording, else the shortcut or "None".
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    // The remove button shows: a shortcut is set and nothing is recorded.
    Q_PROPERTY(bool removable READ removable NOTIFY changed)
    Q_PROPERTY(QString removeHelp READ removeHelp CONSTANT)
    // Why the shortcut does not work on this desktop; empty when it does.
    Q_PROPERTY(QString note READ note NOTIFY changed)

public:
    struct Binding
    {
        std::function<std::optional<Shortcut>()> read;
        std::function<void(const std::optional<Shortcut> &)> write;
    };

    // `beep`: the bell; else QApplication::beep().
    ShortcutRecorderModel(Binding binding, GlobalHotKey &hotKey, std::function<void()> beep = {},
                          QObject *parent = nullptr);
    // A recorder bound to the preference in `defaults`.
    static ShortcutRecorderModel *forPreference(Defaults &defaults, GlobalHotKey &hotKey,
                                                std::function<void()> beep = {}, QObject *parent = nullptr);
    ~ShortcutRecorderModel() override;

    bool recording() const { return m_recording; }
    QString label() const;
    QString help() const;
    bool removable() const;
    QString removeHelp() const;
    QString note() const;

    Q_INVOKABLE void toggle();
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    // The remove button.
    Q_INVOKABLE void remove();

    // One key press while recording; always taken.
    void handle(const Shortcut::Press &press);

    // The binding's value changed elsewhere.
    void refresh();

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void write(const std::optional<Shortcut> &shortcut);

    Binding m_binding;
    GlobalHotKey &m_hotKey;
    std::function<void()> m_beep;
    bool m_recording = false;
};
