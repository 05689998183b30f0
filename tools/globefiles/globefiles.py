#!/usr/bin/env python3
"""Independent reader and writer of the globe's map data files, for tests and sample data.

Written from the byte layouts alone (Python standard library only):

  g3vizi   map segment: "MSEG", int32 size 112, int32 version, int32 reserved, seven doubles
           (north, south, east, west in degrees, min/max altitude, rotation in degrees),
           uint32 offset/size of the graphics, alpha and profile parts (offsets from the
           segment's first byte), int32 type codes of the three parts, int32 reserved.
           Profile part: int32 reserved, width, height, bits, then width*height int16.
           Terrain layout (relief files of the atlas's 3D view): the same 112 bytes with the
           type codes 1 (JPEG) or 3 (PNG), then an extension of four int32 (info text
           offset, 0, iso-line offset, iso-line size); the parts from byte 128, the profile
           a 16-bit grey PNG (type 3) or the raw part; the info text ("KEY<TAB>value" lines)
           last, to the end of the file.
  cache    received-file cache: index of 264-byte records (int32 offset, int32 size,
           char[256] zero-terminated name) and a data file of the files' bytes.
  package  overlay package: text index "name TAB offset TAB size CR LF" and a data file.
  scont    segment container: "sCON", byte 32, 3 reserved, int32 version 0x00010001, level,
           type, bits, block column, block row; 4**bits entries (uint32 offset from the file
           start, uint32 size; offset 0 = empty), row by row; then the segments' bytes.
  osmcache tile cache: "osmcache.idx" of 56-byte records (int32 column, row, zoom, kind
           (8 = invalid), int64 record position, int32 0, pad, int64 data offset, int32 0,
           pad, int32 size, pad) and "osmcache.dat" with each tile's bytes and 16 zero bytes.
  scene    scene document: lines ending in CR LF; optionally the upload header lines
           "HEADER<TAB>START", "COMMAND<TAB>SAVE", "OWNER<TAB>owner", "NAME<TAB>name",
           "HEADER<TAB>END" with plain Latin-1 values; then the XML declaration and one element
           per line, tab-indented: a tag line "<tag>" or "</tag>", or a value line
           "<tag>text</tag>" whose text is Latin-1 with "&lt;", "&gt;", "&amp;" (or numeric
           references) for the markup characters.
  vmap     document map record: "VMAP", int32 76, seven doubles (radians), int32 sizes of
           the JPEG, the TGA and the profile (int32 width, height, unused, then int16).

Commands (JSON on standard output, JSON input from a file):
  g3vizi-write OUT SPEC.json        SPEC: header fields and "graphics"/"alpha" file paths,
                                    "profile": {"width", "height", "bits", "samples"}, "prefix"
                                    (bytes of padding before the segment, default 0)
                                    "layout": "terrain" with "graphics" (.jpg or .png),
                                    "profile_png" (16-bit grey PNG) or "profile", "info" text
  g3vizi-write-many SPEC.json       SPEC: [{"out", "spec"}], each written as by g3vizi-write
                                    (one interpreter start for a test's whole set of files)
  g3vizi-dump FILE [OFFSET]         header (degrees as stored) and part sizes; for the terrain
                                    layout also the extension, the info text and the profile
                                    PNG's size and depth
  g3vizi-part FILE OFFSET PART OUT  copies the part ("graphics", "alpha", "profile") to OUT
  cache-write INDEX SPEC.json       SPEC: [{"name", "file"}] appended in order
  cache-dump INDEX                  records in order
  package-write INDEX SPEC.json     SPEC: [{"name", "file"}] appended in order
  package-dump INDEX                the entries in force (last line of a name wins)
  scont-write OUT SPEC.json         SPEC: {"bits", "type", "level", "xshift", "yshift",
                                    "segments": [{"xs", "ys", "file"}]}
  scont-dump FILE                   header and the non-empty entries
  osmcache-dump FOLDER               the records in file order, each with "md5" of its bytes
                                    and "trailer_ok" (16 zero bytes after them)
  scene-dump FILE                   {"header": {COMMAND, OWNER, NAME}, "elements": [[depth, tag,
                                    text or null]]}; texts are the bytes read as Latin-1
                                    (one character per byte), references resolved; exit 1 on
                                    a line that fits no form
  vmap-write OUT SPEC.json          SPEC: geo (seven numbers, radians), "jpeg", "tga" paths,
                                    "profile": {"width", "height", "samples"}
  tga-write OUT W H VALUE|GRADIENT  uncompressed 8-bit grey TGA, top-left origin
  settings-dump account|proxy FILE KEY
                                    "account.txt" or "proxy.txt": the entries as an object,
                                    the scrambled ones unscrambled with KEY ("PASS" of the
                                    account; "USER" and "PASS" of the proxy after a
                                    "SAFETYLEVEL" above 0), and "lines": the complete lines

Settings scrambler: the code is a random byte R as two hex digits, then for every byte c of
the text R ^ key[i] ^ c as two upper-case hex digits (the key repeats); an empty text stays
empty. Lines count only with exactly two tab-separated fields.
"""
import hashlib
import json
import os
import re
import struct
import sys

