#!/usr/bin/env python3
"""One request to the globe's local HTTP interface: sends each piece (Python escapes allowed),
pausing between them, and writes the raw answer to standard output; "RESET" on stderr when
the server dropped the connection."""
import socket
import sys
import time

host, port, pause = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
pieces = [p.encode('latin-1').decode('unicode_escape').encode('latin-1') for p in sys.argv[4:]]
s = socket.create_connection((host, port), timeout=10)
try:
    for i, piece in enumerate(pieces):
        if i:
            time.sleep(pause)
        s.sendall(piece)
    answer = b''
    while True:
        chunk = s.recv(4096)
        if not chunk:
            break
        answer += chunk
    sys.stdout.buffer.write(answer)
except (ConnectionResetError, BrokenPipeError):
    sys.stderr.write('RESET')
s.close()
