#!/usr/bin/env bash
# Configures (once) and builds everything into build/ (BUILD_JOBS caps parallel jobs on a shared machine).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-12G}
# Precompiled Qt headers are cacheable only with these; relative paths let checkouts share hits.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
# BUILD_TARGETS="a b" builds only those targets (with the same cache settings).
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build build -j "${BUILD_JOBS:-$(nproc)}" "${targets[@]}"
