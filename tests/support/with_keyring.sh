#!/bin/sh
# Runs a command on a private session bus with a Secret Service (gnome-keyring) unlocked, in a
# temporary home that is removed afterwards. The keyring daemon is ours: we wait until it owns
# its bus name (so the bus never starts a second one) and stop it by its pid.
set -eu
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" \
  XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
status=0
dbus-run-session -- sh -c '
  printf %s vantor-test | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >"$XDG_RUNTIME_DIR/keyring.log" 2>&1 &
  keyring=$!
  if ! gdbus wait --session --timeout 30 org.freedesktop.secrets >/dev/null 2>&1; then
    kill "$keyring" 2>/dev/null
    cat "$XDG_RUNTIME_DIR/keyring.log" >&2
    echo "with_keyring: the Secret Service did not come up" >&2
    exit 1
  fi
  rc=0
  "$@" || rc=$?
  kill "$keyring" 2>/dev/null || true
  wait "$keyring" 2>/dev/null || true
  exit $rc
' sh "$@" || status=$?
exit $status
