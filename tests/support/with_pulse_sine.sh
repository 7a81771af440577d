#!/usr/bin/env bash
# Runs a command against a private PulseAudio server whose default source is a 440 Hz sine
# (48 kHz, float, mono). The server lives in a temp folder; it and whatever the command left
# running end with the command.
set -euo pipefail
. "$(dirname "$0")/launcher.sh"
scope_begin vantor-pulse-sine
dir="$scope_dir"
cat > "$dir/server.pa" <<PA
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
load-module module-sine-source source_name=sine rate=48000 frequency=440
set-default-source sine
PA
HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" pulseaudio -n --daemonize=no \
  --exit-idle-time=-1 --disable-shm=yes --log-target=stderr --log-level=error \
  -F "$dir/server.pa" 2>"$dir/server.log" &
server=$!
export PULSE_SERVER="unix:$dir/native"
# The socket file exists before the server serves on it: ready is when a client gets answers.
wait_ready pulseaudio "$server" pactl info || { cat "$dir/server.log" >&2; exit 1; }
status=0
"$@" || status=$?
exit $status
