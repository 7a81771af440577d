#!/usr/bin/env bash
# Runs a command on a private Xvfb display and D-Bus session, with a private PulseAudio whose
# default source is a 440 Hz sine (with VANTOR_ROAD_MICROPHONE=feed: the monitor of "micfeed"),
# an unlocked Secret Service, a temporary XDG home and the fake cloud on a free loopback port
# (VANTOR_E2E_CLOUD names the file with its address and a signed-in session). Everything started
# here ends with the command.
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

# The program's web processes may outlive it for a moment, writing their caches: they end, with
# the keyring and the cloud, before the folder goes.
scope_begin vantor-road
tmp="$scope_dir"

export XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"

# A road that plays its own sound into "micfeed" keeps the server's default source.
[ "${VANTOR_ROAD_MICROPHONE:-sine}" = feed ] || use_sine_microphone
start_unlocked_keyring "$tmp/keyring.log"

node "$here/fake_cloud.mjs" "$tmp/cloud.json" >"$tmp/cloud.log" 2>&1 &
# The cloud writes its address once it listens.
wait_ready "the fake cloud" $! test -s "$tmp/cloud.json" || { cat "$tmp/cloud.log" >&2; exit 1; }
export VANTOR_E2E_CLOUD="$tmp/cloud.json"

status=0
"$@" || status=$?
exit $status
