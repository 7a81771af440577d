#!/usr/bin/env bash
# The road's services (with_road_services.sh) with the cloud turning on the post-pass of its own
# thread, the one whose interrupted run the next start takes up again, and the recordings' uploads
# going through a fault proxy that can slow them.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export VANTOR_E2E_FLAGS=vantor-perf-postpass VANTOR_E2E_TUS_PROXY=1
exec "$here/with_road_services.sh" "$@"
