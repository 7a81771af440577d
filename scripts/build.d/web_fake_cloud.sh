#!/usr/bin/env bash
# Exports the front end configured for the loopback fake cloud into web/.e2e-out/: the browser
# suite and the program test serve it. Skipped when nothing in web/ changed.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
web="$root/web"
export NEXT_TELEMETRY_DISABLED=1
[ -d "$web/node_modules" ] || bash "$root/scripts/deps.d/web.sh" "$root"
mkdir -p "$web/.stamps"
(cd "$web" && node tests/e2e/build-pages.mjs >"$web/.stamps/e2e-build.log" 2>&1) || {
  cat "$web/.stamps/e2e-build.log"
  echo "web: fake-cloud build failed"
  exit 1
}
tail -n 1 "$web/.stamps/e2e-build.log"
