#!/usr/bin/env python3
"""Writes picture bombs: tiny files whose header claims a huge picture.

A JPEG whose header claims width x height but whose scan holds a few bytes (one Huffman code of
one bit for "no change" and one for "end of block", so every byte decodes four blocks before
the data runs out), an arithmetic-coded frame of the same shape, a PNG whose IHDR claims a huge
picture with a tiny IDAT, and a globe document record ("VMAP", 76-byte header) that carries
such a JPEG. Readers must refuse them before allocating the picture.

    picture-bombs.py <folder> [side]      (side defaults to 2000, below the fuzzers' cap)
"""
import os
import struct
import sys
import zlib


def segment(marker, body):
    return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body


def jpeg_bomb(width, height, arithmetic=False, scan=b"\x00" * 4):
    out = b"\xff\xd8"
    out += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    out += segment(0xDB, b"\x00" + bytes([1] * 64))
    # One grey component, no subsampling.
    out += segment(0xC9 if arithmetic else 0xC0,
                   struct.pack(">BHHB", 8, height, width, 1) + b"\x01\x11\x00")
    if not arithmetic:
        # DC table 0 and AC table 0, each with one symbol of a one-bit code: 0 (no change)
        # and 0x00 (end of block).
        one_code = bytes([1] + [0] * 15) + b"\x00"
        out += segment(0xC4, b"\x00" + one_code + b"\x10" + one_code)
    out += segment(0xDA, b"\x01\x01\x00\x00\x3f\x00")
    return out + scan + b"\xff\xd9"


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png_bomb(width, height):
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    # A few rows' worth of zeros: far less than the picture needs.
    idat = zlib.compress(b"\x00" * 4096, 9)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", idat)
            + png_chunk(b"IEND", b""))


def document_record(jpeg):
    header = b"VMAP" + struct.pack("<i", 76)
    header += struct.pack("<7d", 0.1, 0.15, 0.8, 0.85, 0.0, 1000.0, 0.0)
    header += struct.pack("<iii", len(jpeg), 0, 0)
    return header + jpeg


def main():
    folder = sys.argv[1]
    side = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    os.makedirs(folder, exist_ok=True)
    files = {
        "jpeg-bomb-%d.jpg" % side: jpeg_bomb(side, side),
        "jpeg-bomb-20000.jpg": jpeg_bomb(20000, 20000),
        "jpeg-arithmetic-%d.jpg" % side: jpeg_bomb(side, side, arithmetic=True),
        "png-bomb-%d.png" % side: png_bomb(side, side),
        "png-bomb-20000.png": png_bomb(20000, 20000),
        "vmap-jpeg-bomb-%d.vmap" % side: document_record(jpeg_bomb(side, side)),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
