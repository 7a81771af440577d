#!/usr/bin/env bash
# Runs a command on a private session bus, in a temporary home that is removed afterwards, once
# the bus and whatever it or the command started have ended.
set -u
. "$(dirname "$0")/launcher.sh"
tmp=$(mktemp -d /tmp/vantor-bus.XXXXXX)
cleanup() {
  scope_leave
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
scope_enter
export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
status=0
dbus-run-session -- "$@" || status=$?
exit $status
