# Sourced by the launchers of whole-program tests, on their private session bus and PulseAudio.

# What the microphone hears: a 440 Hz sine as the default source.
use_sine_microphone() {
  pactl load-module module-sine-source source_name=sine rate=48000 frequency=440 >/dev/null
  pactl set-default-source sine
}

# Starts an unlocked Secret Service (its keyrings under $XDG_DATA_HOME) and waits until it owns
# its bus name, so the bus never starts a second one; sets `keyring` to its pid for the caller to
# stop. The daemon's output goes to the file $1.
start_unlocked_keyring() {
  printf %s vantor-test | gnome-keyring-daemon --foreground --unlock --components=secrets >"$1" 2>&1 &
  keyring=$!
  if ! gdbus wait --session --timeout 30 org.freedesktop.secrets >/dev/null 2>&1; then
    cat "$1" >&2
    echo "the Secret Service did not come up" >&2
    return 1
  fi
}
