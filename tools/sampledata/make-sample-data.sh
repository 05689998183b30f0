#!/usr/bin/env bash
# Generates the sample edition into <build-dir>/sampledata (the platform data folder) and links
# it beside the program in <build-dir>/Kartovia. Usage: make-sample-data.sh <build-dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: make-sample-data.sh <build-dir>}
mkdir -p "$build"
build=$(cd "$build" && pwd)
exec python3 "$here/generate.py" --data "$build/sampledata" --work "$build/sampledata-work" \
  --build "$build" --link-into "$build/Kartovia"
