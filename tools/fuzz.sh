#!/usr/bin/env bash
# Fuzzes every harness of tests/fuzz with libFuzzer for a total budget in minutes (default 10),
# shared evenly between the targets and run FUZZ_JOBS at a time (default: half the cores).
# Builds a clang build in build-fuzz/ first. New corpus entries go to build-fuzz/corpus/<name>,
# crashes, hangs and blow-ups to build-fuzz/findings/<name>; once mended, copy an input into
# tests/fuzz/<deliverable>/<name>/failed/ so the normal test suite replays it.
#   tools/fuzz.sh [minutes] [name-filter]
set -euo pipefail
cd "$(dirname "$0")/.."
# Harnesses of GL readers (the globe engine) need an X display; without one, run under Xvfb.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
minutes=${1:-10}
filter=${2:-}
jobs=${FUZZ_JOBS:-$(( $(nproc) > 1 ? $(nproc) / 2 : 1 ))}

CC_BIN=$(command -v clang || command -v clang-14 || true)
CXX_BIN=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$CC_BIN" ] || [ -z "$CXX_BIN" ]; then
  echo "clang is missing: run tools/install-deps.sh" >&2
  exit 1
fi

source tools/ccache-env.sh
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=$CC_BIN CXX=$CXX_BIN cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFUZZING=ON >/dev/null
fi
# FUZZ_BUILD=0 fuzzes the harnesses already built (e.g. only those matching the filter);
# BUILD_JOBS caps the build on a shared machine.
if [ "${FUZZ_BUILD:-1}" != 0 ]; then
  cmake --build build-fuzz --target fuzzers -j "${BUILD_JOBS:-$(nproc)}"
fi

mapfile -t targets < <(find build-fuzz/tests/fuzz -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x \
  | sort | grep -e "$filter")
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets built" >&2
  exit 1
fi
# Each target gets its share of minutes x jobs, at least ten seconds.
seconds=$(( minutes * 60 * jobs / ${#targets[@]} ))
[ "$seconds" -lt 10 ] && seconds=10
echo "fuzzing ${#targets[@]} targets, ${seconds}s each, $jobs at a time"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export QT_QPA_PLATFORM=offscreen
export FONTCONFIG_FILE=$PWD/tests/fonts.conf

run_one() {
  local binary=$1 seconds=$2
  local name=${binary##*/fuzz_}
  local saved
  saved=$(find tests/fuzz -mindepth 2 -maxdepth 2 -type d -name "$name" | head -1)
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/findings/$name"
  # Every path absolute: harnesses change the current folder, and libFuzzer writes crashes
  # and new corpus entries relative to it.
  local root=$PWD
  # Readers must answer within a second and a few hundred MB on small inputs.
  if "$root/$binary" "$root/build-fuzz/corpus/$name" ${saved:+"$root/$saved"} \
      -max_total_time="$seconds" -timeout=2 -rss_limit_mb=1024 -malloc_limit_mb=512 \
      -max_len=65536 -artifact_prefix="$root/build-fuzz/findings/$name/" \
      >"build-fuzz/findings/$name.log" 2>&1; then
    echo "ok      $name"
  else
    echo "FAILED  $name (build-fuzz/findings/$name.log)"
    return 1
  fi
}
export -f run_one

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" \
  || status=1
exit $status
