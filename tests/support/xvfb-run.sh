#!/usr/bin/env bash
# Runs a command on a private Xvfb display inside its own D-Bus session, then stops both.
# Usage: xvfb-run.sh COMMAND [ARGS...]
set -u
display=""
xvfb=""
claim=""
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  fi
  [ -n "$claim" ] && rm -f "$claim"
}
trap cleanup EXIT
for n in $(seq 91 250); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  # Claim the number atomically; a parallel launcher that lost the race moves on.
  (set -o noclobber; echo $$ >"/tmp/.vantor-xvfb-$n.claim") 2>/dev/null || continue
  claim="/tmp/.vantor-xvfb-$n.claim"
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  # The display is ours when the server's lock names our Xvfb: a server started elsewhere
  # without a claim may have taken the number first, and then ours gives up.
  for _ in $(seq 1 200); do
    if [ -S "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb" ]; then
      display=$n
      break
    fi
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  # The socket file appears before the server listens on it: wait until it answers.
  if [ -n "$display" ]; then
    for _ in $(seq 1 200); do
      xprop -display ":$n" -root >/dev/null 2>&1 && break 2
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.05
    done
    display=""
  fi
  cleanup
  xvfb=""
  claim=""
done
if [ -z "$display" ]; then
  echo "xvfb-run.sh: no display could be started" >&2
  exit 1
fi
export DISPLAY=":$display"
export GDK_BACKEND=x11
export NO_AT_BRIDGE=1
dbus-run-session -- "$@" 2> >(grep -v '^dbus-daemon\[' >&2)