SEG_HEADER = struct.Struct("<4siii7d6I3ii")
assert SEG_HEADER.size == 112
SEG_FIELDS = ["ident", "size", "version", "reserved", "north", "south", "east", "west",
              "minalt", "maxalt", "rotation", "graf_fo", "graf_size", "alpha_fo",
              "alpha_size", "prof_fo", "prof_size", "graf_type", "alpha_type", "prof_type",
              "reserved2"]
CACHE_RECORD = struct.Struct("<ii256s")
SCONT_HEADER = struct.Struct("<4sB3xiiiiii")
VMAP_HEADER = struct.Struct("<4si7diii")
assert SCONT_HEADER.size == 32 and VMAP_HEADER.size == 76


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data, mode="wb"):
    with open(path, mode) as f:
        f.write(data)


def file_type_code(name):
    ext = os.path.splitext(name)[1].upper()
    if len(name) <= 4:
        return 0
    return {".JPG": 2, ".TIF": 3, ".PNG": 4, ".TGA": 5, ".RAW": 6, ".GIF": 7}.get(ext, 0)


def profile_bytes(profile):
    w, h = profile["width"], profile["height"]
    samples = profile["samples"]
    return struct.pack("<iiii", 0, w, h, profile.get("bits", 16)) + \
        struct.pack("<%dh" % len(samples), *samples)


def g3vizi_write(out, spec):
    if spec.get("layout") == "terrain":
        return g3vizi_write_terrain(out, spec)
    graphics = read(spec["graphics"]) if spec.get("graphics") else b""
    alpha = read(spec["alpha"]) if spec.get("alpha") else b""
    profile = profile_bytes(spec["profile"]) if spec.get("profile") else b""
    pos = 112
    parts = []
    for data, key in ((graphics, "graphics"), (alpha, "alpha"), (profile, "profile")):
        parts.append((pos if data else 0, len(data)))
        pos += len(data)
    header = SEG_HEADER.pack(
        b"MSEG", spec.get("size", 112), spec.get("version", 1), 0,
        *[float(spec.get(k, 0.0)) for k in ("north", "south", "east", "west", "minalt",
                                             "maxalt", "rotation")],
        parts[0][0], parts[0][1], parts[1][0], parts[1][1], parts[2][0], parts[2][1],
        file_type_code(spec.get("graphics", "")) if graphics else 1,
        file_type_code(spec.get("alpha", "")) if alpha else 1,
        1, 0)
    write(out, b"\0" * spec.get("prefix", 0) + header + graphics + alpha + profile)


TERRAIN_EXTENSION = struct.Struct("<iiii")
TERRAIN_FIRST_PART = 128
TERRAIN_JPEG, TERRAIN_PNG, TERRAIN_RAW = 1, 3, 10


def terrain_type(path):
    return TERRAIN_PNG if path.lower().endswith(".png") else TERRAIN_JPEG


def g3vizi_write_terrain(out, spec):
    graphics = read(spec["graphics"]) if spec.get("graphics") else b""
    if spec.get("profile_png"):
        profile, prof_type = read(spec["profile_png"]), TERRAIN_PNG
    elif spec.get("profile"):
        profile, prof_type = profile_bytes(spec["profile"]), TERRAIN_RAW
    else:
        profile, prof_type = b"", TERRAIN_RAW
    info = spec.get("info", "").encode("utf-8")
    pos = TERRAIN_FIRST_PART
    parts = []
    for data in (graphics, b"", profile):
        parts.append((pos if data else 0, len(data)))
        pos += len(data)
    info_offset = pos if info else 0
    header = SEG_HEADER.pack(
        b"MSEG", spec.get("size", 112), spec.get("version", 2), 0,
        *[float(spec.get(k, 0.0)) for k in ("north", "south", "east", "west", "minalt",
                                             "maxalt", "rotation")],
        parts[0][0], parts[0][1], parts[1][0], parts[1][1], parts[2][0], parts[2][1],
        terrain_type(spec.get("graphics", "")), TERRAIN_RAW, prof_type, 0)
    extension = TERRAIN_EXTENSION.pack(info_offset, 0, 0, 0)
    write(out, header + extension + graphics + profile + info)


