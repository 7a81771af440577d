#!/usr/bin/env bash
# Runs a command against a private PulseAudio server of its own, then ends the server and
# whatever the command left running. The server has two null sinks: "speakers" (the default
# sink, what the user hears) and "micfeed", whose monitor is the default source, so audio played
# into "micfeed" is what the microphone hears.
set -euo pipefail
. "$(dirname "$0")/launcher.sh"
scope_begin vantor-pulse
dir="$scope_dir"
mkdir -m 0700 "$dir/runtime"

cat >"$dir/server.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/runtime/native
load-module module-null-sink sink_name=speakers rate=48000 channels=2
load-module module-null-sink sink_name=micfeed rate=48000 channels=1
set-default-sink speakers
set-default-source micfeed.monitor
PA
printf 'autospawn = no\n' >"$dir/client.conf"

export HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" PULSE_RUNTIME_PATH="$dir/runtime"
export PULSE_STATE_PATH="$dir/state" PULSE_CLIENTCONFIG="$dir/client.conf"
export PULSE_SERVER="unix:$dir/runtime/native"
# --system=false keeps it a per-user server even though tests may run as root.
pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --use-pid-file=false \
  --disallow-exit=false --log-target=stderr --log-level=error -F "$dir/server.pa" \
  2>"$dir/server.log" &
server=$!
# The server serves clients only once its whole script has run.
wait_ready pulseaudio "$server" pactl info || { cat "$dir/server.log" >&2; exit 1; }

status=0
"$@" || status=$?
exit $status
