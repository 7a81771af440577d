#!/usr/bin/env bash
# Runs a command as a newcomer's first session would see the machine: a new home with empty XDG
# folders, a private Xvfb display and D-Bus session, a private PulseAudio whose default source is a
# 440 Hz sine, and an unlocked Secret Service. Where the system allows it everything runs in a
# network namespace of its own, so the local cloud's fixed port cannot meet another run's.
# Everything started here ends with the command, before its folders go.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
support="$here/../support"
. "$support/session_services.sh"

case "${VANTOR_FRESH_STAGE:-}" in
  "")
    export VANTOR_FRESH_STAGE=network
    if unshare --user --map-root-user --net true 2>/dev/null; then
      exec unshare --user --map-root-user --net "$0" "$@"
    fi
    echo "with_fresh_machine: no network namespace here; the local cloud's port must be free" >&2
    exec "$0" "$@"
    ;;
  network)
    # A new network namespace starts with its loopback down and no route out; with a default route
    # the desktop counts the machine as online, as a newcomer's machine is.
    ip link set lo up 2>/dev/null || true
    ip route add default dev lo 2>/dev/null || true
    export VANTOR_FRESH_STAGE=session
    exec "$support/xvfb-run.sh" "$support/with_pulse_server.sh" "$0" "$@"
    ;;
esac
unset VANTOR_FRESH_STAGE

scope_begin vantor-fresh
tmp="$scope_dir"

export HOME="$tmp/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
# Nothing of the developer's cloud settings or desktop reaches the fresh session.
unset NEXT_PUBLIC_VANTOR_SUPABASE_URL NEXT_PUBLIC_VANTOR_SUPABASE_KEY XDG_CURRENT_DESKTOP DESKTOP_SESSION BROWSER

use_sine_microphone
start_unlocked_keyring "$tmp/keyring.log"

status=0
"$@" || status=$?
exit $status
