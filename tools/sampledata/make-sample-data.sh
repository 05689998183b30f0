#!/usr/bin/env bash
# Generates the sample edition into <build-dir>/sampledata (the platform data folder).
# Usage: make-sample-data.sh <build-dir>
# The tests and the local content server read it as generated; the portable set-up of
# tools/run-kartovia.sh works on a copy of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: make-sample-data.sh <build-dir>}
mkdir -p "$build"
build=$(cd "$build" && pwd)
exec python3 "$here/generate.py" --data "$build/sampledata" --work "$build/sampledata-work" \
  --build "$build"
