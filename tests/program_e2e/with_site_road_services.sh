#!/usr/bin/env bash
# The road's services (with_road_services.sh) with the seeded therapist's public site switched on
# and served by a loopback site server beside the fake cloud.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export VANTOR_E2E_SITE=1
exec "$here/with_road_services.sh" "$@"
