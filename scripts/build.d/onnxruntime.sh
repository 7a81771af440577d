#!/usr/bin/env bash
# The speech recognizer links ONNX Runtime from .deps; make sure it is there before cmake runs
# (a no-op once installed).
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
bash "$root/scripts/deps.d/onnxruntime.sh" "$root"
