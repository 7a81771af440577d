# shellcheck shell=bash
# Sourced (bash) by the launchers of whole-program tests, on their private session bus and
# PulseAudio.
. "$(dirname "${BASH_SOURCE[0]}")/launcher.sh"

# What the microphone hears: a 440 Hz sine as the default source.
use_sine_microphone() {
  pactl load-module module-sine-source source_name=sine rate=48000 frequency=440 >/dev/null
  pactl set-default-source sine
}

# Starts an unlocked Secret Service (its keyrings under $XDG_DATA_HOME) and waits until it owns
# its bus name, so the bus never starts a second one. The daemon's output goes to the file $1;
# the launcher's scope ends it.
start_unlocked_keyring() {
  printf %s vantor-test | gnome-keyring-daemon --foreground --unlock --components=secrets >"$1" 2>&1 &
  if ! wait_ready gnome-keyring-daemon $! gdbus wait --session --timeout 1 org.freedesktop.secrets; then
    cat "$1" >&2
    return 1
  fi
}
