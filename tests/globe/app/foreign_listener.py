#!/usr/bin/env python3
"""A listener of another user at a local socket: binds PATH (while it may still write to the
folder), becomes user nobody, listens and prints "ready", then for every connection prints the
number of bytes the peer sent before it closed."""
import os
import socket
import sys

path = sys.argv[1]
try:
    os.unlink(path)
except FileNotFoundError:
    pass
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
os.setgid(65534)
os.setuid(65534)
# The credentials a peer sees are those of the listen call.
server.listen(16)
print("ready", flush=True)
while True:
    connection, _ = server.accept()
    connection.settimeout(5)
    received = 0
    try:
        while True:
            data = connection.recv(4096)
            if not data:
                break
            received += len(data)
    except OSError:
        pass
    connection.close()
    print(received, flush=True)
