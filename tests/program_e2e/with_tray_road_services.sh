#!/usr/bin/env bash
# The road's services (with_road_services.sh: display, sound server, keyring, fake cloud) with a
# window manager and a tray host on the same display (tests/support/with_tray_host.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# The tray host joins the road's display instead of starting one of its own.
export VANTOR_TRAY_HOST_DISPLAY=1
exec "$here/with_road_services.sh" "$here/../support/with_tray_host.sh" "$@"
