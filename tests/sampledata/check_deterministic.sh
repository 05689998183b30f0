#!/usr/bin/env bash
# Generates sample data (the edition or the globe's data) a second time into a temporary folder
# and compares every file with the data in the build tree: the same input must give the same
# bytes.
# Usage: check_deterministic.sh <generate.py> <data folder> <build folder> [NAME=value]...
# Settings given after the folders are desktop settings that must not reach the data (a font
# DPI, a scale factor): the second run then goes without them and a third run with them.
set -euo pipefail
generator=$1
data=$2
build=$3
shift 3
settings=("$@")
# The generators run our own tools (the font atlas among them) as the build does: without the
# leak check of a sanitizer build, since Qt's offscreen platform never frees its screen.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
without=()
for setting in "${settings[@]}"; do
  without+=(-u "${setting%%=*}")
done
list() { (cd "$1" && find . -type f | LC_ALL=C sort | xargs md5sum); }
# Generates into $tmp/<name> with the environment arguments that follow and compares.
check() {
  local name=$1
  shift
  env "$@" python3 "$generator" --data "$tmp/$name" --work "$tmp/$name-work" --build "$build" \
    >/dev/null
  if ! diff <(list "$data") <(list "$tmp/$name"); then
    echo "the $name run wrote different files"
    exit 1
  fi
  rm -rf "$tmp/$name" "$tmp/$name-work"
}
check second "${without[@]}"
if ((${#settings[@]})); then
  check desktop "${settings[@]}"
fi
echo "$(list "$data" | wc -l) files identical"
