#!/usr/bin/env bash
# Installs the dependencies, builds, generates the sample data, starts the globe's stand-in
# server and then Kartovia.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# The programs, their data tools and libraries only: the tests build with tools/run-tests.sh.
# The sample edition is a target of its own with a stamp: it is made again only when its
# generator or the tools it runs changed.
BUILD_TARGETS="atlas/all globe/all bridge/all tools/all sampledata" bash tools/build.sh

# The portable set-up's own copy of the sample edition. Its first start unpacks the edition's
# packages in place and removes the archives; in build/sampledata that would break the tests
# and the content server, which read the edition as generated. The copy is made afresh when the
# edition was generated again (the target's stamp is newer); the user's own files beside the
# program stay. A link left there by an earlier set-up is replaced, never followed.
copy_sample_edition() {
  local data=build/sampledata program=build/Kartovia
  local generated=build/tools/sampledata/sampledata.stamp copied=build/Kartovia/.sampledata-copy
  if [ -f "$copied" ] && [ ! "$generated" -nt "$copied" ]; then
    return 0
  fi
  rm -f "$copied"
  for name in produkte.xml Theme Material; do
    rm -rf "${program:?}/$name"
    cp -a --reflink=auto "$data/$name" "$program/$name"
  done
  touch "$copied"
}

if [ -x build/Kartovia/kartovia ]; then
  copy_sample_edition
  # A settings file named after the program beside it makes a portable set-up: the program
  # folder is the user folder. Its option "standalone" makes it the data folder too, where the
  # copy of the sample edition lies. An existing file (the user's settings) is kept.
  if [ ! -f build/Kartovia/Kartovia.conf ]; then
    printf '[optionen]\nstandalone=1\n' > build/Kartovia/Kartovia.conf
  fi
  # The globe's stand-in server runs beside the atlas, so that sending a map to the globe
  # starts a globe that finds its servers.
  . tools/globeserver/standin.sh
  start_standin
  build/Kartovia/kartovia "$@"
  exit $?
fi
echo "Built the programs into build/, but the program build/Kartovia/kartovia is missing."
