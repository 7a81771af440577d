#!/usr/bin/env bash
# Exports the front end into web/out/ (which the program embeds), unless nothing in web/ changed.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
web="$root/web"
export NEXT_TELEMETRY_DISABLED=1
stamp_dir="$web/.stamps"
mkdir -p "$stamp_dir"
hash="$(
  cd "$web" &&
    # What the type checker and the page build write into web/ is left out: the tests run both.
    find . \( -path ./node_modules -o -path ./out -o -path ./.next -o -path ./.e2e-out -o -path ./.stamps \
      -o -path ./test-results -o -path ./tests \) -prune -o -type f ! -name '*.tsbuildinfo' ! -name next-env.d.ts -print0 |
    sort -z | xargs -0 sha256sum
  env | grep '^NEXT_PUBLIC_VANTOR_' | sort || true
)"
hash="$(printf '%s' "$hash" | sha256sum | cut -d' ' -f1)"
if [ -f "$web/out/index.html" ] && [ -f "$stamp_dir/build" ] && [ "$(cat "$stamp_dir/build")" = "$hash" ]; then
  echo "web: out/ is up to date"
  exit 0
fi
[ -d "$web/node_modules" ] || bash "$root/scripts/deps.d/web.sh" "$root"
echo "web: building out/"
(cd "$web" && npm run --silent build >"$stamp_dir/build.log" 2>&1) || {
  cat "$stamp_dir/build.log"
  echo "web: build failed"
  exit 1
}
echo "$hash" > "$stamp_dir/build"
