#!/usr/bin/env bash
# Installs the front end's npm packages when node_modules is missing or the lock file changed.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
web="$root/web"
stamp="$web/node_modules/.vantor-lock-stamp"
want="$(sha256sum "$web/package-lock.json" | cut -d' ' -f1)"
if [ -d "$web/node_modules" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  node "$web/scripts/fonts.mjs"
  exit 0
fi
echo "deps: npm ci in web/"
(cd "$web" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error)
echo "$want" > "$stamp"
node "$web/scripts/fonts.mjs"
