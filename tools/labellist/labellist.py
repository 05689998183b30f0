#!/usr/bin/env python3
"""Writes and dumps "SLST" label list files for tests and sample data.

    labellist.py write <labels.json> <out.lst> [--version 257|258|259]
    labellist.py dump <in.lst>            (JSON on standard output)

A label in the JSON list: {"text", "flags", "font", "size", "size2", "lower", "upper",
"ref", "spacing", "category", "colour": [r, g, b, a] (only with flag 0x10000),
"chars": [[lon, lat, rot], ...] (one per byte of the Latin-1 text), "path": [[lon, lat], ...]}.

Layout (little-endian, no padding): "SLST", int32 version, int32 count, then per label
version 259: u16 n, u32 flags, u16 font, f32 size, f32 size2, u16 lower, u16 upper,
f32 ref, u8 m, u8 spacing, u32 category, [4 x f32 colour if flags & 0x10000],
n x (u8 code, f32 lon, f32 lat, f32 rot), m x (f32 lon, f32 lat).
Version 258 has no size2 and no colour; version 257 also has u16 flags and no category.
"""
import json
import struct
import sys


def encode_label(label, version):
    text = label["text"].encode("latin-1")
    chars = label["chars"]
    if len(chars) != len(text):
        raise ValueError("one position per character needed: %r" % label["text"])
    path = label.get("path", [])
    flags = label.get("flags", 0)
    out = struct.pack("<H", len(text))
    out += struct.pack("<H", flags) if version == 257 else struct.pack("<I", flags)
    out += struct.pack("<Hf", label.get("font", 0), label.get("size", 1.0))
    if version == 259:
        out += struct.pack("<f", label.get("size2", 0.0))
    out += struct.pack("<HHfBB", label.get("lower", 0), label.get("upper", 20000),
                       label.get("ref", 0.0), len(path), label.get("spacing", 0))
    if version >= 258:
        out += struct.pack("<I", label.get("category", 0))
    if version == 259 and flags & 0x10000:
        out += struct.pack("<4f", *label["colour"])
    for code, (lon, lat, rot) in zip(text, chars):
        out += struct.pack("<Bfff", code, lon, lat, rot)
    for lon, lat in path:
        out += struct.pack("<ff", lon, lat)
    return out


def write(labels, version):
    data = b"SLST" + struct.pack("<ii", version, len(labels))
    for label in labels:
        data += encode_label(label, version)
    return data


def dump(data):
    tag, version, count = struct.unpack_from("<4sii", data, 0)
    pos = 12
    labels = []
    for _ in range(count):
        n, = struct.unpack_from("<H", data, pos); pos += 2
        if version == 257:
            flags, = struct.unpack_from("<H", data, pos); pos += 2
        else:
            flags, = struct.unpack_from("<I", data, pos); pos += 4
        font, size = struct.unpack_from("<Hf", data, pos); pos += 6
        size2 = 0.0
        if version == 259:
            size2, = struct.unpack_from("<f", data, pos); pos += 4
        lower, upper, ref, m, spacing = struct.unpack_from("<HHfBB", data, pos); pos += 10
        category = 0
        if version >= 258:
            category, = struct.unpack_from("<I", data, pos); pos += 4
        label = {"flags": flags, "font": font, "size": size, "size2": size2, "lower": lower,
                 "upper": upper, "ref": ref, "spacing": spacing, "category": category}
        if version == 259 and flags & 0x10000:
            label["colour"] = list(struct.unpack_from("<4f", data, pos)); pos += 16
        text = bytearray()
        chars = []
        for _ in range(n):
            code, lon, lat, rot = struct.unpack_from("<Bfff", data, pos); pos += 13
            text.append(code)
            chars.append([lon, lat, rot])
        path = []
        for _ in range(m):
            path.append(list(struct.unpack_from("<ff", data, pos))); pos += 8
        label.update(text=text.decode("latin-1"), chars=chars, path=path)
        labels.append(label)
    return {"tag": tag.decode("latin-1"), "version": version, "labels": labels}


def main(argv):
    if len(argv) >= 4 and argv[1] == "write":
        version = 259
        if "--version" in argv:
            version = int(argv[argv.index("--version") + 1])
        with open(argv[2], encoding="utf-8") as f:
            labels = json.load(f)
        with open(argv[3], "wb") as f:
            f.write(write(labels, version))
        return 0
    if len(argv) == 3 and argv[1] == "dump":
        with open(argv[2], "rb") as f:
            json.dump(dump(f.read()), sys.stdout, indent=1)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