def png_info(data, start):
    """Width, height, bit depth and colour type of the PNG at start."""
    if data[start:start + 8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("profile part is not a PNG")
    w, h, depth, colour = struct.unpack_from(">IIBB", data, start + 16)
    return {"width": w, "height": h, "depth": depth, "colour_type": colour}


def g3vizi_header(data, offset=0):
    if len(data) < offset + 112:
        raise ValueError("segment header cut short")
    values = SEG_HEADER.unpack_from(data, offset)
    header = dict(zip(SEG_FIELDS, values))
    header["ident"] = header["ident"].decode("latin-1")
    return header


def g3vizi_dump(path, offset=0):
    data = read(path)
    h = g3vizi_header(data, offset)
    firsts = [h[k] for k in ("graf_fo", "alpha_fo", "prof_fo") if h[k]]
    if firsts and min(firsts) >= TERRAIN_FIRST_PART and (
            h["graf_type"] in (TERRAIN_JPEG, TERRAIN_PNG) or h["prof_type"] == TERRAIN_PNG):
        h["layout"] = "terrain"
        info, _, iso, iso_size = TERRAIN_EXTENSION.unpack_from(data, offset + 112)
        h.update({"info_offset": info, "iso_offset": iso, "iso_size": iso_size})
        if info:
            h["info"] = data[offset + info:].decode("utf-8", "replace")
        if h["prof_size"] and h["prof_type"] == TERRAIN_PNG:
            h["profile"] = png_info(data, offset + h["prof_fo"])
            return h
    if h["prof_size"]:
        _, w, hh, bits = struct.unpack_from("<iiii", data, offset + h["prof_fo"])
        n = w * hh
        h["profile"] = {"width": w, "height": hh, "bits": bits,
                        "samples": list(struct.unpack_from("<%dh" % n, data,
                                                           offset + h["prof_fo"] + 16))}
    return h


def g3vizi_part(path, offset, part, out):
    data = read(path)
    h = g3vizi_header(data, offset)
    key = {"graphics": "graf", "alpha": "alpha", "profile": "prof"}[part]
    start = offset + h[key + "_fo"]
    size = h[key + "_size"]
    if start + size > len(data):
        raise ValueError("part outside the file")
    write(out, data[start:start + size])


def cache_write(index, spec):
    data_path = os.path.splitext(index)[0] + ".dat"
    offset = os.path.getsize(data_path) if os.path.exists(data_path) else 0
    for item in spec:
        body = read(item["file"])
        name = item["name"].encode("latin-1")
        write(index, CACHE_RECORD.pack(offset, len(body), name), "ab")
        write(data_path, body, "ab")
        offset += len(body)


def cache_dump(index):
    data = read(index) if os.path.exists(index) else b""
    out = []
    for i in range(len(data) // 264):
        off, size, name = CACHE_RECORD.unpack_from(data, 264 * i)
        out.append({"offset": off, "size": size,
                    "name": name.split(b"\0", 1)[0].decode("latin-1")})
    return out


def package_write(index, spec):
    data_path = os.path.splitext(index)[0] + ".dat"
    offset = os.path.getsize(data_path) if os.path.exists(data_path) else 0
    for item in spec:
        body = read(item["file"])
        write(index, ("%s\t%d\t%d\r\n" % (item["name"], offset, len(body))).encode("latin-1"),
              "ab")
        write(data_path, body, "ab")
        offset += len(body)


def package_dump(index):
    text = read(index).decode("latin-1")
    entries = {}
    order = []
    pos = 0
    while True:
        ends = [i for i in (text.find("\r", pos), text.find("\n", pos)) if i >= 0]
        if not ends:
            break  # a last line without its line end does not count
        end = min(ends)
        fields = text[pos:end].split("\t")
        pos = end + 1
        if len(fields) < 3:
            continue
        if fields[0] not in entries:
            order.append(fields[0])
        entries[fields[0]] = {"name": fields[0], "offset": int(fields[1]),
                              "size": int(fields[2])}
    return [entries[n] for n in order]


def scont_write(out, spec):
    bits = spec["bits"]
    n = 1 << (2 * bits)
    index = [(0, 0)] * n
    body = b""
    base = 32 + 8 * n
    mask = (1 << bits) - 1
    for seg in spec.get("segments", []):
        data = read(seg["file"])
        entry = (seg["xs"] & mask) | ((seg["ys"] & mask) << bits)
        index[entry] = (base + len(body), len(data))
        body += data
    header = SCONT_HEADER.pack(b"sCON", 32, 0x00010001, spec["level"], spec["type"], bits,
                               spec["xshift"], spec["yshift"])
    write(out, header + b"".join(struct.pack("<II", o, s) for o, s in index) + body)


def osmcache_dump(folder):
    index = read(os.path.join(folder, "osmcache.idx"))
    dat_path = os.path.join(folder, "osmcache.dat")
    dat = read(dat_path) if os.path.exists(dat_path) else b""
    out = []
    for pos in range(0, len(index) - len(index) % 56, 56):
        col, row, zoom, kind, position, _, offset, _, size = struct.unpack_from(
            "<iiiiqi4xqi4xi", index, pos)
        entry = {"column": col, "row": row, "zoom": zoom, "kind": kind, "position": position,
                 "at": pos, "offset": offset, "size": size}
        if size > 0:
            body = dat[offset:offset + size]
            entry["md5"] = hashlib.md5(body).hexdigest() if len(body) == size else None
            entry["trailer_ok"] = dat[offset + size:offset + size + 16] == bytes(16)
        out.append(entry)
    return out


def scont_dump(path):
    data = read(path)
    ident, mark, version, level, seg_type, bits, xshift, yshift = \
        SCONT_HEADER.unpack_from(data, 0)
    out = {"ident": ident.decode("latin-1"), "mark": mark, "version": version,
           "level": level, "type": seg_type, "bits": bits, "xshift": xshift,
           "yshift": yshift, "length": len(data), "entries": []}
    side = 1 << bits
    for y in range(side):
        for x in range(side):
            entry = x | (y << bits)
            off, size = struct.unpack_from("<II", data, 32 + 8 * entry)
            if off:
                out["entries"].append({"x": x, "y": y, "entry": entry, "offset": off,
                                       "size": size})
    return out


def vmap_write(out, spec):
    jpeg = read(spec["jpeg"]) if spec.get("jpeg") else b""
    tga = read(spec["tga"]) if spec.get("tga") else b""
    profile = b""
    if spec.get("profile"):
        p = spec["profile"]
        profile = struct.pack("<iii", p["width"], p["height"], 0) + \
            struct.pack("<%dh" % len(p["samples"]), *p["samples"])
    header = VMAP_HEADER.pack(spec.get("tag", "VMAP").encode("latin-1"),
                              spec.get("header_size", 76), *[float(v) for v in spec["geo"]],
                              len(jpeg), len(tga), len(profile))
    write(out, header + jpeg + tga + profile)


def tga_write(out, width, height, value):
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 3, 0, 0, 0, 0, 0, width, height, 8, 0x20)
    if value == "GRADIENT":
        pixels = bytes((x * 255 // max(1, width - 1)) for _ in range(height)
                       for x in range(width))
    else:
        pixels = bytes([int(value)]) * (width * height)
    write(out, header + pixels)


def unscramble(code, key):
    if len(code) < 2:
        return ""
    r = int(code[0:2], 16)
    out = bytearray()
    for i in range(2, len(code) - 1, 2):
        out.append(r ^ int(code[i:i + 2], 16) ^ ord(key[((i - 2) // 2) % len(key)]))
    return out.split(b"\0", 1)[0].decode("utf-8", "replace")


def settings_dump(kind, path, key):
    lines = read(path).decode("latin-1").replace("\r\n", "\n").split("\n")
    complete = lines[:-1]  # a last line without its line end does not count
    entries, level = {}, 0
    for line in complete:
        fields = line.split("\t")
        if len(fields) != 2:
            continue
        name, value = fields
        if name == "SAFETYLEVEL":
            level = int(value or 0)
        if kind == "account" and name == "PASS":
            value = unscramble(value, key)
        elif kind == "proxy" and name in ("USER", "PASS") and level > 0:
            value = unscramble(value, key)
        entries[name] = value
    entries["lines"] = complete
    return entries


SCENE_TAG = re.compile(rb"^(\t*)<(/?[A-Za-z0-9_-]+)>$")
SCENE_VALUE = re.compile(rb"^(\t*)<([A-Za-z0-9_-]+)>([^<>]*)</\2>$")
SCENE_REFERENCE = re.compile(r"&(lt|gt|amp|#[0-9]+|#x[0-9A-Fa-f]+);")


def scene_text(raw):
    text = raw.decode("latin-1")
    for i, ch in enumerate(text):
        if ch == "&" and not SCENE_REFERENCE.match(text, i):
            raise ValueError("bare ampersand in %r" % raw)

    def resolve(m):
        ref = m.group(1)
        if ref[0] != "#":
            return {"lt": "<", "gt": ">", "amp": "&"}[ref]
        return chr(int(ref[2:], 16) if ref[1] == "x" else int(ref[1:]))
    return SCENE_REFERENCE.sub(resolve, text)


def scene_dump(path):
    data = read(path)
    if not data.endswith(b"\r\n"):
        raise ValueError("no CR LF at the end")
    lines = data[:-2].split(b"\r\n")
    header = {}
    if lines[0] == b"HEADER\tSTART":
        for line in lines[:5]:
            key, tab, value = line.partition(b"\t")
            if not tab:
                raise ValueError("header line without a tab: %r" % line)
            if key != b"HEADER":
                header[key.decode("latin-1")] = value.decode("latin-1")
        if lines[4] != b"HEADER\tEND":
            raise ValueError("header does not end in its fifth line")
        lines = lines[5:]
    if lines[0] != b'<?xml version="1.0" encoding="UTF-8"?>':
        raise ValueError("no declaration: %r" % lines[0])
    elements, open_tags = [], []
    for line in lines[1:]:
        m = SCENE_VALUE.match(line)
        if m:
            elements.append([len(m.group(1)), m.group(2).decode("ascii"),
                             scene_text(m.group(3))])
            continue
        m = SCENE_TAG.match(line)
        if not m:
            raise ValueError("line fits no form: %r" % line)
        tag = m.group(2).decode("ascii")
        if tag.startswith("/"):
            if not open_tags or open_tags.pop() != tag[1:]:
                raise ValueError("unbalanced %s" % tag)
        else:
            open_tags.append(tag)
        elements.append([len(m.group(1)), tag, None])
    if open_tags:
        raise ValueError("unclosed %s" % open_tags)
    return {"header": header, "elements": elements}


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    cmd, args = argv[1], argv[2:]
    spec = lambda i: json.loads(read(args[i]).decode("utf-8"))
    if cmd == "g3vizi-write":
        g3vizi_write(args[0], spec(1))
    elif cmd == "g3vizi-write-many":
        for entry in spec(0):
            g3vizi_write(entry["out"], entry["spec"])
    elif cmd == "g3vizi-dump":
        print(json.dumps(g3vizi_dump(args[0], int(args[1]) if len(args) > 1 else 0)))
    elif cmd == "g3vizi-part":
        g3vizi_part(args[0], int(args[1]), args[2], args[3])
    elif cmd == "cache-write":
        cache_write(args[0], spec(1))
    elif cmd == "cache-dump":
        print(json.dumps(cache_dump(args[0])))
    elif cmd == "package-write":
        package_write(args[0], spec(1))
    elif cmd == "package-dump":
        print(json.dumps(package_dump(args[0])))
    elif cmd == "scont-write":
        scont_write(args[0], spec(1))
    elif cmd == "scont-dump":
        print(json.dumps(scont_dump(args[0])))
    elif cmd == "osmcache-dump":
        print(json.dumps(osmcache_dump(args[0])))
    elif cmd == "scene-dump":
        try:
            print(json.dumps(scene_dump(args[0])))
        except ValueError as e:
            print("scene-dump: %s" % e, file=sys.stderr)
            return 1
    elif cmd == "vmap-write":
        vmap_write(args[0], spec(1))
    elif cmd == "settings-dump":
        print(json.dumps(settings_dump(args[0], args[1], args[2])))
    elif cmd == "tga-write":
        tga_write(args[0], int(args[1]), int(args[2]), args[3])
    else:
        print("unknown command: " + cmd, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
