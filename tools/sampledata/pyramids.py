"""Image pyramids of the sample edition: "K_<map id>.idx" with its ".dat" of 256 x 256 tiles.

The pyramid step goes through `build_pyramid`. When the project's own `make-pyramid` tool has
been built it writes the pyramid; until then (or when the tool refuses the call) the small
writer below does, straight from the byte layout:

  index: 96-byte header (tag, version 9, 0, level count, width, height, tile width, tile
         height, 64 reserved bytes), one 12-byte record per level (first tile, columns, rows),
         one 8-byte record per tile (offset, length in the .dat), levels from the most detailed.
  tiles: "JIDX" a JPEG stream, "TG32" a run-length TGA of 32 bits with the top row first,
         "WEBP" the library's container ('W', 'P', flags, bits, then either width, height and
         the one pixel of a single-coloured tile, or the size and a WebP stream).
Edge tiles are full size; the part outside the image is transparent black."""

import os
import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor

import imaging

TILE = 256
LEVELS = 4
TAGS = {"jpeg": b"JIDX", "tga32": b"TG32", "webp": b"WEBP"}
TYPE_CODES = {"jpeg": 1, "tga32": 2, "webp": 4}


def level_sizes(width, height, levels=LEVELS):
    """Each coarser level halves the previous size, rounding up."""
    sizes = []
    for level in range(levels):
        d = 1 << level
        sizes.append(((width + d - 1) // d, (height + d - 1) // d))
    return sizes


def cut_tile(rgba, width, height, col, row):
    """One 256 x 256 RGBA tile; pixels outside the image stay (0, 0, 0, 0)."""
    x0, y0 = col * TILE, row * TILE
    cols = min(TILE, width - x0)
    rows = min(TILE, height - y0)
    tile = bytearray(TILE * TILE * 4)
    for y in range(rows):
        src = ((y0 + y) * width + x0) * 4
        tile[y * TILE * 4:y * TILE * 4 + cols * 4] = rgba[src:src + cols * 4]
    return bytes(tile)


def tga_rle_row(pixels, out):
    """Run-length packets of one row of 4-byte pixels: runs and raw packets of at most 127."""
    n = len(pixels)
    j = 0
    while j < n:
        if j == n - 1:
            out.append(0)
            out += pixels[j]
            j += 1
        elif pixels[j] == pixels[j + 1]:
            count = 1
            while j + count < n and count < 127 and pixels[j + count] == pixels[j]:
                count += 1
            out.append(128 + count - 1)
            out += pixels[j]
            j += count
        else:
            k = j + 1
            while k < n and k - j < 127 and not (k + 1 < n and pixels[k] == pixels[k + 1]):
                k += 1
            out.append(k - j - 1)
            for p in pixels[j:k]:
                out += p
            j = k


def encode_tga32(rgba):
    bgra = bytearray(rgba)
    bgra[0::4] = rgba[2::4]
    bgra[2::4] = rgba[0::4]
    out = bytearray(struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, TILE, TILE, 32, 32))
    stride = TILE * 4
    for y in range(TILE):
        row = bytes(bgra[y * stride:(y + 1) * stride])
        tga_rle_row([row[i:i + 4] for i in range(0, stride, 4)], out)
    return bytes(out)


def webp_container(rgba, bits, stream):
    """The library's WebP container; a single-coloured tile is stored as its one pixel."""
    pixel = 4 if bits == 32 else 3
    data = rgba if bits == 32 else imaging.rgba_to_rgb(rgba)
    first = data[:pixel]
    if data == first * (TILE * TILE):
        return b"WP" + bytes([1, bits]) + struct.pack("<ii", TILE, TILE) + first
    return b"WP" + bytes([0, bits]) + struct.pack("<i", len(stream)) + stream


def encode_tile(job):
    """Finishes one tile: TGA is encoded here, JPEG and WebP come encoded from ImageMagick."""
    kind, bits, rgba, encoded_path = job
    if kind == "tga32":
        return encode_tga32(rgba)
    with open(encoded_path, "rb") as f:
        encoded = f.read()
    if kind == "jpeg":
        return encoded
    return webp_container(rgba, bits, encoded)


def write_index(idx_path, tag, width, height, grids, tiles):
    header = struct.pack("<4siiiiiii", tag, 9, 0, len(grids), width, height, TILE, TILE) + bytes(64)
    body = bytearray(header)
    first = 0
    for cols, rows in grids:
        body += struct.pack("<iii", first, cols, rows)
        first += cols * rows
    for offset, length in tiles:
        body += struct.pack("<ii", offset, length)
    with open(idx_path, "wb") as f:
        f.write(body)


def write_pyramid_own(src_png, idx_path, kind, bits, pool, solid_alpha=False):
    width, height = imaging.png_size(src_png)
    sizes = level_sizes(width, height)
    encode = {"jpeg": "jpeg", "webp": "webp%d" % bits}.get(kind)
    suffix = {"jpeg": ".jpg", "webp": ".webp"}.get(kind)
    dat_path = os.path.splitext(idx_path)[0] + ".dat"
    grids, tiles, offset = [], [], 0
    with tempfile.TemporaryDirectory(prefix="levels") as scratch:
        levels = imaging.read_rgba_levels(src_png, sizes, scratch, TILE, encode, solid_alpha)
        jobs = []
        for level, (rgba, (lw, lh)) in enumerate(zip(levels, sizes)):
            cols, rows = (lw + TILE - 1) // TILE, (lh + TILE - 1) // TILE
            grids.append((cols, rows))
            for row in range(rows):
                for col in range(cols):
                    encoded = os.path.join(scratch, "l%d_%05d%s" % (level, row * cols + col, suffix)) \
                        if suffix else None
                    pixels = None if kind == "jpeg" else cut_tile(rgba, lw, lh, col, row)
                    jobs.append((kind, bits, pixels, encoded))
        del levels
        with open(dat_path, "wb") as dat:
            for blob in pool.map(encode_tile, jobs, chunksize=8):
                dat.write(blob)
                tiles.append((offset, len(blob)))
                offset += len(blob)
    write_index(idx_path, TAGS[kind], width, height, grids, tiles)


def find_tool(build_dir):
    """The project's pyramid tool, when it has been built (or named in SAMPLEDATA_MAKE_PYRAMID)."""
    named = os.environ.get("SAMPLEDATA_MAKE_PYRAMID")
    if named:
        return named
    candidate = os.path.join(build_dir, "tools", "pyramid", "make-pyramid")
    return candidate if os.access(candidate, os.X_OK) else None


def build_pyramid(src_png, idx_path, kind, bits, pool, tool=None, text=False):
    """Writes idx_path and its .dat from src_png with 4 levels of `kind` tiles
    ("jpeg", "tga32" or "webp"; bits 24 or 32 for WebP). A `text` layer keeps its alpha at
    0 or 255 on every level, since the compositor letters only fully opaque pixels."""
    os.makedirs(os.path.dirname(idx_path), exist_ok=True)
    if tool:
        # The one place that knows the tool's command line.
        args = [tool, "--type", kind, "--bits", str(bits), "--levels", str(LEVELS), src_png, idx_path]
        if subprocess.run(args).returncode == 0:
            return "tool"
        print("sampledata: %s failed for %s; writing the pyramid with the generator's own writer"
              % (" ".join(args[:1]), idx_path), file=sys.stderr)
    write_pyramid_own(src_png, idx_path, kind, bits, pool, text)
    return "own"


def make_pool():
    return ProcessPoolExecutor(max_workers=min(8, os.cpu_count() or 1))
