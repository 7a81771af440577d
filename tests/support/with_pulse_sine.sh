#!/usr/bin/env bash
# Runs a command against a private PulseAudio server whose default source is a 440 Hz sine
# (48 kHz, float, mono). The server lives in a temp folder and ends with the command.
set -euo pipefail
dir="$(mktemp -d)"
cleanup() {
  if [ -n "${pid:-}" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
cat > "$dir/server.pa" <<PA
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
load-module module-sine-source source_name=sine rate=48000 frequency=440
set-default-source sine
PA
HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" pulseaudio -n --daemonize=no \
  --exit-idle-time=-1 --disable-shm=yes --log-target=stderr --log-level=error \
  -F "$dir/server.pa" 2>"$dir/server.log" &
pid=$!
for _ in $(seq 1 100); do
  [ -S "$dir/native" ] && break
  sleep 0.05
done
[ -S "$dir/native" ] || { cat "$dir/server.log" >&2; echo "pulseaudio did not start" >&2; exit 1; }
export PULSE_SERVER="unix:$dir/native"
"$@"
