#!/bin/sh
# xvfb-run.sh COMMAND [ARGS…]: runs COMMAND on a virtual X display of its own
# (1600×1200, 24 bits) and ends with its status. Xvfb picks a free display
# number itself and says which once it accepts clients (-displayfd), so tests
# started side by side never race for one, as `xvfb-run -a` does. -noreset:
# by default the server starts over when its last client leaves, and a
# program connecting in that moment is refused ("could not connect to
# display"): a test that starts one program after another would lose one.
set -u
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT INT TERM
tries=0
until grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; do
  if ! kill -0 "$xvfb" 2>/dev/null || [ $tries -ge 300 ]; then
    echo "xvfb-run.sh: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done
DISPLAY=:$(cat "$dir/display")
export DISPLAY
unset XAUTHORITY
# The tests give each rig a home of its own and remove it after: no shader
# cache is kept there (mesa would report every write into a removed one).
MESA_SHADER_CACHE_DISABLE=true
export MESA_SHADER_CACHE_DISABLE
"$@"
