#!/usr/bin/env bash
# Runs a test on an X server of its own (1920 x 1080, 24 bits, or OWN_DISPLAY_SCREEN): a test
# that reads the screen then sees no other test's windows and need not run alone.
set -euo pipefail
dir=$(mktemp -d)
# -displayfd: the server takes a free display number itself and writes it when it is ready,
# so tests starting together never race for one.
Xvfb -displayfd 3 -screen 0 "${OWN_DISPLAY_SCREEN:-1920x1080x24}" -noreset -nolisten tcp 3>"$dir/display" \
  >"$dir/log" 2>&1 &
server=$!
cleanup() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
until grep -q . "$dir/display" 2>/dev/null; do
  if ! kill -0 "$server" 2>/dev/null; then
    echo "own-display: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.1
done
DISPLAY=":$(head -n1 "$dir/display")" "$@"
