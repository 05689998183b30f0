#!/usr/bin/env bash
# Installs the dependencies, builds, generates the sample data and starts Kartovia.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh
if [ -x build/tools/sampledata/make-sample-data ] || [ -f tools/sampledata/make-sample-data.sh ]; then
  bash tools/sampledata/make-sample-data.sh build
fi
if [ -x build/Kartovia/kartovia ]; then
  exec build/Kartovia/kartovia "$@"
fi
echo "Built everything into build/. Kartovia has no entry point yet;"
echo "once it has, this command starts build/Kartovia/kartovia on the sample edition."
