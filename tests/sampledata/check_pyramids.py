#!/usr/bin/env python3
"""Reads every image pyramid (*.idx with its .dat) below a folder, independently of the
writer, and decodes every tile with the real tool for its type (djpeg, ImageMagick, dwebp).

Layout checked: 96-byte header ("JIDX", "TG32" or "WEBP", version 9, level count, image size,
tile size), 12-byte level records (first tile, columns, rows) with first tile the running sum,
8-byte tile records (offset, length) inside the .dat; 4 levels, each coarser level half the
size rounded up, grid = ceil(level size / 256).

    check_pyramids.py <folder>          exit status 0 when every pyramid passes"""

import os
import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

TAGS = (b"JIDX", b"TG32", b"WEBP")


class Failure(Exception):
    pass


def read_index(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 96:
        raise Failure("%s: index shorter than its header" % path)
    tag, version, _, levels, width, height, tile_w, tile_h = struct.unpack_from("<4siiiiiii", data, 0)
    if tag not in TAGS:
        raise Failure("%s: unknown tag %r" % (path, tag))
    if version != 9:
        raise Failure("%s: version %d" % (path, version))
    if levels != 4:
        raise Failure("%s: %d levels, the map view needs 4" % (path, levels))
    grid = []
    for level in range(levels):
        grid.append(struct.unpack_from("<iii", data, 96 + 12 * level))
    count = sum(cols * rows for _, cols, rows in grid)
    table_at = 96 + 12 * levels
    if len(data) != table_at + 8 * count:
        raise Failure("%s: %d bytes, expected %d for %d tiles" % (path, len(data), table_at + 8 * count, count))
    tiles = [struct.unpack_from("<ii", data, table_at + 8 * i) for i in range(count)]
    return {"tag": tag, "width": width, "height": height, "tile": (tile_w, tile_h), "grid": grid,
            "tiles": tiles}


def check_layout(path, index):
    width, height = index["width"], index["height"]
    if width <= 0 or height <= 0:
        raise Failure("%s: image size %dx%d" % (path, width, height))
    running = 0
    for level, (first, cols, rows) in enumerate(index["grid"]):
        lw = -(-width // (1 << level))
        lh = -(-height // (1 << level))
        want = (-(-lw // 256), -(-lh // 256))
        if (cols, rows) != want:
            raise Failure("%s: level %d grid %dx%d, expected %dx%d for %dx%d pixels"
                          % (path, level, cols, rows, want[0], want[1], lw, lh))
        if first != running:
            raise Failure("%s: level %d starts at tile %d, expected %d" % (path, level, first, running))
        running += cols * rows
    dat = os.path.splitext(path)[0] + ".dat"
    size = os.path.getsize(dat)
    for i, (offset, length) in enumerate(index["tiles"]):
        if offset < 0 or length <= 0 or offset + length > size:
            raise Failure("%s: tile %d (offset %d, length %d) outside the %d-byte .dat"
                          % (path, i, offset, length, size))
    return dat


def run(args, data):
    return subprocess.run(args, input=data, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def pnm_size(out):
    fields = out.split(maxsplit=3)
    return int(fields[1]), int(fields[2])


def decode_jpeg(blob):
    r = run(["djpeg", "-pnm"], blob)
    if r.returncode != 0 or pnm_size(r.stdout) != (256, 256):
        raise Failure("djpeg: %s" % r.stderr.decode(errors="replace").strip())
    if not r.stdout.startswith(b"P6"):
        raise Failure("a greyscale JPEG; the map view reads 24-bit tiles")


CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def rle_pixels(blob, i):
    """Walks the run-length packets: they must give exactly 256 x 256 pixels and end with the
    tile, and no packet may cross a row end."""
    at, pixels = 18, 0
    while pixels < 256 * 256:
        if at >= len(blob):
            raise Failure("tile %d: packets end after %d pixels" % (i, pixels))
        head = blob[at]
        count = (head & 0x7F) + 1
        at += 1 + (4 if head & 0x80 else 4 * count)
        if pixels // 256 != (pixels + count - 1) // 256:
            raise Failure("tile %d: packet crosses a row end at pixel %d" % (i, pixels))
        pixels += count
    if at != len(blob):
        raise Failure("tile %d: %d bytes after the last pixel" % (i, len(blob) - at))


def decode_tga_all(blobs):
    """All tiles of a pyramid through one ImageMagick run, which decodes each of them."""
    for i, blob in enumerate(blobs):
        if len(blob) < 18:
            raise Failure("tile %d: TGA shorter than its header" % i)
        image_type, = struct.unpack_from("<B", blob, 2)
        w, h, depth = struct.unpack_from("<HHB", blob, 12)
        if image_type not in (2, 10) or depth != 32 or (w, h) != (256, 256):
            raise Failure("tile %d: TGA type %d, %dx%d, %d bits" % (i, image_type, w, h, depth))
        if image_type == 10:
            rle_pixels(blob, i)
    with tempfile.TemporaryDirectory(prefix="tga") as tmp:
        names = []
        for i, blob in enumerate(blobs):
            names.append(os.path.join(tmp, "t%05d.tga" % i))
            with open(names[-1], "wb") as f:
                f.write(blob)
        r = subprocess.run([CONVERT] + names + ["-format", "%w %h %A\n", "info:"],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    lines = r.stdout.decode().split()
    if r.returncode != 0 or r.stderr or len(lines) != 3 * len(blobs):
        raise Failure("ImageMagick: %s" % r.stderr.decode(errors="replace").strip())
    for i in range(len(blobs)):
        w, h, alpha = lines[3 * i:3 * i + 3]
        if (w, h) != ("256", "256") or alpha.lower() not in ("blend", "true"):
            raise Failure("tile %d: ImageMagick read %sx%s, alpha %s" % (i, w, h, alpha))


def decode_webp(blob, solid_alpha=False):
    """A WebP container; with solid_alpha (lettering layers) every alpha must be 0 or 255."""
    if blob[:2] != b"WP" or blob[3] not in (8, 24, 32):
        raise Failure("WebP container starts with %r" % blob[:4])
    bits = blob[3]
    if blob[2] & 1:
        w, h = struct.unpack_from("<ii", blob, 4)
        if (w, h) != (256, 256) or len(blob) != 12 + bits // 8:
            raise Failure("single-colour container %dx%d of %d bytes" % (w, h, len(blob)))
        if solid_alpha and bits == 32 and blob[15] not in (0, 255):
            raise Failure("lettering tile of alpha %d" % blob[15])
        return
    size, = struct.unpack_from("<i", blob, 4)
    stream = blob[8:]
    if size != len(stream) or stream[:4] != b"RIFF" or stream[8:12] != b"WEBP":
        raise Failure("WebP stream of %d bytes, container says %d" % (len(stream), size))
    with tempfile.NamedTemporaryFile(suffix=".webp") as f:
        f.write(stream)
        f.flush()
        r = subprocess.run(["dwebp", "-quiet", "-pam", f.name, "-o", "-"], stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise Failure("dwebp: %s" % r.stderr.decode(errors="replace").strip())
    head = r.stdout[:200].split(b"ENDHDR")[0].decode()
    fields = dict(line.split(" ", 1) for line in head.splitlines()[1:] if " " in line)
    if (fields.get("WIDTH"), fields.get("HEIGHT")) != ("256", "256"):
        raise Failure("dwebp gave %s" % head)
    if bits == 32 and fields.get("DEPTH") != "4":
        raise Failure("a 32-bit tile decoded without alpha")
    if solid_alpha:
        if fields.get("DEPTH") != "4":
            raise Failure("a lettering tile without alpha")
        pixels = r.stdout[r.stdout.index(b"ENDHDR\n") + 7:]
        if pixels[3::4].translate(None, b"\x00\xff"):
            raise Failure("a lettering tile with partial alpha")


DECODERS = {b"JIDX": decode_jpeg, b"WEBP": decode_webp}


def check_pyramid(path, pool):
    index = read_index(path)
    dat = check_layout(path, index)
    with open(dat, "rb") as f:
        data = f.read()
    blobs = [data[offset:offset + length] for offset, length in index["tiles"]]
    if index["tag"] == b"TG32":
        try:
            decode_tga_all(blobs)
        except Failure as e:
            raise Failure("%s: %s" % (path, e))
        return index
    decode = DECODERS[index["tag"]]
    if index["tag"] == b"WEBP" and "_T_" in os.path.basename(path):
        # Lettering layers: the compositor letters only fully opaque pixels.
        decode = lambda blob: decode_webp(blob, solid_alpha=True)  # noqa: E731
    errors = []

    def one(i):
        try:
            decode(blobs[i])
        except Failure as e:
            errors.append("%s: tile %d: %s" % (path, i, e))

    list(pool.map(one, range(len(blobs))))
    if errors:
        raise Failure("\n".join(errors[:10]))
    return index


def main():
    root = sys.argv[1]
    paths = sorted(os.path.join(d, n) for d, _, names in os.walk(root) for n in names if n.endswith(".idx"))
    if not paths:
        print("no pyramids below %s" % root)
        return 1
    failed = 0
    with ThreadPoolExecutor(max_workers=8) as pool:
        for path in paths:
            try:
                index = check_pyramid(path, pool)
                print("ok %s %s %dx%d, %d tiles" % (os.path.relpath(path, root), index["tag"].decode(),
                                                   index["width"], index["height"], len(index["tiles"])))
            except (Failure, OSError) as e:
                failed += 1
                print("FAIL %s" % e)
    print("%d pyramids, %d failed" % (len(paths), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
