#!/usr/bin/env python3
"""The stand-in server's drawn tiles and elevation grids, fetched over HTTP from a server
started here (own empty tile cache) and checked with ImageMagick and a reader of the grid
layout (16 x 16 int16 little-endian, north-west first):

- base tiles are 256 x 256 JFIF JPEGs in the Web-Mercator grid: known coasts fall on the
  right side (sea west of Portugal, land in Spain, North Sea against Germany);
- border overlays are PNGs with alpha, mostly transparent with some drawn lines;
- elevation grids rise inland and fall offshore;
- a second request is served from the cache folder; roads answer 204, positions outside
  the grid 404.

    check_gmttiles.py <tools/globeserver/globeserver.py>"""

import glob
import math
import os
import struct
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)
        print("FAIL: " + text)


def tile_of(lon, lat, z):
    n = 1 << z
    x = int((lon + 180.0) / 360.0 * n)
    r = math.radians(lat)
    y = int((1 - math.log(math.tan(r) + 1 / math.cos(r)) / math.pi) / 2 * n)
    return x, y


def pixel_of(lon, lat, z):
    """Pixel (column, row) inside the tile holding the point."""
    n = 1 << z
    fx = (lon + 180.0) / 360.0 * n
    r = math.radians(lat)
    fy = (1 - math.log(math.tan(r) + 1 / math.cos(r)) / math.pi) / 2 * n
    return int((fx - int(fx)) * 256), int((fy - int(fy)) * 256)


def fetch(port, target):
    try:
        with urllib.request.urlopen("http://127.0.0.1:%d%s" % (port, target), timeout=120) as r:
            return r.status, r.headers.get("Content-Type"), r.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers.get("Content-Type"), error.read()


def identify(path, fmt):
    return subprocess.run(["identify", "-format", fmt, path], capture_output=True,
                          text=True, check=True).stdout


def rgb_at(path, x, y):
    text = subprocess.run(["convert", path, "-format", "%%[fx:int(255*u.p{%d,%d}.r)] "
                           "%%[fx:int(255*u.p{%d,%d}.g)] %%[fx:int(255*u.p{%d,%d}.b)]"
                           % (x, y, x, y, x, y), "info:"],
                          capture_output=True, text=True, check=True).stdout
    return tuple(int(v) for v in text.split())


