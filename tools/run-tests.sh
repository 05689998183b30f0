#!/usr/bin/env bash
# Installs the dependencies, builds, and runs every test under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh
# The fixtures build their generators with the same cache settings.
source tools/ccache-env.sh
cd build
set +e
# -noreset: the X server otherwise restarts whenever its last client leaves, and a test
# starting in that moment cannot connect.
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  ctest --output-on-failure --timeout 600 -j "${TEST_JOBS:-$(nproc)}" "$@" 2>&1 | tee ctest.log
status=${PIPESTATUS[0]}
set -e
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' ctest.log | tail -1)
if [ -n "$summary" ]; then
  total=$(echo "$summary" | sed -E 's/.* out of ([0-9]+).*/\1/')
  failed=$(echo "$summary" | sed -E 's/.*, ([0-9]+) tests? failed.*/\1/')
  echo "ctest: $((total - failed)) passed, $failed failed"
fi
exit "$status"
