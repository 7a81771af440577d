#!/usr/bin/env bash
# Runs the date-dependent unit tests once per device time zone.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
zones=(UTC America/Sao_Paulo Europe/Berlin Asia/Kathmandu Australia/Lord_Howe Pacific/Apia)
failed=()
for z in "${zones[@]}"; do
  echo "== TZ=$z"
  TZ="$z" npx vitest run tests/unit/schedule || failed+=("$z")
done
# The assistant reads "завтра" and weekdays on the device clock, in zones east and west of UTC.
for z in Europe/Moscow America/Los_Angeles; do
  echo "== TZ=$z (assistant dates)"
  TZ="$z" npx vitest run tests/unit/assistant/dates.test.ts || failed+=("$z")
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "tz matrix failed in: ${failed[*]}"
  exit 1
fi
