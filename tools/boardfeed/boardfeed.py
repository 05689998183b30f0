#!/usr/bin/env python3
"""Feeds whiteboard contacts into a running Sphaerix started with the simulated board's
test feed switched on:

    TAFELBRUG_TEST_FEED=/tmp/board.sock build/Sphaerix/sphaerix -whiteboard
    boardfeed.py /tmp/board.sock "pen 0x00ff00" "stroke 600 500 900 560 12" notool

Commands (window client pixels, y down; one board pointer):
    pen [colour]          a pen taken from the tray; colour 0xBBGGRR (red in the lowest byte)
    eraser                the eraser taken from the tray
    notool                every tool back in the tray
    down X Y | move X Y | up X Y
    stroke X0 Y0 X1 Y1 N  down at the first point, N moves in equal steps to the second, up
Without commands they are read from standard input, one a line. The globe takes one command
per frame; the tool waits until all were taken and exits 0, or 1 when the globe refused a
command or did not answer within --timeout seconds (default 60).
"""
import argparse
import socket
import sys


def expand(command):
    words = command.split()
    if words and words[0] == "stroke":
        if len(words) != 6:
            raise ValueError("stroke needs X0 Y0 X1 Y1 N: %r" % command)
        x0, y0, x1, y1, n = (int(w, 0) for w in words[1:])
        if n < 1:
            raise ValueError("stroke needs at least one move: %r" % command)
        lines = ["down %d %d" % (x0, y0)]
        for i in range(1, n + 1):
            lines.append("move %d %d" % (round(x0 + (x1 - x0) * i / n),
                                         round(y0 + (y1 - y0) * i / n)))
        lines.append("up %d %d" % (x1, y1))
        return lines
    return [command]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("socket", help="the path in TAFELBRUG_TEST_FEED of the globe")
    parser.add_argument("commands", nargs="*")
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()
    commands = args.commands or [line.strip() for line in sys.stdin]
    try:
        lines = [line for c in commands if c.strip() for line in expand(c)]
    except ValueError as e:
        print("boardfeed: %s" % e, file=sys.stderr)
        return 1
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.settimeout(args.timeout)
        try:
            s.connect(args.socket)
            s.sendall(("\n".join(lines) + "\n").encode("ascii"))
            s.shutdown(socket.SHUT_WR)
            answer = b""
            while True:
                chunk = s.recv(4096)
                if not chunk:
                    break
                answer += chunk
        except OSError as e:
            print("boardfeed: %s: %s" % (args.socket, e), file=sys.stderr)
            return 1
    replies = answer.decode("ascii", "replace").splitlines()
    for reply in replies:
        if reply != "done":
            print("boardfeed: the globe refused: %s" % reply, file=sys.stderr)
    return 0 if replies and replies[-1] == "done" and len(replies) == 1 else 1


if __name__ == "__main__":
    sys.exit(main())
