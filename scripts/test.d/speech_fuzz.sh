#!/usr/bin/env bash
# Fuzzes the recognizer's vocabulary parser for a bounded number of runs (clang's libFuzzer
# with AddressSanitizer). Non-zero exit when it finds a crash.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address -I"$root/src" -I"$root" \
  "$root/tests/speech/fuzz/vocab_fuzz.cpp" "$root/speech/decode/tokens.cpp" \
  "$root/speech/text/unicode.cpp" "$root/speech/error.cpp" "$root/src/core/log.cpp" \
  "$root/src/core/clock.cpp" "$root/src/core/paths.cpp" $(pkg-config --cflags --libs icu-uc) -o "$out/vocab_fuzz"
mkdir -p "$out/corpus"
cp "$root/tests/speech/fuzz/seed-vocab.txt" "$out/corpus/"
"$out/vocab_fuzz" -runs=50000 -max_total_time=30 -max_len=2048 -timeout=10 "$out/corpus" 2>"$out/fuzz.log" || {
  tail -40 "$out/fuzz.log" >&2
  exit 1
}
echo "speech fuzz: vocabulary parser ok"
