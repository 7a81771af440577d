#!/usr/bin/env bash
# The front end's checks: locale parity, types, lint, unit tests, and the browser suite.
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$root/web" || exit 1
export NEXT_TELEMETRY_DISABLED=1
[ -d node_modules ] || bash "$root/scripts/deps.d/web.sh" "$root" || exit 1
passed=0
failed=0
failures=()
step() {
  local name="$1"
  shift
  echo "== web: $name"
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failures+=("$name")
  fi
}
step "locale parity" npx vitest run tests/unit/locales.parity.test.ts
step "typecheck" npx tsc --noEmit -p .
step "lint" npx eslint --max-warnings 0 .
step "unit" npx vitest run
step "time zones" bash scripts/tz-matrix.sh
step "browser" node tests/e2e/run.mjs
if [ "$failed" -gt 0 ]; then echo "web: failed steps: ${failures[*]}"; fi
echo "web: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
