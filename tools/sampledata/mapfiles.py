# -*- coding: utf-8 -*-
"""Files in a map's folder besides its pyramid: the map information file "K_<id>.ini", the
layer file "Ebenen/E_<id>.xml" and the legend archive "L_<id>.vxmaps"."""

import os
import struct
from xml.sax.saxutils import quoteattr

import imaging


def write_map_info(path, width, height, scale_km, scale_pixels, version):
    """Reference units are level-0 pixels; the scale bar spans scale_km at the map's
    reference latitude."""
    lines = [
        "# Kartovia map information",
        "SVG\t%d\t%d" % (width, height),
        "SCALE\t%d\t%.2f" % (scale_km * 1000, scale_pixels),
        "VERSION\t%s" % version,
    ]
    with open(path, "w", encoding="latin-1", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def layer_title(map_id, code):
    return "E_%s_%s" % (map_id, code)


def write_layer_file(path, map_def):
    by_variant = {layer[0]: layer for layer in map_def["layers"]}
    radio = {title for title, r, _ in map_def["chapters"] if r}
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<layers>"]
    for title, _, variants in map_def["chapters"]:
        attrs = "title=%s" % quoteattr(title)
        if title in radio:
            attrs += ' radio="R"'
        out.append("  <chapter %s>" % attrs)
        for variant in variants:
            _, number, code, mode, colour, _ = by_variant[variant]
            out.append('    <layer id="%d" title=%s mode="%s" color="%s"/>'
                       % (number, quoteattr(layer_title(map_def["id"], code)), mode, colour))
        out.append("  </chapter>")
    out.append("</layers>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def legend_symbol(symbol, scale_pixels=100.0):
    """A 160 x 100 legend picture (a filled box, a line or a dot); a 160 x 100 bar chart for a
    graphic; a ruler as long as the scale bar's distance for a measuring card."""
    kind, rgb = symbol
    if kind == "chart":
        c = imaging.Canvas(160, 100)
        c.rect(0, 0, 160, 100, (255, 255, 255, 255))
        for i, value in enumerate((30, 45, 62, 80, 70, 52, 38, 25)):
            x = 10 + i * 18
            c.rect(x, 95 - value, x + 12, 95, rgb + (255,))
        c.rect(6, 95, 154, 97, (0, 0, 0, 255))
        c.frame((80, 80, 80, 255))
        return c.png()
    if kind == "ruler":
        length = max(20, int(round(scale_pixels)))
        c = imaging.Canvas(length + 8, 24)
        c.rect(0, 0, length + 8, 24, (255, 255, 255, 230))
        c.rect(4, 14, length + 4, 18, rgb + (255,))
        for tick in range(5):
            x = 4 + tick * length // 4
            c.rect(x, 8, min(x + 2, length + 4), 18, rgb + (255,))
        c.frame((80, 80, 80, 255))
        return c.png()
    # 160 x 100 pixels: the legend shows 100 picture pixels as 15 screen pixels.
    c = imaging.Canvas(160, 100)
    if kind == "fill":
        c.rect(10, 10, 150, 90, rgb + (255,))
        c.frame((80, 80, 80, 255), 5)
    elif kind == "line":
        c.rect(10, 42, 150, 58, rgb + (255,))
    else:
        c.disc(80, 50, 22, rgb + (255,), ring=(6, (255, 255, 255, 255)))
    return c.png()


def container_bytes(records):
    """An archive: 104-byte header (entry count at 92), a directory of entries of 28 bytes
    plus the zero-terminated name (padded to 4 bytes), then the records' bytes."""
    names = [name.encode("utf-8") for name, _ in records]
    entry_lengths = [28 + ((len(n) + 1 + 3) // 4) * 4 for n in names]
    offset = 104 + sum(entry_lengths)
    header = bytearray(104)
    struct.pack_into("<I", header, 92, len(records))
    directory = bytearray()
    data = bytearray()
    for (name, blob), raw, length in zip(records, names, entry_lengths):
        directory += struct.pack("<IHHIIIII", 0, length, 0, offset + len(data), 0, len(blob), 0, 0)
        directory += raw + bytes(length - 28 - len(raw))
        data += blob
    return bytes(header + directory + data)


def write_legend(path, map_id, rows, scale_pixels=100.0):
    lines, records = [], []
    for group, item, kind, layers, text, symbol in rows:
        if kind == "G":
            first = "%s_%02d_G" % (map_id, item)
            lines.append("%s\t%s" % (first, text))
        elif kind == "M":
            first = "%s_%02d_M" % (map_id, item)
            lines.append("%s\t%s\t%s" % (first, layers, text))
        else:
            first = "%s_001-%03d-%03d_%s" % (map_id, group, item, kind)
            lines.append("%s\t%s\t%s" % (first, layers, text))
        if symbol:
            records.append((first + ".png", legend_symbol(symbol, scale_pixels)))
    body = ("\r\n".join(lines) + "\r\n").encode("utf-8")
    records.insert(0, ("L_%s.txt" % map_id, body))
    with open(path, "wb") as f:
        f.write(container_bytes(records))


def map_folder(material, map_id):
    folder = os.path.join(material, map_id)
    os.makedirs(os.path.join(folder, "Ebenen"), exist_ok=True)
    return folder
