"""Small deterministic image helpers: PNG writing, raw pixels through ImageMagick, JPEG/WebP
encoding through the libjpeg and libwebp command-line tools.

Everything written here carries no time stamps, so the same input gives the same bytes."""

import os
import struct
import subprocess
import zlib

CONVERT = os.environ.get("SAMPLEDATA_CONVERT", "/usr/bin/convert")
if not os.path.exists(CONVERT):
    CONVERT = "convert"


def png_bytes(width, height, pixels, channels):
    """A PNG of 8-bit samples; channels 1 (grey), 3 (RGB) or 4 (RGBA), rows top first."""
    colour_type = {1: 0, 3: 2, 4: 6}[channels]
    stride = width * channels
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += pixels[y * stride:(y + 1) * stride]

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG: %s" % path)
    return struct.unpack(">II", head[16:24])


class Canvas:
    """An RGBA pixel canvas for the small pictures (icons, legend symbols, logo)."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.data = bytearray(bytes(fill) * (width * height))

    def put(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 4
            self.data[i:i + 4] = bytes(rgba)

    def rect(self, x0, y0, x1, y1, rgba):
        for y in range(max(0, y0), min(self.height, y1)):
            row = bytes(rgba) * (min(self.width, x1) - max(0, x0))
            i = (y * self.width + max(0, x0)) * 4
            self.data[i:i + len(row)] = row

    def frame(self, rgba, thickness=1):
        t = thickness
        self.rect(0, 0, self.width, t, rgba)
        self.rect(0, self.height - t, self.width, self.height, rgba)
        self.rect(0, 0, t, self.height, rgba)
        self.rect(self.width - t, 0, self.width, self.height, rgba)

    def disc(self, cx, cy, r, rgba, ring=None):
        for y in range(self.height):
            for x in range(self.width):
                d2 = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if d2 <= r * r:
                    if ring is not None and d2 >= (r - ring[0]) ** 2:
                        self.put(x, y, ring[1])
                    else:
                        self.put(x, y, rgba)

    def rgb(self):
        out = bytearray(self.width * self.height * 3)
        out[0::3] = self.data[0::4]
        out[1::3] = self.data[1::4]
        out[2::3] = self.data[2::4]
        return bytes(out)

    def alpha(self):
        return bytes(self.data[3::4])

    def png(self):
        return png_bytes(self.width, self.height, self.data, 4)


def read_rgba(path, width=None, height=None, extra=()):
    """Raw RGBA bytes of an image file, optionally resized to exactly width x height."""
    args = [CONVERT, path]
    if width is not None:
        args += ["-filter", "Triangle", "-resize", "%dx%d!" % (width, height)]
    args += list(extra) + ["-depth", "8", "rgba:-"]
    data = subprocess.run(args, check=True, stdout=subprocess.PIPE).stdout
    if width is not None and len(data) != width * height * 4:
        raise RuntimeError("unexpected pixel count from %s" % path)
    return data


def rgba_to_rgb(rgba):
    n = len(rgba) // 4
    out = bytearray(n * 3)
    out[0::3] = rgba[0::4]
    out[1::3] = rgba[1::4]
    out[2::3] = rgba[2::4]
    return bytes(out)


def jpeg_from_rgb(width, height, rgb, quality=85):
    ppm = b"P6\n%d %d\n255\n" % (width, height) + rgb
    return subprocess.run(["cjpeg", "-quality", str(quality), "-optimize"], input=ppm, check=True,
                          stdout=subprocess.PIPE).stdout
