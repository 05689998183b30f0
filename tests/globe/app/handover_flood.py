#!/usr/bin/env python3
"""Opens COUNT connections to a local socket and sends nothing on them; then waits up to
SECONDS for the other side to close them. Prints "opened N closed M"."""
import resource
import select
import socket
import sys
import time

path, count, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
held = []
for _ in range(count):
    # Blocking: a full backlog makes the connect wait for the server to accept.
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.connect(path)
        held.append(s)
    except OSError:
        s.close()
opened = len(held)
closed = 0
end = time.monotonic() + seconds
poller = select.poll()
by_fd = {}
for s in held:
    poller.register(s.fileno(), select.POLLIN | select.POLLHUP | select.POLLERR)
    by_fd[s.fileno()] = s
while by_fd and time.monotonic() < end:
    for fd, _ in poller.poll(200):
        s = by_fd.pop(fd)
        poller.unregister(fd)
        try:
            data = s.recv(16)
        except OSError:
            data = b""
        if not data:
            closed += 1
        s.close()
print("opened %d closed %d" % (opened, closed), flush=True)
