#!/usr/bin/env bash
# Which cloud service the build and the run command use: the local cloud exactly when neither
# cloud setting is given, at the port VANTOR_LOCAL_CLOUD_PORT names.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
key="$(sed -n "s/^export const FAKE_ANON_KEY = '\(.*\)';$/\1/p" "$root/web/fakes/cloud/anonKey.mjs")"
failures=0
err="$(mktemp)"
trap 'rm -f "$err"' EXIT

# check NAME EXPECTED [VAR=VALUE...]: EXPECTED is "local|url|key|warned" after sourcing the settings.
check() {
  local name="$1" expected="$2"
  shift 2
  local got
  got="$(env -i PATH="$PATH" "$@" bash -c '
    root="$1"
    . "$root/scripts/lib/cloud-settings.sh" 2>"$2"
    warned=no
    [ -s "$2" ] && warned=yes
    echo "$VANTOR_LOCAL_CLOUD|${NEXT_PUBLIC_VANTOR_SUPABASE_URL:-}|${NEXT_PUBLIC_VANTOR_SUPABASE_KEY:-}|$warned"
  ' sh "$root" "$err")"
  if [ "$got" != "$expected" ]; then
    echo "FAIL $name: got $got, want $expected"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check "no settings" "1|http://127.0.0.1:54329|$key|no"
check "another port" "1|http://127.0.0.1:61000|$key|no" VANTOR_LOCAL_CLOUD_PORT=61000
check "a real service" "0|https://abc.example.co|sb_publishable_real|no" \
  NEXT_PUBLIC_VANTOR_SUPABASE_URL=https://abc.example.co NEXT_PUBLIC_VANTOR_SUPABASE_KEY=sb_publishable_real
check "half a setting" "0|https://abc.example.co||yes" NEXT_PUBLIC_VANTOR_SUPABASE_URL=https://abc.example.co
check "the key alone" "0||sb_publishable_real|yes" NEXT_PUBLIC_VANTOR_SUPABASE_KEY=sb_publishable_real
[ -n "$key" ] || { echo "FAIL the publishable key was not found"; failures=$((failures + 1)); }
exit $((failures > 0))
