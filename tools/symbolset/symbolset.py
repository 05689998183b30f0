#!/usr/bin/env python3
"""Writes symbol set files and their picture sheets for tests and sample data.

    symbolset.py write <spec.json> <folder>

The JSON object holds:
  "sheets": {"name.png": {"width": w, "height": h, "channels": 3|4}, ...}
      Each sheet is a PNG (8 bits per channel, RGB or RGBA) whose pixel at (x, y) is
      (x & 255, y & 255, (x + y) & 255[, 255 - (x & 255)]) so that a cut-out can be checked.
  "files": {"name.tabsv": [[field, field, ...], ...], ...}
      Each line is written as its fields joined by TAB and ended by LF; a line given as a
      string is written as it stands (for malformed lines), followed by LF.
  "raw": {"name.txt": "text"} files written byte for byte (Latin-1).

A symbol set file is a TAB-separated text file read line by line; the first field is the
keyword: TEXTURE <index> <picture>, ICONSCALE <f>, STARTID <n>, SYMBOLTYPE <n>,
SYMBOL <texture index> <link type> <x0,y0,x1,y1> <name> <text>.
"""
import json
import os
import struct
import sys
import zlib


def pixel(x, y, channels):
    p = [x & 255, y & 255, (x + y) & 255]
    if channels == 4:
        p.append(255 - (x & 255))
    return p


def png_bytes(width, height, channels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 6 if channels == 4 else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    # Row by row with byte translations (the pixel() pattern, vectorised).
    xs = bytes(x & 255 for x in range(width))
    inverse = bytes(255 - (x & 255) for x in range(width))
    rows = bytearray()
    for y in range(height):
        row = bytearray(width * channels)
        row[0::channels] = xs
        row[1::channels] = bytes([y & 255]) * width
        row[2::channels] = xs.translate(bytes((i + y) & 255 for i in range(256)))
        if channels == 4:
            row[3::channels] = inverse
        rows.append(0)  # filter: none
        rows.extend(row)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


def write(spec, folder):
    os.makedirs(folder, exist_ok=True)
    for name, sheet in spec.get("sheets", {}).items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(png_bytes(sheet["width"], sheet["height"], sheet.get("channels", 4)))
    for name, lines in spec.get("files", {}).items():
        out = bytearray()
        for line in lines:
            text = line if isinstance(line, str) else "\t".join(str(f) for f in line)
            out += text.encode("latin-1") + b"\n"
        with open(os.path.join(folder, name), "wb") as f:
            f.write(bytes(out))
    for name, text in spec.get("raw", {}).items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text.encode("latin-1"))


def main(argv):
    if len(argv) != 4 or argv[1] != "write":
        sys.stderr.write(__doc__)
        return 2
    with open(argv[2], encoding="utf-8") as f:
        spec = json.load(f)
    write(spec, argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
