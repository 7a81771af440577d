# Sourced by scripts/build and scripts/run. The front end reaches the cloud service named by
# NEXT_PUBLIC_VANTOR_SUPABASE_URL and NEXT_PUBLIC_VANTOR_SUPABASE_KEY; with neither set it is built
# for the local cloud (web/fakes/cloud) on 127.0.0.1, port VANTOR_LOCAL_CLOUD_PORT (54329), and
# VANTOR_LOCAL_CLOUD=1 says so.
if [ -z "${NEXT_PUBLIC_VANTOR_SUPABASE_URL:-}" ] && [ -z "${NEXT_PUBLIC_VANTOR_SUPABASE_KEY:-}" ]; then
  export VANTOR_LOCAL_CLOUD=1
  export VANTOR_LOCAL_CLOUD_PORT="${VANTOR_LOCAL_CLOUD_PORT:-54329}"
  export NEXT_PUBLIC_VANTOR_SUPABASE_URL="http://127.0.0.1:$VANTOR_LOCAL_CLOUD_PORT"
  NEXT_PUBLIC_VANTOR_SUPABASE_KEY="$(sed -n "s/^export const FAKE_ANON_KEY = '\(.*\)';$/\1/p" \
    "$root/web/fakes/cloud/anonKey.mjs")"
  export NEXT_PUBLIC_VANTOR_SUPABASE_KEY
else
  export VANTOR_LOCAL_CLOUD=0
  if [ -z "${NEXT_PUBLIC_VANTOR_SUPABASE_URL:-}" ] || [ -z "${NEXT_PUBLIC_VANTOR_SUPABASE_KEY:-}" ]; then
    echo "cloud: set both NEXT_PUBLIC_VANTOR_SUPABASE_URL and NEXT_PUBLIC_VANTOR_SUPABASE_KEY (or neither, for the local cloud)" >&2
  fi
fi
