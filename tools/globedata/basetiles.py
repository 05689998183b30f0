# -*- coding: utf-8 -*-
"""The 64 level-3 base tiles of the globe's tile layer: the Web-Mercator square (up to about
85.05 degrees) cut into 8 x 8 tiles of 256 x 256 pixels, resampled from the plate carree
pictures that GMT drew (basemaps.py), written as baseline JFIF JPEGs by cjpeg and packed by
our container writer into "daten/OsmTilesLevel3/<kind>_3_0_0.scont" (kind 0 the aerial look,
1 the relief look; 6 bits per coordinate)."""

import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "globefiles"))
import globefiles  # noqa: E402

TILE = 256
LEVEL = 3
N = 1 << LEVEL


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    if parts[0] != b"P6" or parts[3] != b"255":
        raise ValueError("%s: not a binary 8-bit PPM" % path)
    return int(parts[1]), int(parts[2]), parts[4]


def source_columns(width, x):
    """Byte offsets in a source row of the pixel centres of tile column x."""
    out = []
    for px in range(TILE):
        lon = (x * TILE + px + 0.5) / (N * TILE) * 360.0 - 180.0
        col = min(width - 1, int((lon + 180.0) / 360.0 * width))
        out.append(col * 3)
    return out


def source_row(height, y, py):
    merc = (y * TILE + py + 0.5) / (N * TILE)
    lat = math.degrees(math.atan(math.sinh(math.pi * (1 - 2 * merc))))
    return min(height - 1, int((90.0 - lat) / 180.0 * height))


def write_tiles(ppm, workdir, name):
    """Writes tile_<x>_<y>.jpg for the 64 positions; returns the container spec segments."""
    width, height, pixels = read_ppm(ppm)
    row_bytes = width * 3
    segments = []
    folder = os.path.join(workdir, "basetiles-" + name)
    os.makedirs(folder, exist_ok=True)
    for x in range(N):
        cols = source_columns(width, x)
        for y in range(N):
            rows = []
            for py in range(TILE):
                start = source_row(height, y, py) * row_bytes
                src = pixels[start:start + row_bytes]
                rows.append(b"".join(src[c:c + 3] for c in cols))
            tile_ppm = os.path.join(folder, "tile_%d_%d.ppm" % (x, y))
            with open(tile_ppm, "wb") as f:
                f.write(b"P6\n%d %d\n255\n" % (TILE, TILE) + b"".join(rows))
            jpg = tile_ppm[:-4] + ".jpg"
            with open(jpg, "wb") as out:
                subprocess.run(["cjpeg", "-quality", "85", "-optimize", tile_ppm], stdout=out,
                               check=True)
            os.remove(tile_ppm)
            segments.append({"xs": x, "ys": y, "file": jpg})
    return segments


def write_base_tiles(daten, workdir, looks):
    """looks: {kind: PPM path}; kind 0 aerial, 1 relief."""
    target = os.path.join(daten, "OsmTilesLevel3")
    os.makedirs(target, exist_ok=True)
    for kind, ppm in sorted(looks.items()):
        segments = write_tiles(ppm, workdir, str(kind))
        spec = {"bits": 6, "type": kind, "level": LEVEL, "xshift": 0, "yshift": 0,
                "segments": segments}
        globefiles.scont_write(os.path.join(target, "%d_3_0_0.scont" % kind), spec)
