# shellcheck shell=bash
# Sourced (bash) by the launchers in this folder: waiting for a server they start, and ending
# everything they started before their folders go.

# How long a server may take to come up. On a loaded machine (the whole suite in parallel) a
# start takes many times what it takes alone; a server that is truly broken still fails on its
# own exit, long before this.
start_budget_s=120

launcher_name="$(basename "$0")"

# Listing a test binary's cases (CTest does it before every run) needs none of the servers, and
# starting them for it could outlast the listing's time limit on a loaded machine.
for arg in "$@"; do
  [ "$arg" = "--gtest_list_tests" ] && exec "$@"
done

# wait_ready WHAT PID CHECK...: runs CHECK (a real client's question to the server) until it
# succeeds; fails when PID exits first or the budget runs out.
wait_ready() {
  local what="$1" pid="$2"
  shift 2
  local until=$((SECONDS + start_budget_s))
  until "$@" >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$launcher_name: $what exited before it was ready" >&2
      return 1
    fi
    if ((SECONDS >= until)); then
      echo "$launcher_name: $what was not ready after $start_budget_s s" >&2
      return 1
    fi
    sleep 0.1
  done
}

# A folder of this launcher's own (in scope_dir), removed at exit once the marked processes have
# ended; marks every process started from here on.
scope_begin() {
  scope_dir="$(mktemp -d "/tmp/$1.XXXXXX")"
  trap 'scope_leave || true; rm -rf "$scope_dir"' EXIT
  trap 'exit 143' TERM INT
  scope_enter
}

# Marks every process started from here on. A command may leave processes that are not our
# children (services its bus started, a program's web processes), still writing into the
# launcher's folders; the mark finds them.
scope_enter() {
  scope_mark="vantor-scope-$$-$RANDOM$RANDOM"
  export VANTOR_SCOPES="${VANTOR_SCOPES:-}:$scope_mark:"
}

# The pids of live processes that carry this launcher's mark. A process's environment as it
# started is what /proc shows, so this shell (marked after it started) is never among them.
scope_pids() {
  local file pid state
  # grep itself runs without the mark.
  for file in $(env -u VANTOR_SCOPES grep -lzsE "^VANTOR_SCOPES=.*:$scope_mark:" /proc/[0-9]*/environ); do
    pid="${file#/proc/}"
    pid="${pid%/environ}"
    [ "$pid" = "$$" ] && continue
    # A zombie is gone already; only its parent's wait is left.
    state="$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" || continue
    [ "$state" = "Z" ] || echo "$pid"
  done
}

# Ends the marked processes, asking first and forcing after 10 s, and returns once all are gone,
# so that nothing writes into a folder being removed.
scope_leave() {
  [ -n "${scope_mark:-}" ] || return 0
  local signal pids
  for signal in TERM KILL; do
    pids="$(scope_pids)"
    [ -n "$pids" ] || return 0
    # shellcheck disable=SC2086
    kill -s "$signal" $pids 2>/dev/null
    for _ in $(seq 1 100); do
      [ -n "$(scope_pids)" ] || break
      sleep 0.1
    done
  done
  # Our own children are reaped here; the others by their parents.
  wait 2>/dev/null
  pids="$(scope_pids)"
  if [ -n "$pids" ]; then
    echo "$launcher_name: processes $pids did not end" >&2
    return 1
  fi
}
