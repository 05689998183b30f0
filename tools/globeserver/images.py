# -*- coding: utf-8 -*-
"""Tile pictures: PNG written here with zlib, JPEG by ImageMagick's convert (made once per
colour and kept). Without ImageMagick a JPEG request gets a PNG instead."""

import shutil
import struct
import subprocess
import threading
import zlib

_jpegs = {}
_lock = threading.Lock()


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, rgba):
    """An RGBA PNG filled with one colour."""
    row = b"\x00" + bytes(rgba) * width
    raw = row * height
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(raw))
            + _chunk(b"IEND", b""))


def jpeg(width, height, colour):
    """A JPEG of a gradient from the colour, or None without ImageMagick."""
    key = (width, height, colour)
    with _lock:
        if key in _jpegs:
            return _jpegs[key]
    convert = shutil.which("convert")
    data = None
    if convert:
        result = subprocess.run([convert, "-size", "%dx%d" % (width, height),
                                 "gradient:%s-white" % colour, "-quality", "90", "jpeg:-"],
                                capture_output=True)
        if result.returncode == 0 and result.stdout[:2] == b"\xff\xd8":
            data = result.stdout
    with _lock:
        _jpegs[key] = data
    return data