def main():
    server_script = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="gmttiles-") as work:
        cache = os.path.join(work, "cache")
        server = subprocess.Popen([sys.executable, server_script, "--port", "0",
                                   "--tile-cache", cache, "--watch-stdin"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            line = server.stdout.readline()
            port = int(line.split()[1])
            run_checks(port, work, cache)
        finally:
            server.stdin.close()
            server.wait(timeout=20)
    if failures:
        print("%d failed" % len(failures))
        return 1
    print("all passed")
    return 0


def run_checks(port, work, cache):
    cgi = "/cgi-bin/PixmontTileCache.pl?"
    # Known coasts at level 6: (name, lon, lat, land?)
    places = [("sea west of Portugal", -10.5, 39.5, False), ("land in Spain", -4.0, 40.0, True),
              ("North Sea", 3.0, 55.5, False), ("land in Germany", 10.0, 51.0, True)]
    z = 6
    colours = {}
    for word in ("hmcache", "mergephysical"):
        for name, lon, lat, land in places:
            x, y = tile_of(lon, lat, z)
            status, kind, data = fetch(port, "%s%s/%d/%d/%d.jpg" % (cgi, word, z, x, y))
            check(status == 200 and kind == "image/jpeg", "%s %s: %s %s" % (word, name, status,
                                                                             kind))
            check(data[:4] == b"\xff\xd8\xff\xe0" and data[6:11] == b"JFIF\x00",
                  "%s %s: JFIF header" % (word, name))
            path = os.path.join(work, "%s-%d-%d.jpg" % (word, x, y))
            with open(path, "wb") as f:
                f.write(data)
            check(identify(path, "%m %w %h") == "JPEG 256 256", "%s %s: size" % (word, name))
            px, py = pixel_of(lon, lat, z)
            r, g, b = rgb_at(path, px, py)
            # Sea is blue, land is not.
            check((b > r + 20 and b > g) != land,
                  "%s %s: colour %s at %d,%d" % (word, name, (r, g, b), px, py))
            colours[(word, land)] = (r, g, b)
    # The aerial look is darker than the relief look.
    check(sum(colours[("hmcache", True)]) < sum(colours[("mergephysical", True)]),
          "aerial land darker than relief land")

    # Cached: the file exists and a second request does not draw again.
    x, y = tile_of(-4.0, 40.0, z)
    # The kept tiles lie in a folder named for their drawing.
    check(glob.glob(os.path.join(cache, "*", "hmcache", str(z), str(x), "%d.jpg" % y)),
          "cache file of a drawn tile")
    started = time.monotonic()
    status, _, again = fetch(port, "%shmcache/%d/%d/%d.jpg" % (cgi, z, x, y))
    check(status == 200 and time.monotonic() - started < 0.5, "cached tile served at once")

    # Borders: transparent PNG with lines (the tile of the German-Polish border).
    for word in ("osmborders", "osmlocalborders"):
        # Local borders: the US states (Kansas and its neighbours).
        lon, lat = (14.6, 52.0) if word == "osmborders" else (-98.0, 38.5)
        x, y = tile_of(lon, lat, z)
        status, kind, data = fetch(port, "%s%s/%d/%d/%d.png" % (cgi, word, z, x, y))
        check(status == 200 and kind == "image/png", "%s: %s %s" % (word, status, kind))
        path = os.path.join(work, word + ".png")
        with open(path, "wb") as f:
            f.write(data)
        check(identify(path, "%m %w %h %A") in ("PNG 256 256 True", "PNG 256 256 Blend"),
              "%s: PNG 256 x 256 with alpha: %s" % (word, identify(path, "%m %w %h %A")))
        opaque = float(subprocess.run(["convert", path, "-alpha", "extract", "-threshold", "50%",
                                       "-format", "%[fx:mean]", "info:"], capture_output=True,
                                      text=True, check=True).stdout)
        check(0.0005 < opaque < 0.2, "%s: drawn share %.4f" % (word, opaque))

    # Elevation grids at level 10.
    def grid(lon, lat):
        x, y = tile_of(lon, lat, 10)
        status, _, data = fetch(port, "/cgi-bin/getprofile_srtm1_cgi?10&%d&%d" % (x, y))
        check(status == 200 and len(data) == 512, "grid at %s,%s: %s %d" % (lon, lat, status,
                                                                           len(data)))
        return struct.unpack("<256h", data) if len(data) == 512 else (0,) * 256
    inland = grid(-3.7, 40.4)       # Madrid
    offshore = grid(-12.0, 39.5)    # the Atlantic west of Portugal
    check(min(inland) > 1000, "inland Spain high: %d" % min(inland))
    check(max(offshore) < -1000, "open sea deep: %d" % max(offshore))
    # Lisbon's coast: the west edge at sea, the east inland, rising eastwards along a row.
    coast = grid(-9.3, 38.75)
    check(min(coast) < 0 < max(coast), "coastal grid has sea and land")
    west_mean = sum(coast[r * 16] for r in range(16)) / 16.0
    east_mean = sum(coast[r * 16 + 15] for r in range(16)) / 16.0
    check(west_mean < east_mean, "coastal grid rises inland: %s < %s" % (west_mean, east_mean))

    # No data for roads; outside the grid and bad requests.
    check(fetch(port, cgi + "osmroads/6/31/21.png")[0] == 204, "roads answer 204")
    check(fetch(port, cgi + "hmcache/6/64/0.jpg")[0] == 404, "column outside the grid")
    check(fetch(port, "/cgi-bin/getprofile_srtm1_cgi?3&0&8")[0] == 404, "row outside the grid")


if __name__ == "__main__":
    sys.exit(main())
