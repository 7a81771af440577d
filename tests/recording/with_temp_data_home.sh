#!/usr/bin/env bash
# Runs a test with XDG_DATA_HOME in a fresh folder (where GIO keeps the trash) and removes it.
set -u
dir="$(mktemp -d /tmp/vantor-xdg-XXXXXX)"
trap 'rm -rf "$dir"' EXIT
XDG_DATA_HOME="$dir" "$@"
