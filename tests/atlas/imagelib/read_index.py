#!/usr/bin/env python3
"""Independent reader of a pyramid index, written from its byte layout: prints the header,
the level table and the tile records as JSON."""
import json
import struct
import sys

data = open(sys.argv[1], "rb").read()
tag, version, reserved, count, width, height, width2, height2 = struct.unpack_from("<4s7i", data, 0)
levels = [struct.unpack_from("<3i", data, 96 + 12 * i) for i in range(count)]
tiles_at = 96 + 12 * count
tiles = [struct.unpack_from("<2i", data, p) for p in range(tiles_at, len(data) - 7, 8)]
print(json.dumps({"tag": tag.decode("latin-1"), "version": version, "levels": count,
                  "width": width, "height": height, "width2": width2, "height2": height2,
                  "levelTable": levels, "tiles": tiles}))
