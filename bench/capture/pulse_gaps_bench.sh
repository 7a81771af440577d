#!/usr/bin/env bash
# Silence the helper adds that the device did not have: records a tone played into both
# streams of a private PulseAudio server, then counts the runs of zero samples (10 ms or more,
# after the first sample of sound) in each temporary track and prints the helper's drift lines.
# parec records the same microphone alongside for comparison.
# Usage: bash bench/capture/pulse_gaps_bench.sh [seconds (10)] [busy loops beside it (0)]
#   The helper is taken from $VANTOR_CAPTURE or build/src/desktop/vantor-capture.
set -euo pipefail
# shellcheck source=bench/capture/pulse_bench_start.sh
. "$(dirname "$0")/pulse_bench_start.sh"
seconds="${1:-10}"
busy="${2:-0}"
work="$(mktemp -d /tmp/vantor-pulse-gaps.XXXXXX)"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

python3 - "$work/tone.raw" "$((seconds + 5))" <<'PY'
import math, struct, sys
n = 48000 * int(sys.argv[2])
# 441 Hz: a whole period never fits a round number of milliseconds, so no cut hides in it.
with open(sys.argv[1], "wb") as f:
    f.write(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 441 * i / 48000)) or 1)
                     for i in range(n)))
PY
for dev in micfeed speakers; do
  pacat --playback --device="$dev" --rate=48000 --channels=1 --format=s16le --raw \
    "$work/tone.raw" &
  pids+=($!)
done
for ((i = 0; i < busy; i++)); do
  (while :; do :; done) &
  pids+=($!)
done
sleep 0.5
(sleep "$seconds"; echo stop) | "$helper" --out "$work/out.wav" --keep-temps \
  >"$work/stdout" 2>"$work/stderr" &
helper_pid=$!
timeout "$seconds" parec --format=s16le --rate=48000 --channels=1 --raw "$work/parec.raw" || true
wait "$helper_pid" || echo "helper exited with $?"
grep -h "drift" "$work/stderr" || true
python3 - "$work"/out.mic.caf "$work"/out.sys.caf "$work/parec.raw" <<'PY'
import struct, sys
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    if not path.endswith(".raw"):
        data = data[44:]
    x = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
    first = next((i for i, v in enumerate(x) if v), len(x))
    runs, i = [], first
    while i < len(x):
        if x[i] == 0:
            j = i
            while j < len(x) and x[j] == 0:
                j += 1
            if j - i >= 480:
                runs.append(j - i)
            i = j
        else:
            i += 1
    print(f"{path.rsplit('/', 1)[-1]}: {len(x) / 48000:.2f} s, {len(runs)} zero runs, "
          f"{sum(runs) / 48000:.2f} s of zeros, longest {max(runs, default=0) / 48:.0f} ms")
PY
