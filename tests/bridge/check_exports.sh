#!/usr/bin/env bash
# The bridge must export its three entry points and nothing else.
set -eu
lib=$1
actual=$(nm -D --defined-only "$lib" | awk '{print $3}' | sort)
expected=$(printf '%s\n' GetMessageNr GetSmartboardMessage InitSmartboard)
if [ "$actual" != "$expected" ]; then
  echo "exported symbols of $lib:"
  echo "$actual"
  exit 1
fi
echo "exports: $(echo $actual)"
