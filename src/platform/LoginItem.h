#pragma once
// Opening at login: an XDG autostart entry of our own in
// $XDG_CONFIG_HOME/autostart/ (default ~/.config/autostart/) that runs this
// program with --login-item. The entry's file name is fixed, so removing it
// touches no other file; its Exec key names only our own executable, by its
// absolute path, quoted as Desktop Entry files require; it is written
// atomically, so the session never reads half an entry.

#include <QString>

class LoginItem
{
public:
    // The entry's file name in the autostart folder.
    static constexpr const char *fileName = "lurra.desktop";

    // `folder`: the autostart folder; `program`: the absolute path of the
    // executable to start.
    LoginItem(QString folder, QString program);
    // This process's own: the folder of the environment and this executable.
    static LoginItem forApplication();
    // $XDG_CONFIG_HOME/autostart when that is absolute, else ~/.config/autostart.
    static QString autostartFolder();

    QString path() const;
    QString program() const { return m_program; }

    // Whether our entry is there and starts this program.
    bool isEnabled() const;
    // Writes the entry; false when the folder cannot be made or written, or
    // the program's path is not one an entry can name.
    bool enable() const;
    // Removes our entry; false when it stays.
    bool disable() const;

    // The entry's text for `program` (absolute); empty when the path cannot
    // be written as an Exec key (not absolute, or holding control characters).
    static QByteArray entryFor(const QString &program);
    // One argument of an Exec key: in double quotes, with ", `, $ and \
    // escaped, then every backslash doubled as string values require, and
    // % written %% (a field code otherwise).
    static QString quotedArgument(const QString &argument);

private:
    QString m_folder;
    QString m_program;
};
