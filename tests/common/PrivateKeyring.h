#pragma once

// Runs the test again on a private session bus (dbus-run-session) with an
// unlocked gnome-keyring of its own in a throw-away data folder, so keychain
// tests never touch the user's keyring.
//
//   int main(int argc, char **argv)
//   {
//       if (!insidePrivateKeyring())
//           return rerunInsidePrivateKeyring(argc, argv);
//       …
//   }
//
// The private bus can start the keyring daemon and nothing else: no password
// prompt can ever appear, so a keyring locked with lockPrivateKeyring() stays
// locked, as on a desktop where nothing can unlock it.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QtGlobal>

#include <cstdio>
#include <unistd.h>
#include <vector>

inline bool insidePrivateKeyring()
{
    return qEnvironmentVariableIsSet("LURRA_KEYRING_READY");
}

inline int rerunInsidePrivateKeyring(int argc, char **argv)
{
    static const char script[]
        = "set -e\n"
          "dir=$(mktemp -d)\n"
          "trap 'rm -rf \"$dir\"' EXIT\n"
          "mkdir -m 700 \"$dir/data\" \"$dir/run\" \"$dir/bus\" \"$dir/services\"\n"
          "cat >\"$dir/services/org.freedesktop.secrets.service\" <<EOF\n"
          "[D-BUS Service]\n"
          "Name=org.freedesktop.secrets\n"
          "Exec=$(command -v gnome-keyring-daemon) --start --foreground --components=secrets\n"
          "EOF\n"
          "cat >\"$dir/bus.conf\" <<EOF\n"
          "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
          " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
          "<busconfig>\n"
          "  <type>session</type>\n"
          "  <listen>unix:dir=$dir/bus</listen>\n"
          "  <servicedir>$dir/services</servicedir>\n"
          "  <auth>EXTERNAL</auth>\n"
          "  <policy context=\"default\">\n"
          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
          "    <allow eavesdrop=\"true\"/>\n"
          "    <allow own=\"*\"/>\n"
          "  </policy>\n"
          "</busconfig>\n"
          "EOF\n"
          "export XDG_DATA_HOME=\"$dir/data\" XDG_RUNTIME_DIR=\"$dir/run\" XDG_CURRENT_DESKTOP=\n"
          "unset DISPLAY WAYLAND_DISPLAY\n"
          "set +e\n"
          "dbus-run-session --config-file=\"$dir/bus.conf\" -- sh -c '\n"
          "  printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1\n"
          "  LURRA_KEYRING_READY=1 exec \"$@\"' sh \"$@\"\n";
    std::vector<char *> args{const_cast<char *>("sh"), const_cast<char *>("-c"), const_cast<char *>(script),
                             const_cast<char *>("sh")};
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execvp("sh", args.data());
    std::perror("sh");
    return 1;
}

// Locks the private keyring's login collection (the one items go into).
inline bool lockPrivateKeyring()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
    call << QVariant::fromValue(
        QList<QDBusObjectPath>{QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))});
    return QDBusConnection::sessionBus().call(call).type() == QDBusMessage::ReplyMessage;
}
