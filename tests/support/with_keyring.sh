#!/usr/bin/env bash
# Runs a command on a private session bus with a Secret Service (gnome-keyring) unlocked, in a
# temporary home that is removed afterwards. The keyring daemon is ours: we wait until it owns
# its bus name (so the bus never starts a second one); it, the bus and whatever they or the
# command started end before the home goes.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/launcher.sh"
if [ -z "${VANTOR_KEYRING_BUS:-}" ]; then
  scope_begin vantor-keyring
  tmp="$scope_dir"
  export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" \
    XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/run"
  mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
  status=0
  VANTOR_KEYRING_BUS=1 dbus-run-session -- "$here/with_keyring.sh" "$@" || status=$?
  exit $status
fi

# On the private bus.
unset VANTOR_KEYRING_BUS
. "$here/session_services.sh"
start_unlocked_keyring "$XDG_RUNTIME_DIR/keyring.log" || exit 1
"$@"
