# -*- coding: utf-8 -*-
"""Tiles and elevation grids of real geography, drawn by GMT from its Debian data (GSHHG
coastlines, lakes, rivers and borders) on the first request and kept on disk.

Tiles are Web-Mercator tiles of 256 x 256 pixels (zoom z: 2^z x 2^z tiles, column 0 at
longitude -180, row 0 at the north edge), drawn in GMT's Mercator on a sphere so that a tile
of the grid fills the picture exactly:
  hmcache        aerial look, JFIF JPEG
  mergephysical  relief look, JFIF JPEG
  osmborders     national borders, PNG with alpha (transparent where nothing is drawn)
  osmlocalborders  state and province borders, PNG with alpha

Debian has no elevation model, so the elevation grids are a stand-in relief: the distance to
the nearest coast (from GMT's land mask) makes land rise inland and the sea deepen offshore.
A grid is 16 x 16 signed 16-bit little-endian heights in metres, row by row from the
north-west corner; its outer rows and columns lie on the tile's edges.

One GMT drawing takes a second or two, so tiles are drawn in blocks of 4 x 4 (the globe asks
for neighbours next), at most two drawings run at a time and every result is kept
under the cache folder (the build folder's globeserver/tilecache unless set, tiles in a folder
named for their drawing); a second
request of the same tile is a file read."""

import math
import os
import shutil
import struct
import subprocess
import tempfile
import threading

TILE = 256
DPI = 100  # with a map 2.56 inches wide the picture is 256 pixels
GRID = 16
BLOCK = 4  # tiles drawn together per side
# Folder of the kept tiles under the cache folder, named anew whenever the drawing changes so
# that tiles of an earlier drawing are not served.
DRAWING = "drawing2"

LOOKS = {
    "hmcache": {"land": "56/76/42", "sea": "16/40/72", "water": "24/58/94", "ext": "jpg"},
    "mergephysical": {"land": "126/158/88", "sea": "70/130/190", "water": "45/105/190",
                      "ext": "jpg"},
}
OVERLAYS = {
    "osmborders": ["-N1/1p,150/40/150"],
    "osmlocalborders": ["-N2/0.6p,150/110/150", "-N3/0.6p,150/110/150"],
}

# Relief of the elevation grids: metres per km from the coast and the limits.
LAND_RISE, LAND_TOP = 60.0, 2400.0
SEA_FALL, SEA_BOTTOM = 120.0, -4500.0
# The land mask around a tile: cells of this size (degrees) and this much border, so that
# the distance to a coast outside the tile counts too.
MASK_CELL, MASK_BORDER = 0.02, 0.3

_repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_cache = os.path.join(_repo, "build", "globeserver", "tilecache")
_drawing = threading.Semaphore(2)
_lock = threading.Lock()
_busy = {}


def set_cache_folder(folder):
    global _cache
    _cache = folder


def available():
    return shutil.which("gmt") is not None


def tile_bounds(z, x, y):
    """(west, east, south, north) in degrees of a Web-Mercator tile."""
    n = 1 << z

    def lat(row):
        return math.degrees(math.atan(math.sinh(math.pi * (1 - 2.0 * row / n))))
    return x * 360.0 / n - 180.0, (x + 1) * 360.0 / n - 180.0, lat(y + 1), lat(y)


def valid(z, x, y):
    return 0 <= z <= 22 and 0 <= x < (1 << z) and 0 <= y < (1 << z)


def coast_resolution(z):
    return "l" if z <= 4 else "i" if z <= 6 else "h" if z <= 8 else "f"


def _block_bounds(z, x0, y0, size):
    west, _, _, north = tile_bounds(z, x0, y0)
    _, east, south, _ = tile_bounds(z, x0 + size - 1, y0 + size - 1)
    return west, east, south, north


def _gmt(arguments, folder):
    result = subprocess.run(["gmt"] + arguments, cwd=folder, capture_output=True)
    if result.returncode != 0:
        raise RuntimeError("gmt %s: %s" % (arguments[0], result.stderr.decode(errors="replace")))
    return result.stdout


