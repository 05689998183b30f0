#!/usr/bin/env bash
# Configures (once) and builds everything into build/ (BUILD_JOBS caps parallel jobs on a shared machine).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ccache-env.sh
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
# BUILD_TARGETS="a b" builds only those targets (with the same cache settings).
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build build -j "${BUILD_JOBS:-$(nproc)}" "${targets[@]}"
# The headers uic writes from a changed form are not known to ninja as outputs, so the first pass
# regenerates them without recompiling what includes them; the second pass compiles it (and is a
# no-op when nothing is stale). Without it a test just built from a changed form runs the old form.
cmake --build build -j "${BUILD_JOBS:-$(nproc)}" "${targets[@]}"
