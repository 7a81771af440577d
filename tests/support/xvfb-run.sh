#!/usr/bin/env bash
# Runs a command on a private Xvfb display inside its own D-Bus session, then ends both and
# whatever the command left running.
# Usage: xvfb-run.sh COMMAND [ARGS...]
set -u
. "$(dirname "$0")/launcher.sh"
scope_begin vantor-xvfb
tmp="$scope_dir"

# The server picks a free display number itself (two servers can never share one) and writes it
# to the pipe only once it accepts clients: no number is guessed and no readiness is polled.
# -noreset: by default the server resets when its last client leaves, and drops any client that
# is connecting meanwhile (a window manager starting right after a probe, a test's first window).
mkfifo "$tmp/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 \
  3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
display=""
read -r -t "$start_budget_s" display <"$tmp/display"
if ! [[ "$display" =~ ^[0-9]+$ ]]; then
  cat "$tmp/xvfb.log" >&2
  if kill -0 "$xvfb" 2>/dev/null; then
    echo "xvfb-run.sh: Xvfb named no display within $start_budget_s s" >&2
  else
    echo "xvfb-run.sh: Xvfb exited before it named a display" >&2
  fi
  exit 1
fi
export DISPLAY=":$display"
export GDK_BACKEND=x11
export NO_AT_BRIDGE=1
# Without a GPU, WebKit composites through Mesa's software GL (eight llvmpipe threads per page),
# whose compositor thread now and then dies of a protection fault inside swrast_dri.so: the page
# is gone and the test waits for it until its time runs out. Pages here are drawn without it.
export WEBKIT_DISABLE_COMPOSITING_MODE=1
status=0
dbus-run-session -- "$@" 2> >(grep -v '^dbus-daemon\[' >&2) || status=$?
exit $status
