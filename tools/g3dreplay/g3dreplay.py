#!/usr/bin/env python3
"""Reads and writes replay files ".g3dreplay".

    g3dreplay.py dump <in>                    (one line per record, five numbers, repr)
    g3dreplay.py write <out> <values...>      (groups of five numbers)

Layout: a signed 32-bit little-endian record count n, then n records of five little-endian
IEEE doubles: latitude angle, longitude angle, heading, tilt (degrees), camera height (km).
No magic, no padding; a file of n records is 4 + 40 n bytes.
"""
import struct
import sys


def dump(path):
    with open(path, "rb") as f:
        data = f.read()
    (count,) = struct.unpack_from("<i", data, 0)
    if len(data) != 4 + 40 * max(count, 0):
        raise ValueError("size %d does not match count %d" % (len(data), count))
    for i in range(max(count, 0)):
        values = struct.unpack_from("<5d", data, 4 + 40 * i)
        print(" ".join(repr(v) for v in values))


def write(path, values):
    if len(values) % 5:
        raise ValueError("records have five values")
    with open(path, "wb") as f:
        f.write(struct.pack("<i", len(values) // 5))
        f.write(struct.pack("<%dd" % len(values), *values))


def main(argv):
    if len(argv) == 3 and argv[1] == "dump":
        dump(argv[2])
    elif len(argv) >= 3 and argv[1] == "write":
        write(argv[2], [float(v) for v in argv[3:]])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
