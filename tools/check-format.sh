#!/usr/bin/env bash
# Lint: every C++ source of ours follows the root .clang-format. Names the files that differ
# (with the first differing lines) and fails when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${1:-clang-format}
find atlas globe bridge tests tools -type f \( -name '*.cpp' -o -name '*.h' \) -print0 \
  | xargs -0 "$format" --dry-run -Werror --ferror-limit=3
