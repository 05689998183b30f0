#!/usr/bin/env bash
# Builds the tests matching a ctest pattern with AddressSanitizer and UndefinedBehaviorSanitizer
# (tree build-asan) and runs them under Xvfb:
#   bash tools/run-sanitizer-tests.sh 'terrain|map3d|segment'
# SANITIZER_TREE=build-fuzz uses the libFuzzer tree of tools/fuzz.sh instead: it builds every
# target with the same two sanitizers (clang instead of gcc) and saves a second cold build.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern=${1:?ctest pattern}
tree=${SANITIZER_TREE:-build-asan}
source tools/ccache-env.sh
if [ ! -f "$tree/CMakeCache.txt" ]; then
  [ "$tree" = build-asan ] || { echo "$tree is not configured: run tools/fuzz.sh first" >&2; exit 1; }
  cmake -S . -B build-asan -G Ninja -DSANITIZE=ON >/dev/null
fi
cmake -S . -B "$tree" >/dev/null
# The programs behind the matching tests are the targets to build.
mapfile -t targets < <(cd "$tree" && ctest --show-only=json-v1 -R "$pattern" | python3 -c '
import json, os, re, sys
build = os.getcwd()
# ctest leaves out the command of a program not built yet; the test files still name it.
listed = {}
for folder, _, files in os.walk(build):
    if "CTestTestfile.cmake" in files:
        with open(os.path.join(folder, "CTestTestfile.cmake")) as f:
            for m in re.finditer(r"add_test\((?:\[=*\[)?([^\s\]]+)(?:\]=*\])?\s+\"([^\"]+)\"", f.read()):
                listed[m.group(1)] = [m.group(2)]
for t in json.load(sys.stdin)["tests"]:
    cmd = t.get("command") or listed.get(t["name"], [])
    # Test programs may stand behind a wrapper (own-display.sh) or be an argument of a script.
    for word in cmd:
        if word.startswith(build + "/tests/"):
            print(os.path.basename(word))
        elif word.startswith(build + "/") and word.endswith(".so"):
            print(os.path.basename(word)[3:-3])
    if not cmd:  # neither: the target is named after the test
        name = t["name"]
        print("fuzz_" + name[len("fuzz_replay_"):] if name.startswith("fuzz_replay_") else name)' | sort -u)
# A test that runs a program a second time (tst_interface_2x) is named after no target.
# (A set, not grep -q in a pipe: under pipefail grep's early exit fails the pipe at random.)
declare -A known=()
while read -r t; do known[$t]=1; done < <(ninja -C "$tree" -t targets all | sed 's/:.*//')
args=()
for t in "${targets[@]}"; do
  [ -n "${known[$t]:-}" ] && args+=("$t")
done
# The register's place list is the only part of the sample editions that comes from the network
# (npm ci). The script runs where the tests run, often without one, so a tree without the package
# takes the one the normal build installed for the same lock file, and the editions are made
# before the long build: a missing package shows in the first minutes, not after the build.
lock=tools/register/package-lock.json
fresh() { [ -f "$1/node_modules/.package-lock.json" ] && cmp -s "$1/package-lock.json" "$lock"; }
if ! fresh "$tree/register-source"; then
  if fresh build/register-source; then
    rm -rf "$tree/register-source"
    cp -a build/register-source "$tree/register-source"
  else
    echo "note: $tree has no register package; npm ci needs the network once" \
      "(or make the normal build's sample edition first: cmake --build build --target sampledata)" >&2
  fi
fi
# The sample editions are made before the preload below; their tools run without it.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$tree" -j "${BUILD_JOBS:-$(nproc)}" --target sampledata globedata
# The build runs our own generators (font atlases, icons); their exit-time leaks of Qt's
# platform plugin are not what this run looks for.
# Ninja itself takes the whole list; repeated --target options to cmake --build did not all build.
ASAN_OPTIONS=detect_leaks=0 ninja -C "$tree" -j "${BUILD_JOBS:-$(nproc)}" "${args[@]}"
cc -shared -fPIC -o "$tree/libnodlclose.so" tests/sanitizer/nodlclose.c
cd "$tree"
export LD_PRELOAD=$PWD/libnodlclose.so
# intercept_tls_get_addr=0: GCC 12's runtime takes a dynamic TLS block (Mesa's, LLVM's, made by
# malloc) that happens to start 16 bytes into a page for an old glibc layout and reads the two
# words before it as the block's range; the leak check then dies scanning that range ("Tracer
# caught signal 11 ... LeakSanitizer has encountered a fatal error") after a test that passed.
# Those blocks are heap blocks held by the thread's own TLS table, so the check still reaches
# what they hold.
export ASAN_OPTIONS=verify_asan_link_order=0:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/../tests/sanitizer/lsan.supp:print_suppressions=0
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest -j "${BUILD_JOBS:-$(nproc)}" --timeout 900 \
  --output-on-failure -R "$pattern"
