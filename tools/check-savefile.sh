#!/usr/bin/env bash
# Lint: a QSaveFile is committed only through the shared helpers (commitSaveFile in
# atlas/core/SafeSave, CommitSaveFile in globe/util/AtomicFile). A plain commit() of Qt 5.15
# misses the write error of its last flush on a full disk and renames an empty or cut file
# over the old one, reporting success. Names the lines that commit elsewhere and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
found=$(grep -rnE --include='*.cpp' --include='*.h' '(\.|->)[[:space:]]*commit[[:space:]]*\([[:space:]]*\)' \
  atlas globe | grep -vE '^(atlas/core/SafeSave\.cpp|globe/util/AtomicFile\.cpp):' || true)
if [ -n "$found" ]; then
  echo "QSaveFile committed outside commitSaveFile / CommitSaveFile:"
  echo "$found"
  exit 1
fi
echo "no QSaveFile committed outside the shared helpers"
