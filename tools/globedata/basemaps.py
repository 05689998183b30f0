# -*- coding: utf-8 -*-
"""The base pictures of the globe: the whole earth in the plate carree (longitude −180 at the
left edge, north at the top), 4000 x 2000 pixels, so that the engine's 10 x 5 cut gives tiles of
exactly 400 x 400 pixels, one per level-0 segment of 36 degrees.

GMT draws what is real: the land and water mask, coastlines, borders and rivers from its
GSHHG data. The colours are ours: land tinted by latitude (ice towards the poles), the sea
lighter over the coastal shelf, which the blurred land mask stands in for. "Level1phy.jpg" is
the bright physical look with borders, "Level1sat.jpg" a darker natural palette without them.
Both are baseline JFIF JPEGs written by cjpeg; "levelk.png" is the small physical picture of
the overview globe. The pictures are put together by our own tool (basemap.cpp)."""

import math
import os
import subprocess

import render

WIDTH, HEIGHT, DPI = 4000, 2000, 256
WORLD = {"id": "level1", "region": "-180/180/-90/90", "projection": "Q0/{w}", "width": WIDTH,
         "dpi": DPI}
COAST = ["-Dl"]

MASK = {"name": "mask", "steps": [("coast", COAST + ["-A0", "-Gwhite", "-Sblack", "-Cblack"])]}
PHYSICAL_LINES = {"name": "lines-phy", "transparent": True, "steps": [
    ("coast", COAST + ["-A0", "-I1/0.45p,45/105/190", "-I2/0.35p,45/105/190",
                       "-N1/0.45p,120/95/95", "-W0.35p,35/65/100"])]}
SATELLITE_LINES = {"name": "lines-sat", "transparent": True, "steps": [
    ("coast", COAST + ["-A0", "-I1/0.4p,20/45/85", "-I2/0.3p,20/45/85"])]}

# Colour stops by latitude (degrees from the equator, both hemispheres alike).
PHYSICAL_LAND = [(0, (92, 148, 70)), (12, (118, 160, 80)), (22, (184, 178, 118)),
                 (32, (168, 168, 104)), (45, (126, 158, 88)), (58, (136, 152, 112)),
                 (65, (182, 186, 170)), (70, (236, 239, 242)), (90, (248, 249, 251))]
SATELLITE_LAND = [(0, (34, 66, 28)), (12, (62, 80, 38)), (22, (118, 104, 70)),
                  (32, (98, 94, 58)), (45, (56, 76, 42)), (58, (50, 64, 46)),
                  (65, (112, 112, 102)), (70, (222, 228, 234)), (90, (240, 242, 246))]
NIGHT_LAND = [(0, (16, 17, 20)), (65, (20, 21, 26)), (90, (34, 36, 42))]
PHYSICAL_SEA = ((46, 98, 166), (104, 164, 216))  # open sea, coastal shelf
SATELLITE_SEA = ((7, 20, 48), (24, 58, 94))
NIGHT_SEA = ((2, 4, 12), (5, 9, 20))


def latitude_ramp(stops):
    """One pixel column of HEIGHT rows: the colour of each row's latitude, linearly between the
    stops, as a binary PPM."""
    out = bytearray()
    for row in range(HEIGHT):
        lat = abs(90.0 - (row + 0.5) * 180.0 / HEIGHT)
        for (l0, c0), (l1, c1) in zip(stops, stops[1:]):
            if lat <= l1:
                t = (lat - l0) / float(l1 - l0)
                out += bytes(int(round(a + (b - a) * t)) for a, b in zip(c0, c1))
                break
    return b"P6\n1 %d\n255\n" % HEIGHT + bytes(out)


def render_layers(workdir, threads):
    """Starts the three GMT drawings; returns futures of their PNG paths."""
    return {layer["name"]: threads.submit(render.render_variant, WORLD, layer, workdir)
            for layer in (MASK, PHYSICAL_LINES, SATELLITE_LINES)}


