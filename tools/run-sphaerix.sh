#!/usr/bin/env bash
# Installs the dependencies, builds, generates the globe's data and the sample atlas's overlays,
# starts the stand-in server on 127.0.0.1:8123 and then the globe against it. The server ends
# with the globe.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh
BUILD_TARGETS=globedata bash tools/build.sh
root=build/globeserver/root
if [ ! -f "$root/overlays/.complete" ]; then
  python3 tools/globeserver/overlays.py "$root"
  touch "$root/overlays/.complete"
fi
if [ ! -x build/Sphaerix/sphaerix ]; then
  echo "Built everything into build/, but the program build/Sphaerix/sphaerix is missing."
  exit 1
fi
# The server reads its standard input and ends when it closes, that is when this script ends.
exec 3> >(exec python3 tools/globeserver/globeserver.py --port 8123 --root "$root" --watch-stdin)
server=$!
trap 'exec 3>&-; kill "$server" 2>/dev/null || true' EXIT
# Wait until the port answers.
for _ in $(seq 50); do
  if python3 -c 'import socket; socket.create_connection(("127.0.0.1", 8123), 1)' 2>/dev/null; then
    break
  fi
  sleep 0.2
done
build/Sphaerix/sphaerix "$@"
