#!/usr/bin/env bash
# CPU of vantor-capture recording the microphone and the system audio from a private
# PulseAudio server, against two parecord processes recording the same two streams in the same
# run. Tones play into both streams throughout. Each round records with the helper, then with
# parecord; the CPU counted is what each used between one second after its start and the stop,
# so neither the start nor the helper's merge at the stop is in the figure.
# Usage: bash bench/capture/pulse_cpu_bench.sh [seconds per recording (20)] [rounds (3)]
#   The helper is taken from $VANTOR_CAPTURE or build/src/desktop/vantor-capture.
set -euo pipefail
# shellcheck source=bench/capture/pulse_bench_start.sh
. "$(dirname "$0")/pulse_bench_start.sh"
seconds="${1:-20}"
rounds="${2:-3}"
work="$(mktemp -d /tmp/vantor-pulse-cpu.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# Nanoseconds on a CPU of one process so far: the sum over its threads (clock ticks of 10 ms
# would be too coarse for a process that needs a fraction of a percent).
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {print ns + 0}'
}

# Something to hear on both streams: a tone into the speakers and one into the microphone.
pacat --playback --device=speakers --rate=48000 --channels=2 --format=s16le --raw \
  < <(sox -n -r 48000 -c 2 -b 16 -e signed -t raw - synth 3600 sine 1000 vol 0.3) &
pacat --playback --device=micfeed --rate=48000 --channels=1 --format=s16le --raw \
  < <(sox -n -r 48000 -c 1 -b 16 -e signed -t raw - synth 3600 sine 440 vol 0.3) &

# Runs the helper for one recording; prints its CPU nanoseconds.
helper_round() {
  local fifo="$work/ctl" pid before after
  rm -f "$fifo" "$work"/rec*
  mkfifo "$fifo"
  "$helper" --out "$work/rec.wav" <"$fifo" >"$work/helper.out" 2>"$work/helper.err" &
  pid=$!
  exec 3>"$fifo"
  sleep 1
  before="$(cpu_ns "$pid")"
  sleep "$seconds"
  after="$(cpu_ns "$pid")"
  echo stop >&3
  exec 3>&-
  wait "$pid" || { echo "helper failed:" >&2; cat "$work/helper.out" "$work/helper.err" >&2; exit 1; }
  grep -q '^STATUS recording' "$work/helper.out" || { echo "helper did not record" >&2; exit 1; }
  echo $((after - before))
}

# Two parecord processes on the same streams, each in the device's own format.
parecord_round() {
  local a b before after
  rm -f "$work"/pr*
  parecord --device=micfeed.monitor --rate=48000 --channels=1 --format=float32le \
    "$work/pr-mic.wav" &
  a=$!
  parecord --device=speakers.monitor --rate=48000 --channels=2 --format=float32le \
    "$work/pr-sys.wav" &
  b=$!
  sleep 1
  before=$(($(cpu_ns "$a") + $(cpu_ns "$b")))
  sleep "$seconds"
  after=$(($(cpu_ns "$a") + $(cpu_ns "$b")))
  kill -INT "$a" "$b"
  wait "$a" "$b" || true
  echo $((after - before))
}

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

helper_ns=()
parecord_ns=()
for round in $(seq 1 "$rounds"); do
  h="$(helper_round)"
  p="$(parecord_round)"
  helper_ns+=("$h")
  parecord_ns+=("$p")
  awk -v r="$round" -v h="$h" -v p="$p" -v s="$seconds" 'BEGIN {
    printf "round %d: helper %.2f%% of a core, parecord x2 %.2f%%, ratio %s\n", r,
      h / 1e9 / s * 100, p / 1e9 / s * 100, (p > 0 ? sprintf("%.2f", h / p) : "inf") }'
done
h="$(median "${helper_ns[@]}")"
p="$(median "${parecord_ns[@]}")"
awk -v h="$h" -v p="$p" -v s="$seconds" -v n="$rounds" 'BEGIN {
  printf "median of %d rounds of %d s: helper %.2f%% of a core, parecord x2 %.2f%%, ratio %s\n",
    n, s, h / 1e9 / s * 100, p / 1e9 / s * 100, (p > 0 ? sprintf("%.2f", h / p) : "inf") }'
