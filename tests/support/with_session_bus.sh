#!/usr/bin/env bash
# Runs a command on a private session bus, in a temporary home that is removed afterwards, once
# the bus and whatever it or the command started have ended.
set -u
. "$(dirname "$0")/launcher.sh"
scope_begin vantor-bus
tmp="$scope_dir"
export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
status=0
dbus-run-session -- "$@" || status=$?
exit $status
