#!/usr/bin/env python3
"""Writes and reads the hand-off file ".tpxfile" the atlas program gives the globe.

    tpxfile.py write <out> <atlas> <part> <page> <map> <time slice> [last]
    tpxfile.py raw <out> <hex bytes>          (any bytes, for damaged files)
    tpxfile.py read <in>                      (atlas part page map time-slice last)
    tpxfile.py dump <in>                      (magic, both header ints, all eight payload ints)

Layout (44 bytes, little-endian int32, no padding): the four characters "mTPX", int 1,
int 1, then eight payload ints: 32, 1, atlas, part, page, map, time slice, last.
"""
import struct
import sys


def write(path, atlas, part, page, map_number, time_slice, last=0):
    payload = (32, 1, atlas, part, page, map_number, time_slice, last)
    with open(path, "wb") as f:
        f.write(b"mTPX" + struct.pack("<2i", 1, 1) + struct.pack("<8i", *payload))


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 44 or data[:4] != b"mTPX":
        raise ValueError("not a hand-off file")
    return struct.unpack_from("<8i", data, 12)


def main(argv):
    if len(argv) >= 8 and argv[1] == "write":
        numbers = [int(v) for v in argv[3:]]
        write(argv[2], *numbers)
    elif len(argv) == 4 and argv[1] == "raw":
        with open(argv[2], "wb") as f:
            f.write(bytes.fromhex(argv[3]))
    elif len(argv) == 3 and argv[1] == "dump":
        with open(argv[2], "rb") as f:
            data = f.read()
        if len(data) != 44:
            raise ValueError("a hand-off file has 44 bytes, not %d" % len(data))
        values = struct.unpack_from("<10i", data, 4)
        print(data[:4].decode("latin-1"), " ".join(str(v) for v in values))
    elif len(argv) == 3 and argv[1] == "read":
        payload = read(argv[2])
        print(" ".join(str(v) for v in payload[2:]))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