def _draw_block(z, x0, y0, size, layers, transparent, target):
    """Draws size x size tiles from (x0, y0) in one GMT picture and cuts it into the tile
    files target(x, y) (JPEG, or PNG with alpha when transparent)."""
    inches = size * TILE / float(DPI)
    with tempfile.TemporaryDirectory(prefix="gmttile-") as folder:
        common = ["-R%.10f/%.10f/%.10f/%.10f" % _block_bounds(z, x0, y0, size),
                  "-JM%.2fi" % inches, "-D" + coast_resolution(z), "-P", "-X0", "-Y0", "-Ve",
                  "--PROJ_ELLIPSOID=Sphere", "--PS_MEDIA=%.2fix%.2fi" % (inches, inches)]
        postscript = _gmt(["pscoast"] + common + layers, folder)
        with open(os.path.join(folder, "block.ps"), "wb") as f:
            f.write(postscript)
        # Opaque tiles: no smoothing of the fills, which would let the paper show as a light
        # line where two filled pieces of land or sea meet (as along 60 N).
        _gmt(["psconvert", "block.ps", "-E%d" % DPI, "-TG" if transparent else "-Tg", "-Qt4"]
             + (["-Qg2"] if transparent else ["-Qg1"]), folder)
        # Row by row from the north-west tile; PNG32 keeps the alpha of empty tiles.
        pattern = ("PNG32:" if transparent else "") + os.path.join(
            folder, "cut_%d." + ("png" if transparent else "jpg"))
        cut = subprocess.run(["convert", os.path.join(folder, "block.png"), "-crop",
                              "%dx%d" % (TILE, TILE), "+repage"]
                             + ([] if transparent else ["-quality", "90"]) + [pattern],
                             capture_output=True)
        if cut.returncode != 0:
            raise RuntimeError("convert: %s" % cut.stderr.decode(errors="replace"))
        for i in range(size * size):
            path = target(x0 + i % size, y0 + i // size)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            handle, temporary = tempfile.mkstemp(dir=os.path.dirname(path), suffix=".part")
            os.close(handle)
            shutil.move(pattern.split(":", 1)[-1] % i, temporary)
            os.replace(temporary, path)


def _base_layers(word, z):
    look = LOOKS[word]
    rivers = ["-Ia/0.35p,%s" % look["water"]] if z >= 7 else [
        "-I1/0.4p,%s" % look["water"], "-I2/0.3p,%s" % look["water"]]
    minimum_area = "-A%d" % (0 if z >= 7 else 50)
    return ["-G" + look["land"], "-S" + look["sea"], "-C" + look["water"], minimum_area] + rivers


def _once(key, path, make):
    """Runs make (which writes path) unless path exists, one thread per key at a time; returns
    the bytes at path."""
    with _lock:
        event = _busy.get(key)
        owner = event is None and not os.path.exists(path)
        if owner:
            event = _busy[key] = threading.Event()
    if event is not None and not owner:
        event.wait()
        if not os.path.exists(path):
            # Another request of the key drew something else of it: draw here.
            return _once(key, path, make)
    try:
        if owner:
            with _drawing:
                make()
        if not os.path.exists(path):
            raise RuntimeError("drawing %s failed" % path)
        with open(path, "rb") as f:
            return f.read()
    finally:
        if owner:
            with _lock:
                del _busy[key]
            event.set()


def _kept(path, make):
    """The bytes stored at path, made once by make() -> bytes and written atomically."""
    def write():
        data = make()
        os.makedirs(os.path.dirname(path), exist_ok=True)
        handle, temporary = tempfile.mkstemp(dir=os.path.dirname(path), suffix=".part")
        with os.fdopen(handle, "wb") as f:
            f.write(data)
        os.replace(temporary, path)
    return _once(path, path, write)


def tile(word, z, x, y):
    """(content type, bytes) of a drawn tile, or None for an unknown word or position. A tile
    is drawn with its neighbours of the same block (up to 4 x 4), which the globe asks for
    next."""
    if not valid(z, x, y):
        return None
    if word in LOOKS:
        kind, ext, layers, transparent = "image/jpeg", "jpg", _base_layers(word, z), False
    elif word in OVERLAYS:
        kind, ext, layers, transparent = "image/png", "png", OVERLAYS[word], True
    else:
        return None

    def target(tx, ty):
        return os.path.join(_cache, DRAWING, word, str(z), str(tx), "%d.%s" % (ty, ext))
    size = min(BLOCK, 1 << z)
    x0, y0 = x // size * size, y // size * size
    return kind, _once((word, z, x0, y0), target(x, y),
                       lambda: _draw_block(z, x0, y0, size, layers, transparent, target))


# Elevation grids


def _land_mask(west, east, south, north, resolution):
    """Rows (north first) of booleans, True on land, of cells MASK_CELL wide."""
    columns = max(1, int(round((east - west) / MASK_CELL)))
    rows = max(1, int(round((north - south) / MASK_CELL)))
    with tempfile.TemporaryDirectory(prefix="gmtgrid-") as folder:
        _gmt(["grdlandmask", "-R%.10f/%.10f/%.10f/%.10f" % (west, east, south, north),
              "-I%d+n/%d+n" % (columns, rows), "-r", "-D" + resolution, "-N0/1/0/1/0", "-Ve",
              "-Gmask.nc"], folder)
        text = _gmt(["grd2xyz", "mask.nc", "-ZTLa", "-Ve"], folder).split()
    values = [float(v) > 0.5 for v in text]
    if len(values) != columns * rows:
        raise RuntimeError("grdlandmask: %d values for %d x %d" % (len(values), columns, rows))
    return [values[r * columns:(r + 1) * columns] for r in range(rows)]


def _coast_distance(mask, cell_x_km, cell_y_km):
    """Signed distance in km of every cell centre to the nearest cell of the other kind (land
    positive, sea negative), by a two-pass chamfer sweep; far cells get the grid's size."""
    rows, columns = len(mask), len(mask[0])
    far = (rows * cell_y_km + columns * cell_x_km) * 2
    diagonal = math.hypot(cell_x_km, cell_y_km)
    steps_forward = [(-1, -1, diagonal), (-1, 0, cell_y_km), (-1, 1, diagonal), (0, -1, cell_x_km)]
    steps_back = [(1, 1, diagonal), (1, 0, cell_y_km), (1, -1, diagonal), (0, 1, cell_x_km)]
    result = [[0.0] * columns for _ in range(rows)]
    for land in (True, False):
        # Distance from cells of this kind to the boundary of the other kind's cells.
        d = [[far if mask[r][c] == land else 0.0 for c in range(columns)] for r in range(rows)]
        for steps, row_order, column_order in (
                (steps_forward, range(rows), range(columns)),
                (steps_back, range(rows - 1, -1, -1), range(columns - 1, -1, -1))):
            for r in row_order:
                line = d[r]
                for c in column_order:
                    best = line[c]
                    if best == 0.0:
                        continue
                    for dr, dc, cost in steps:
                        rr, cc = r + dr, c + dc
                        if 0 <= rr < rows and 0 <= cc < columns and d[rr][cc] + cost < best:
                            best = d[rr][cc] + cost
                    line[c] = best
        for r in range(rows):
            for c in range(columns):
                if mask[r][c] == land:
                    # Half a cell: the coast lies between the centres.
                    value = max(0.0, d[r][c] - 0.5 * min(cell_x_km, cell_y_km))
                    result[r][c] = value if land else -value
    return result


def height_at_distance(km):
    if km >= 0:
        return min(LAND_TOP, 5.0 + LAND_RISE * km)
    return max(SEA_BOTTOM, -10.0 + SEA_FALL * km)


def _sample(field, west, north, fx, fy):
    """Bilinear value of the cell-centred field at degrees (fx east of west, fy south of
    north)."""
    rows, columns = len(field), len(field[0])
    gx = min(max(fx / MASK_CELL - 0.5, 0.0), columns - 1.0)
    gy = min(max(fy / MASK_CELL - 0.5, 0.0), rows - 1.0)
    i, j = min(int(gx), columns - 2) if columns > 1 else 0, min(int(gy), rows - 2) if rows > 1 else 0
    u, v = gx - i, gy - j
    i1, j1 = min(i + 1, columns - 1), min(j + 1, rows - 1)
    return ((1 - v) * ((1 - u) * field[j][i] + u * field[j][i1])
            + v * ((1 - u) * field[j1][i] + u * field[j1][i1]))


def _make_profile(z, x, y):
    west, east, south, north = tile_bounds(z, x, y)
    border_y = MASK_BORDER
    border_x = MASK_BORDER / max(0.1, math.cos(math.radians((north + south) / 2)))
    # Whole cells from a fixed origin, so that neighbouring tiles see the same mask.
    def down(v, step):
        return math.floor(v / step) * step

    def up(v, step):
        return math.ceil(v / step) * step
    mwest, meast = down(west - border_x, MASK_CELL), up(east + border_x, MASK_CELL)
    msouth = max(-89.0, down(south - border_y, MASK_CELL))
    mnorth = min(89.0, up(north + border_y, MASK_CELL))
    mask = _land_mask(mwest, meast, msouth, mnorth, "i" if z < 12 else "h")
    mid = math.radians((mnorth + msouth) / 2)
    field = _coast_distance(mask, MASK_CELL * 111.2 * math.cos(mid), MASK_CELL * 111.2)
    n = 1 << z
    out = bytearray()
    for r in range(GRID):
        merc = (y + r / float(GRID - 1)) / n
        lat = math.degrees(math.atan(math.sinh(math.pi * (1 - 2 * merc))))
        for c in range(GRID):
            lon = west + (east - west) * c / float(GRID - 1)
            km = _sample(field, mwest, mnorth, lon - mwest, mnorth - lat)
            out += struct.pack("<h", int(round(height_at_distance(km))))
    return bytes(out)


def profile(z, x, y):
    """The 512 bytes of an elevation grid, or None for a position outside the grid."""
    if not valid(z, x, y):
        return None
    path = os.path.join(_cache, "profile", str(z), str(x), "%d.bin" % y)
    return _kept(path, lambda: _make_profile(z, x, y))
