#!/usr/bin/env bash
# Runs a command on a private Xvfb display inside its own D-Bus session, then stops both.
# Usage: xvfb-run.sh COMMAND [ARGS...]
set -u
display=""
for n in $(seq 91 250); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    # Claim the number atomically; a parallel launcher that lost the race moves on.
    if (set -o noclobber; echo $$ >"/tmp/.vantor-xvfb-$n.claim") 2>/dev/null; then
      display=$n
      break
    fi
  fi
done
if [ -z "$display" ]; then
  echo "xvfb-run.sh: no free display" >&2
  exit 1
fi
claim="/tmp/.vantor-xvfb-$display.claim"
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -f "$claim"
}
trap cleanup EXIT
for _ in $(seq 1 200); do
  [ -S "/tmp/.X11-unix/X$display" ] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "xvfb-run.sh: Xvfb :$display did not start" >&2
    exit 1
  fi
  sleep 0.05
done
export DISPLAY=":$display"
export GDK_BACKEND=x11
export NO_AT_BRIDGE=1
dbus-run-session -- "$@" 2> >(grep -v '^dbus-daemon\[' >&2)
