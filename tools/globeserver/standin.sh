# Sourced by the run scripts: makes the globe's data and the sample atlas's overlays, then starts
# the stand-in server on 127.0.0.1:8123 for as long as the calling script runs. A server that
# already answers on the port (another run) is used as it is.
start_standin() {
  BUILD_TARGETS=globedata bash tools/build.sh
  local root=build/globeserver/root
  # The marker lists the overlays drawn; a sample atlas with other maps draws them anew.
  local names
  names=$(python3 tools/globeserver/overlays.py --names)
  if [ "$(cat "$root/overlays/.complete" 2>/dev/null)" != "$names" ]; then
    python3 tools/globeserver/overlays.py "$root"
    printf '%s\n' "$names" > "$root/overlays/.complete"
  fi
  standin_answers() {
    python3 -c 'import socket; socket.create_connection(("127.0.0.1", 8123), 1)' 2>/dev/null
  }
  if standin_answers; then
    return 0
  fi
  # The server reads its standard input and ends when it closes, that is when the script ends.
  # The users' scenes and flights stay in the store file for the next start.
  exec 3> >(exec python3 tools/globeserver/globeserver.py --port 8123 --root "$root" \
    --store build/globeserver/userstore.json --watch-stdin)
  STANDIN_PID=$!
  trap 'exec 3>&-; kill "$STANDIN_PID" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    standin_answers && break
    sleep 0.2
  done
}
