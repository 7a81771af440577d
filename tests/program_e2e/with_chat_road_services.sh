#!/usr/bin/env bash
# The road's services with a window manager (with_tray_road_services.sh), the assistant in the
# widget, its chat window and on-device dictation switched on in the cloud, and a microphone that
# hears only what the test plays into the "micfeed" sink (no sine).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export VANTOR_E2E_FLAGS=vantor-vaxo-widget,vantor-vaxo-widget-chat,vantor-dictation-windows
export VANTOR_ROAD_MICROPHONE=feed
exec "$here/with_tray_road_services.sh" "$@"
