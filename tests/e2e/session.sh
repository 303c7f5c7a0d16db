#!/bin/sh
# Runs a command as on a fresh desktop session of its own: a throw-away home,
# a session bus, a virtual display with a tray along its top, the
# accessibility bus and an unlocked keyring (no password prompt can wait for
# an answer). With LURRA_E2E_WM=openbox the session has that window manager
# too (the road waits until it manages the screen); without, the bare display.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
export LURRA_E2E_WM="${LURRA_E2E_WM:-}"
exec dbus-run-session -- "$(dirname "$0")/../common/xvfb-run.sh" sh -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  if [ "$LURRA_E2E_WM" = openbox ]; then
    openbox --sm-disable >"$HOME/openbox.log" 2>&1 &
  fi
  trayer --edge top --align right --widthtype pixel --width 120 --height 28 --transparent false >/dev/null 2>&1 &
  printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' session "$@"
