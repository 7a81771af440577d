#!/usr/bin/env bash
# The road's services (with_road_services.sh) with the cloud turning on the post-pass of its own
# thread, the one whose interrupted run the next start takes up again.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export VANTOR_E2E_FLAGS=vantor-perf-postpass
exec "$here/with_road_services.sh" "$@"
