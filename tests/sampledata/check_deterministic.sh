#!/usr/bin/env bash
# Generates sample data (the edition or the globe's data) a second time into a temporary folder
# and compares every file with the data in the build tree: the same input must give the same
# bytes.
# Usage: check_deterministic.sh <generate.py> <data folder> <build folder>
set -euo pipefail
generator=$1
data=$2
build=$3
# The generators run our own tools (the font atlas among them) as the build does: without the
# leak check of a sanitizer build, since Qt's offscreen platform never frees its screen.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$generator" --data "$tmp/data" --work "$tmp/work" --build "$build" >/dev/null
list() { (cd "$1" && find . -type f | LC_ALL=C sort | xargs md5sum); }
if ! diff <(list "$data") <(list "$tmp/data"); then
  echo "the second run wrote different files"
  exit 1
fi
echo "$(list "$data" | wc -l) files identical"
