# -*- coding: utf-8 -*-
"""Relief files "Relief/<map id>.g3vizi" of the maps with a 3D view, written with the project's
own segment writer (tools/globefiles, terrain layout).

No elevation grid is reachable from the project's package sources, so the profile is a
deterministic synthetic relief laid on GMT's real land mask (grdlandmask, rendered with the
map's own region and projection so it lines up with the map picture): sea at 0 m, lowlands
rising with the distance from the coast, uplands and a high chain towards the south. The
texture is the map picture itself."""

import math
import os
import struct
import subprocess
import sys
import zlib

import imaging
import render

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "globefiles"))
import globefiles  # noqa: E402

PROFILE_WIDTH = 512
TEXTURE_WIDTH = 2048


def png16_grey(width, height, samples):
    """A 16-bit grey PNG of signed heights (stored as their two's-complement words)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += struct.pack(">%dh" % width, *samples[y * width:(y + 1) * width])

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 16, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def land_mask(map_def, work, width, height):
    """1 for land, 0 for sea, width x height cells over the map picture (rows from the top)."""
    folder = os.path.join(work, "%s-relief" % map_def["id"])
    os.makedirs(folder, exist_ok=True)
    grid = os.path.join(folder, "landmask.nc")
    env = render.gmt_env(folder, "landmask")
    subprocess.run(["gmt", "grdlandmask", "-R" + map_def["region"], "-I2m", "-Dh", "-N0/1",
                    "-G" + grid], check=True, env=env, cwd=folder)
    variant = {"name": "landmask", "steps": [("grdimage", [grid, "-Cblack,white", "-nn"])]}
    picture = render.render_variant(map_def, variant, folder)
    rgba = imaging.read_rgba(picture, width, height)
    return [1 if rgba[4 * k] >= 128 else 0 for k in range(width * height)]


def coast_distance(mask, width, height):
    """Chamfer distance (cells) of every land cell from the nearest sea cell."""
    far = width + height
    d = [0 if m == 0 else far for m in mask]
    for y in range(height):
        row = y * width
        for x in range(width):
            k = row + x
            if d[k]:
                best = d[k]
                if x > 0:
                    best = min(best, d[k - 1] + 1)
                if y > 0:
                    best = min(best, d[k - width] + 1)
                d[k] = best
    for y in range(height - 1, -1, -1):
        row = y * width
        for x in range(width - 1, -1, -1):
            k = row + x
            if d[k]:
                best = d[k]
                if x < width - 1:
                    best = min(best, d[k + 1] + 1)
                if y < height - 1:
                    best = min(best, d[k + width] + 1)
                d[k] = best
    return d


def synthetic_heights(mask, width, height):
    """Metres: 0 at sea; on land a coastal ramp, rolling uplands and a southern chain."""
    dist = coast_distance(mask, width, height)
    out = [0] * (width * height)
    for y in range(height):
        south = y / float(height - 1)              # 0 at the top (north), 1 at the bottom
        chain = max(0.0, (south - 0.78) / 0.22)    # high chain along the southern edge
        for x in range(width):
            k = y * width + x
            if not mask[k]:
                continue
            u = x / float(width)
            ramp = min(1.0, dist[k] / 12.0)
            hills = (math.sin(u * 19.0 + south * 7.0) * math.sin(u * 5.0 - south * 23.0) + 1.0) * 0.5
            metres = 20 + ramp * (80 + 600 * south * hills + 2600 * chain * chain * (0.6 + 0.4 * hills))
            out[k] = int(round(metres))
    return out


def write_relief(map_def, picture, material, work):
    """Writes Material/<map id>/Relief/<map id>.g3vizi; returns its path."""
    map_id = map_def["id"]
    folder = os.path.join(work, "%s-relief" % map_id)
    os.makedirs(folder, exist_ok=True)
    pw, ph = imaging.png_size(picture)
    tw = min(TEXTURE_WIDTH, pw)
    th = max(2, int(round(ph * tw / float(pw))))
    texture = os.path.join(folder, "texture.jpg")
    with open(texture, "wb") as f:
        f.write(imaging.jpeg_from_rgb(tw, th, imaging.rgba_to_rgb(imaging.read_rgba(picture, tw, th))))
    w = PROFILE_WIDTH
    h = max(2, int(round(ph * w / float(pw))) // 2 * 2)
    mask = land_mask(map_def, work, w, h)
    profile = os.path.join(folder, "profile.png")
    with open(profile, "wb") as f:
        f.write(png16_grey(w, h, synthetic_heights(mask, w, h)))
    west, east, south, north = (float(v) for v in map_def["region"].split("/"))
    info = "".join("%s\t%s\n" % kv for kv in (
        ("OFFSETZ", "1.0"), ("NSMOOTH", "4"), ("BCOLOR", "0.6,0.6,0.7"), ("SEALEVEL", "1"),
        ("LABEL", "\t".join([map_def["title"], "0", "0", "0", "0"])), ("END", "")))
    out_dir = os.path.join(material, map_id, "Relief")
    os.makedirs(out_dir, exist_ok=True)
    out = os.path.join(out_dir, map_id + ".g3vizi")
    globefiles.g3vizi_write(out, {"layout": "terrain", "graphics": texture, "profile_png": profile,
                                  "info": info, "north": north, "south": south, "east": east,
                                  "west": west, "minalt": 0.0, "maxalt": 3000.0})
    return out
