#!/usr/bin/env bash
# Runs a command on a private Xvfb display (xvfb-run.sh) beside a window manager (openbox) and a
# system tray (trayer), then ends both and whatever the command left running. The tray sits
# centred on the bottom edge of the 1280 x 1024 screen; VANTOR_TRAY_HOST_PID tells the command
# which process hosts the tray icons, VANTOR_TRAY_HOST_TMP is a scratch folder removed after it.
# Usage: with_tray_host.sh COMMAND [ARGS...]
set -u
here="$(cd "$(dirname "$0")" && pwd)"
for arg in "$@"; do
  # Listing a test program's cases needs no display.
  [ "$arg" = "--gtest_list_tests" ] && exec "$@"
done
if [ -z "${VANTOR_TRAY_HOST_DISPLAY:-}" ]; then
  export VANTOR_TRAY_HOST_DISPLAY=1
  exec "$here/xvfb-run.sh" "$here/with_tray_host.sh" "$@"
fi
. "$here/launcher.sh"
# The command's own leftovers, the tray and the window manager end before their folder goes.
scope_begin vantor-trayhost
home="$scope_dir"

# A window manager announces itself on the root window.
wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# A tray host owns the manager selection of screen 0.
tray_ready() {
  python3 - <<'EOF'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
owner = x.XGetSelectionOwner(d, x.XInternAtom(d, b"_NET_SYSTEM_TRAY_S0", 0))
x.XCloseDisplay(d)
sys.exit(0 if owner else 1)
EOF
}

# The stock configuration, kept away from the user's own.
XDG_CONFIG_HOME="$home" HOME="$home" openbox --sm-disable >"$home/openbox.log" 2>&1 &
wm=$!
wait_ready openbox "$wm" wm_ready || { cat "$home/openbox.log" >&2; exit 1; }

# No strut: a window manager keeps windows off a strut, and would move the panel that the
# program puts right above the icon.
trayer --edge bottom --align center --widthtype request --height 32 --SetDockType true \
  --SetPartialStrut false --transparent false >"$home/trayer.log" 2>&1 &
tray=$!
wait_ready trayer "$tray" tray_ready || { cat "$home/trayer.log" >&2; exit 1; }

export VANTOR_TRAY_HOST_PID="$tray"
# A scratch folder for the command, removed after it.
export VANTOR_TRAY_HOST_TMP="$home"
status=0
"$@" || status=$?
exit $status
