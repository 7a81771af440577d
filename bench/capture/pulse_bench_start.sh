# shellcheck shell=bash
# The start of the capture benchmarks, sourced without arguments: runs the calling script again
# inside a private PulseAudio server, drops the "--inside" mark from its arguments and finds the
# helper ($VANTOR_CAPTURE or build/src/desktop/vantor-capture). Sets `root` and `helper`.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ "${1:-}" != "--inside" ]; then
  exec bash "$root/tests/support/with_pulse_server.sh" bash "$0" --inside "$@"
fi
shift
helper="${VANTOR_CAPTURE:-$root/build/src/desktop/vantor-capture}"
[ -x "$helper" ] || { echo "no helper at $helper (build first)" >&2; exit 1; }
