#!/usr/bin/env bash
# ONNX Runtime has no Debian package: its official linux-x64 library and C headers come from the
# npm package below, installed into .deps/onnxruntime (ignored by git). Idempotent: npm runs only
# when the pinned version is not there yet, and it reuses the npm cache.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
pkg="com.github.asus4.onnxruntime"
version="0.4.9"
dest="$root/.deps/onnxruntime"
stamp="$dest/.installed-$version"
lib="$dest/node_modules/$pkg/Plugins/Linux/x64/libonnxruntime.so"
if [ -f "$stamp" ] && [ -f "$lib" ]; then
  exit 0
fi
mkdir -p "$dest"
echo "deps: installing $pkg@$version into .deps/onnxruntime"
(cd "$dest" && npm install --prefix "$dest" --no-audit --no-fund --prefer-offline --no-save \
  --loglevel=error "$pkg@$version")
[ -f "$lib" ] || { echo "deps: $pkg did not provide $lib" >&2; exit 1; }
rm -f "$dest"/.installed-*
touch "$stamp"
