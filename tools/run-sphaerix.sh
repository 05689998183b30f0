#!/usr/bin/env bash
# Installs the dependencies, builds, generates the globe's data and the sample atlas's overlays,
# starts the stand-in server on 127.0.0.1:8123 and then the globe against it. The server ends
# with the globe.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# The programs, their data tools and libraries only: the tests build with tools/run-tests.sh.
BUILD_TARGETS="atlas/all globe/all bridge/all tools/all" bash tools/build.sh
if [ ! -x build/Sphaerix/sphaerix ]; then
  echo "Built the programs into build/, but the program build/Sphaerix/sphaerix is missing."
  exit 1
fi
. tools/globeserver/standin.sh
start_standin
build/Sphaerix/sphaerix "$@"
