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
    static const char script[] = "set -e\n"
                                 "dir=$(mktemp -d)\n"
                                 "trap 'rm -rf \"$dir\"' EXIT\n"
                                 "mkdir -m 700 \"$dir/data\" \"$dir/run\"\n"
                                 "export XDG_DATA_HOME=\"$dir/data\" XDG_RUNTIME_DIR=\"$dir/run\" XDG_CURRENT_DESKTOP=\n"
                                 "printf 'test' | gnome-keyring-daemon --unlock --components=secrets >/dev/null\n"
                                 "set +e\n"
                                 "LURRA_KEYRING_READY=1 \"$@\"\n";
    std::vector<char *> args{const_cast<char *>("dbus-run-session"), const_cast<char *>("--"), const_cast<char *>("sh"),
                             const_cast<char *>("-c"), const_cast<char *>(script), const_cast<char *>("sh")};
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execvp("dbus-run-session", args.data());
    std::perror("dbus-run-session");
    return 1;
}
