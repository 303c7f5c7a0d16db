#pragma once

// The main window's menu bar and key commands: every item with its title,
// its key sequence and the command it runs. The same commands work as window
// shortcuts while the menus are closed; the tray menu repeats the key ones
// (app/tray/TrayMenu.h).
// No command is ever disabled: those that need the window bring it forward.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppDelegate;

class MenuModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the menu model.")
    // [{title, mnemonic, openSequence, items: [{command, title, sequence, shortcutText, separator}]}]:
    // `mnemonic` is the position of the title's underlined letter, which
    // with Alt (`openSequence`) opens the menu from the keyboard.
    Q_PROPERTY(QVariantList menus READ menus CONSTANT)
    // [{command, sequence}] of every item with a key sequence.
    Q_PROPERTY(QVariantList shortcuts READ shortcuts CONSTANT)
    // The key that opens the first menu.
    Q_PROPERTY(QString firstMenuSequence READ firstMenuSequence CONSTANT)

public:
    struct Item
    {
        QString command; // empty: a divider
        QString title;
        QString sequence; // QKeySequence's portable text; empty: none
    };
    struct Menu
    {
        QString title;
        QList<Item> items;
    };

    // `hasUpdater`: the build can update itself (it never can on Linux yet).
    explicit MenuModel(AppDelegate &delegate, bool hasUpdater = false, QObject *parent = nullptr);

    static QList<Menu> menuBar(bool hasUpdater);
    // Where each title's underlined letter is: the first letter not taken
    // by a title before it (-1: none left).
    static QList<int> mnemonics(const QStringList &titles);
    QString firstMenuSequence() const { return QStringLiteral("F10"); }
    // How a sequence reads: modifiers in the order Ctrl, Alt, Super, Shift,
    // joined with "+" ("Ctrl+Meta+S" reads "Ctrl+Super+S").
    static QString shortcutText(const QString &sequence);

    QVariantList menus() const;
    QVariantList shortcuts() const;

    // Runs one command by its name; false for an unknown name.
    Q_INVOKABLE bool trigger(const QString &command);

private:
    AppDelegate &m_delegate;
    QList<Menu> m_menus;
};
