#!/usr/bin/env bash
# Runs a command on a private Xvfb display and D-Bus session, with a private PulseAudio whose
# default source is a 440 Hz sine, an unlocked Secret Service, a temporary XDG home and the fake
# cloud on a free loopback port (VANTOR_E2E_CLOUD names the file with its address and a signed-in
# session). Everything started here is stopped by pid when the command ends.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
support="$here/../support"
. "$support/session_services.sh"

# Listing the test cases needs none of it.
case " $* " in *" --gtest_list_tests "*) exec "$@" ;; esac

if [ -z "${VANTOR_ROAD_SERVICES_INNER:-}" ]; then
  export VANTOR_ROAD_SERVICES_INNER=1
  exec "$support/xvfb-run.sh" "$support/with_pulse_server.sh" "$0" "$@"
fi
unset VANTOR_ROAD_SERVICES_INNER

tmp="$(mktemp -d /tmp/vantor-road.XXXXXX)"
keyring=""
cloud=""
cleanup() {
  for pid in $cloud $keyring; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  # A web process of the ended program may still be writing its shader cache for a moment.
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    rm -rf "$tmp" 2>/dev/null && return 0
    sleep 0.2
  done
  rm -rf "$tmp" || true
}
trap cleanup EXIT

export XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"

use_sine_microphone
start_unlocked_keyring "$tmp/keyring.log"

node "$here/fake_cloud.mjs" "$tmp/cloud.json" >"$tmp/cloud.log" 2>&1 &
cloud=$!
for _ in $(seq 1 300); do
  [ -s "$tmp/cloud.json" ] && break
  if ! kill -0 "$cloud" 2>/dev/null; then
    cat "$tmp/cloud.log" >&2
    echo "with_road_services: the fake cloud did not start" >&2
    exit 1
  fi
  sleep 0.1
done
[ -s "$tmp/cloud.json" ] || { echo "with_road_services: the fake cloud did not start" >&2; exit 1; }
export VANTOR_E2E_CLOUD="$tmp/cloud.json"

status=0
"$@" || status=$?
exit $status