def compose(tool, workdir, name, mask_png, lines_png, land_stops, sea, shelf_blur, small=None):
    """Sea (open and shelf) under land under the lines, by our basemap tool; returns the path
    of the raw PPM. small = (width, height, path) also writes a smooth-scaled PNG copy."""
    ramp = os.path.join(workdir, name + "-ramp.ppm")
    with open(ramp, "wb") as f:
        f.write(latitude_ramp(land_stops))
    out = os.path.join(workdir, name + ".ppm")
    args = [tool, "--mask", mask_png, "--lines", lines_png, "--ramp", ramp,
            "--sea", "%d,%d,%d" % sea[0], "--shelf", "%d,%d,%d" % sea[1],
            "--blur", "%g" % shelf_blur, "--out", out]
    if small:
        args += ["--small", "%dx%d" % small[:2], small[2]]
    subprocess.run(args, check=True)
    return out


def write_jpeg(ppm, path, quality=88):
    """Baseline JFIF (cjpeg writes no progressive scans unless asked)."""
    with open(ppm, "rb") as src, open(path, "wb") as dst:
        subprocess.run(["cjpeg", "-quality", str(quality), "-optimize"], stdin=src, stdout=dst,
                       check=True)


def write_base_pictures(daten, workdir, layers, tool):
    """Level1phy.jpg, Level1sat.jpg and levelk.png from the finished GMT layers; returns the
    raw pictures {"phy": PPM, "sat": PPM}."""
    mask = layers["mask"].result()
    phy = compose(tool, workdir, "phy", mask, layers["lines-phy"].result(), PHYSICAL_LAND,
                  PHYSICAL_SEA, 10, (1024, 512, os.path.join(daten, "levelk.png")))
    write_jpeg(phy, os.path.join(daten, "Level1phy.jpg"))
    sat = compose(tool, workdir, "sat", mask, layers["lines-sat"].result(), SATELLITE_LAND,
                  SATELLITE_SEA, 6)
    write_jpeg(sat, os.path.join(daten, "Level1sat.jpg"))
    return {"phy": phy, "sat": sat}


def add_lights(ppm, places, radius=7):
    """Warm town lights on the night picture: a glow around each place, brightest at its
    centre, added to what lies below."""
    with open(ppm, "rb") as f:
        data = bytearray(f.read())
    header_end = 0
    for _ in range(3):  # "P6", size, maximum
        header_end = data.index(b"\n", header_end) + 1
    pixels = memoryview(data)[header_end:]
    light = (255, 214, 130)
    for lon, lat in places:
        cx = (lon + 180.0) / 360.0 * WIDTH
        cy = (90.0 - lat) / 180.0 * HEIGHT
        for y in range(int(cy) - radius, int(cy) + radius + 1):
            if not 0 <= y < HEIGHT:
                continue
            for x in range(int(cx) - radius, int(cx) + radius + 1):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
                if d >= 1.0:
                    continue
                w = (1.0 - d) ** 1.5
                i = ((y * WIDTH) + (x % WIDTH)) * 3
                for c in range(3):
                    pixels[i + c] = min(255, int(pixels[i + c] + light[c] * w))
    with open(ppm, "wb") as f:
        f.write(data)


def write_night_pictures(daten, workdir, layers, tool, sat_ppm, places):
    """The day-and-night globe's pictures: by day the satellite look, by night dark land with
    the lights of the sample places."""
    folder = os.path.join(daten, "nighttime", "grafiken")
    os.makedirs(folder, exist_ok=True)
    write_jpeg(sat_ppm, os.path.join(folder, "day.jpg"))
    night = compose(tool, workdir, "night", layers["mask"].result(), layers["lines-sat"].result(),
                    NIGHT_LAND, NIGHT_SEA, 4)
    add_lights(night, places)
    write_jpeg(night, os.path.join(folder, "night.jpg"))
