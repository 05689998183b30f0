#!/usr/bin/env python3
"""Checks the generated globe data folder, each file with the real tool or a reader of its own
written from the byte layout (nothing here imports the generator or the label list tool):

- base pictures: `identify` and `djpeg` decode them; JFIF, baseline, three components, a size
  that the 10 x 5 cut divides exactly; north up and longitude −180 at the left edge (sea in
  the mid-Pacific, land in the Sahara, ice at the bottom row); the satellite look is darker;
- every PNG passes `pngcheck`; the print logo is 24-bit RGB (it is copied byte for byte into
  an RGB picture), the halo has alpha;
- font rect files: 4096 bytes, glyph rectangles inside their tableau, letters clear of the
  town class symbols, which are drawn where the town engine cuts them out;
- label lists: an SLST reader of version 259 reads every label to the last byte; both
  languages name the same places; fonts, categories and positions are in range;
- catalogues and the attribution file pass `xmllint --noout`; every map has the nine
  elements, a unique place and an overlay file name of atlas, page, figure and letter;
- the in-GL interface: both resource sets read by a reader of our own, CR LF lines, every
  name used defined once, picture rectangles inside their sheets, 2x sheets twice the size;
- symbol set files, sign sheets and sign names in the documented formats, each symbol's
  rectangle inside its sheet and drawn; the text table has a German and an English text per
  number and names every label category used;
- the program folder holds the same bytes as the data folder.

    check_globedata.py <data folder> [<program folder>]"""

import hashlib
import os
import re
import struct
import subprocess
import sys

# The shared checks live beside this script, which gets no byte-code cache in the source tree.
sys.dont_write_bytecode = True
from checks import errors, fail, pngcheck, xmllint  # noqa: E402

IDENTIFY = "/usr/bin/identify" if os.path.exists("/usr/bin/identify") else "identify"
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def read(path):
    with open(path, "rb") as f:
        return f.read()


# ---- pictures ---------------------------------------------------------------------------------

def jpeg_markers(data):
    """(marker, segment) pairs up to the start of scan."""
    if data[:2] != b"\xff\xd8":
        raise ValueError("no SOI")
    pos, out = 2, []
    while pos + 4 <= len(data):
        if data[pos] != 0xFF:
            raise ValueError("marker expected at %d" % pos)
        marker = data[pos + 1]
        length, = struct.unpack_from(">H", data, pos + 2)
        out.append((marker, data[pos + 4:pos + 2 + length]))
        if marker == 0xDA:
            break
        pos += 2 + length
    return out


def decode_ppm(path):
    """djpeg's decoding as (width, height, pixels)."""
    r = subprocess.run(["djpeg", "-pnm", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise ValueError("djpeg: " + r.stderr.decode(errors="replace"))
    data = r.stdout
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    if not m:
        raise ValueError("djpeg gave no binary PPM")
    w, h = int(m.group(1)), int(m.group(2))
    return w, h, data[m.end():]


def pixel(picture, lon, lat):
    w, h, px = picture
    x = min(w - 1, int((lon + 180.0) / 360.0 * w))
    y = min(h - 1, int((90.0 - lat) / 180.0 * h))
    i = 3 * (y * w + x)
    return px[i], px[i + 1], px[i + 2]


def check_base_picture(path):
    name = os.path.basename(path)
    data = read(path)
    try:
        markers = jpeg_markers(data)
    except ValueError as e:
        fail("%s: %s" % (name, e))
        return None
    app0 = [seg for m, seg in markers if m == 0xE0]
    if not app0 or not app0[0].startswith(b"JFIF\0"):
        fail("%s: no JFIF APP0 segment" % name)
    frames = [(m, seg) for m, seg in markers if 0xC0 <= m <= 0xCF and m not in (0xC4, 0xC8, 0xCC)]
    if len(frames) != 1 or frames[0][0] != 0xC0:
        fail("%s: not a baseline JPEG (frame markers %s)" % (name, [hex(m) for m, _ in frames]))
    else:
        precision, h, w, components = struct.unpack_from(">BHHB", frames[0][1])
        if precision != 8 or components != 3:
            fail("%s: %d-bit with %d components" % (name, precision, components))
    r = subprocess.run([IDENTIFY, "-format", "%w %h %[colorspace]", path], stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE)
    if r.returncode != 0:
        fail("identify %s: %s" % (name, r.stderr.decode(errors="replace")))
        return None
    w, h, space = r.stdout.decode().split()
    w, h = int(w), int(h)
    if w % 10 or h % 5 or w != 2 * h or space != "sRGB":
        fail("%s: %d x %d %s does not cut into 10 x 5 square tiles" % (name, w, h, space))
    try:
        picture = decode_ppm(path)
    except ValueError as e:
        fail("%s: %s" % (name, e))
        return None
    if picture[:2] != (w, h):
        fail("%s: djpeg and identify disagree on the size" % name)
        return None

    def is_sea(rgb):
        return rgb[2] > rgb[0] + 20 and rgb[2] > rgb[1]

    for lon, lat, sea, what in ((-150, 0, True, "mid-Pacific"), (-30, -20, True, "South Atlantic"),
                                (80, -30, True, "Indian Ocean"), (10, 23, False, "Sahara"),
                                (100, 55, False, "Siberia"), (-55, -10, False, "Brazil"),
                                (135, -25, False, "Australia")):
        if is_sea(pixel(picture, lon, lat)) != sea:
            fail("%s: %s at %g, %g is %s" % (name, what, lon, lat, "land" if sea else "sea"))
    ice = pixel(picture, 0, -89.9)
    if min(ice) < 200:
        fail("%s: the south pole row is not ice: %s" % (name, ice))
    return picture


def mean_brightness(picture):
    w, h, px = picture
    step = 3 * 997
    sample = px[::step]
    return sum(sample) / float(len(sample))


def png_header(path):
    data = read(path)[:33]
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    return struct.unpack(">IIBB", data[16:26])


def rgba(path):
    """Raw RGBA bytes of a picture through ImageMagick, with its size."""
    w, h = png_header(path)[:2]
    data = subprocess.run([CONVERT, path, "-depth", "8", "rgba:-"], check=True,
                          stdout=subprocess.PIPE).stdout
    return w, h, data


OPAQUE = bytes(1 if v > 128 else 0 for v in range(256))


def opaque_pixels(picture, rect):
    w, h, data = picture
    x0, y0, x1, y1 = max(0, rect[0]), max(0, rect[1]), min(w, rect[2]), min(h, rect[3])
    if x1 <= x0:
        return 0
    return sum(data[4 * (y * w + x0) + 3:4 * (y * w + x1):4].translate(OPAQUE).count(1)
               for y in range(y0, y1))


# ---- fonts ------------------------------------------------------------------------------------

TOWN_1X = {163: (180, 249, 196, 261), 164: (209, 249, 223, 261), 165: (237, 249, 252, 263),
           166: (266, 249, 279, 263), 167: (294, 249, 307, 263), 168: (323, 249, 334, 263),
           169: (0, 0, 10, 10)}
TOWN_2X = {163: (392, 426, 426, 522), 164: (432, 426, 467, 522), 165: (481, 426, 510, 524),
           166: (526, 426, 553, 524), 167: (571, 426, 595, 524), 168: (615, 426, 636, 524),
           169: (0, 0, 10, 10)}
TOWN_SMALL = {163: (10, 230, 29, 247), 164: (33, 230, 50, 247), 165: (53, 230, 67, 247),
              166: (76, 230, 92, 247), 167: (97, 230, 114, 247), 168: (117, 230, 132, 247),
              169: (133, 228, 156, 250)}

# (picture(s), rect file, layout, town glyphs)
FONTS = [
    (["Resource1x/Fonts-neu/verdana_24.png"], "Resource1x/Fonts-neu/verdana_24.rects", "float", TOWN_1X),
    (["Resource2x/Fonts-neu/verdana_48.png"], "Resource2x/Fonts-neu/verdana_48.rects", "float", TOWN_2X),
    (["Resource1x/Fonts/Verdana14.png"], "Resource1x/Fonts/R_Verdana14.bin", "int", TOWN_SMALL),
    (["Resource1x/Fonts/Gradnetz.png"], "Resource1x/Fonts/R_Gradnetz.bin", "int", None),
    (["Resource2x/Fonts/verdana_32.png"], "Resource2x/Fonts/verdana_32.bin", "int", None),
    (["Resource1x/Fonts-Layout/font_phys_03.png", "Resource1x/Fonts-Layout/normal_weiss_schatten.png"],
     "Resource1x/Fonts-Layout/Rect-Arial.bin", "int", None),
    (["Resource1x/Fonts-Layout/font_meeresboden_phys.png", "Resource1x/Fonts-Layout/font_meeresboden_sat.png",
      "Resource1x/Fonts-Layout/Arial-italic.png", "Resource1x/Fonts-Layout/kursiv_weiss_schatten.png"],
     "Resource1x/Fonts-Layout/Rect-Arial-0-italic.bin", "int", None),
    (["Resource1x/Fonts-Layout/font_rivers.png", "Resource1x/Fonts-Layout/font_gewaesser_sat.png"],
     "Resource1x/Fonts-Layout/Rect-Font-Rivers.bin", "int", None),
    (["Resource1x/Fonts/verdana12.png"], "Resource1x/Fonts/R_verdana12.bin", "int", None),
    (["Resource1x/Fonts/verdana13.png"], "Resource1x/Fonts/R_verdana13.bin", "int", None),
    (["Resource2x/Fonts/verdana12.png"], "Resource2x/Fonts/R_verdana12.bin", "int", None),
    (["Resource2x/Fonts/verdana13.png"], "Resource2x/Fonts/R_verdana13.bin", "int", None),
]


def read_rects(path, layout, w, h):
    """Pixel rectangles (x0, y0, x1, y1) per code, from either rect layout; the newer one holds
    x0/W, y0/H, x1/W, y1/H and the globe derives the pixels by multiplying back."""
    data = read(path)
    if len(data) != 4096:
        raise ValueError("%d bytes, not 4096" % len(data))
    if layout == "int":
        return [struct.unpack_from("<4i", data, 16 * c) for c in range(256)]
    out = []
    for c in range(256):
        t0, t1, t2, t3 = struct.unpack_from("<4f", data, 16 * c)
        if not all(0.0 <= t <= 1.0 for t in (t0, t1, t2, t3)):
            raise ValueError("code %d: texture rectangle outside 0..1" % c)
        out.append((int(w * t0), int(h * t1), int(w * t2), int(h * t3)))
    return out


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def check_fonts(data_dir):
    sizes = {}
    for pictures, rect_file, layout, town in FONTS:
        headers = []
        for p in pictures:
            path = os.path.join(data_dir, p)
            pngcheck(path)
            headers.append(png_header(path))
        if len(set(hd[:2] for hd in headers)) != 1:
            fail("%s: pictures sharing one rect file differ in size" % rect_file)
        w, h, depth, colour = headers[0]
        if colour != 6 or depth != 8:
            fail("%s: not 8-bit RGBA" % pictures[0])
        try:
            rects = read_rects(os.path.join(data_dir, rect_file), layout, w, h)
        except (OSError, ValueError) as e:
            fail("%s: %s" % (rect_file, e))
            continue
        sizes[rect_file] = (w, h)
        letters = [c for c in range(32, 256) if c not in (127,) and not 128 <= c < 160
                   and not (town and c in town)]
        for c in letters:
            x0, y0, x1, y1 = rects[c]
            if not (0 <= x0 < x1 <= w and 0 <= y0 < y1 <= h):
                fail("%s: code %d has rectangle %s outside %d x %d" % (rect_file, c, rects[c], w, h))
        if rects[32][3] - rects[32][1] < rects[ord("A")][3] - rects[ord("A")][1]:
            fail("%s: the blank is lower than a letter" % rect_file)
        if town:
            for code, box in town.items():
                if box[2] > w or box[3] > h:
                    fail("%s: town glyph %d at %s outside the tableau" % (rect_file, code, box))
                for c in letters:
                    if overlaps(rects[c], box):
                        fail("%s: letter %d overlaps town glyph %d" % (rect_file, c, code))
            picture = rgba(os.path.join(data_dir, pictures[0]))
            for code, box in town.items():
                if opaque_pixels(picture, box) == 0:
                    fail("%s: town glyph %d is not drawn" % (pictures[0], code))
    # The label fonts' map dot and wave lie where the label manager cuts them out.
    arial = os.path.join(data_dir, "Resource1x/Fonts-Layout/Rect-Arial.bin")
    rivers = os.path.join(data_dir, "Resource1x/Fonts-Layout/Rect-Font-Rivers.bin")
    if os.path.exists(arial) and read_rects(arial, "int", 512, 512)[158] != (390, 460, 430, 500):
        fail("Rect-Arial.bin: the map dot is not at 390,460..430,500")
    if os.path.exists(rivers) and read_rects(rivers, "int", 512, 512)[159] != (417, 450, 457, 500):
        fail("Rect-Font-Rivers.bin: the wave is not at 417,450..457,500")
    return sizes


# ---- label lists ------------------------------------------------------------------------------

class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise ValueError("truncated at %d" % self.pos)
        values = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return values


def read_slst(path):
    """Version-259 labels: dicts of text (Latin-1), flags, font, size, bounds, category, chars,
    path."""
    r = Reader(read(path))
    tag, version, count = r.take("<4sii")
    if tag != b"SLST" or version != 259:
        raise ValueError("tag %r version %d" % (tag, version))
    labels = []
    for _ in range(count):
        n, flags, font, size, size2, lower, upper, ref, m, spacing, category = r.take("<HIHffHHfBBI")
        colour = r.take("<4f") if flags & 0x10000 else None
        chars = [r.take("<Bfff") for _ in range(n)]
        path = [r.take("<ff") for _ in range(m)]
        labels.append({"text": bytes(c[0] for c in chars).decode("latin-1"), "flags": flags, "font": font,
                       "size": size, "lower": lower, "upper": upper, "spacing": spacing,
                       "category": category, "colour": colour, "chars": chars, "path": path})
    if r.pos != len(r.data):
        raise ValueError("%d bytes after the last label" % (len(r.data) - r.pos))
    return labels


LABEL_FONTS = {0, 5, 1, 7, 12, 13, 2, 8}


def check_labels(data_dir):
    lists = {}
    for name in ("Layout_german.lst", "Layout.lst"):
        try:
            lists[name] = read_slst(os.path.join(data_dir, "Resource1x/Layout", name))
        except (OSError, ValueError, struct.error) as e:
            fail("%s: %s" % (name, e))
    if len(lists) != 2:
        return set()
    german, english = lists["Layout_german.lst"], lists["Layout.lst"]
    if len(german) != len(english) or len(german) < 100:
        fail("label lists: %d German and %d English labels" % (len(german), len(english)))
    categories = set()
    for g, e in zip(german, english):
        for key in ("font", "category", "lower"):  # the upper bound ends where a name fits
            if g[key] != e[key]:
                fail("label %r / %r: %s differs between the languages" % (g["text"], e["text"], key))
    for label in german + english:
        t = label["text"]
        categories.add(label["category"])
        if label["font"] not in LABEL_FONTS:
            fail("label %r: font %d has no tableau" % (t, label["font"]))
        if not 0 < label["size"] < 1 or not label["lower"] < label["upper"]:
            fail("label %r: size %g, bounds %d..%d" % (t, label["size"], label["lower"], label["upper"]))
        if not 1 <= label["category"] <= 22:
            fail("label %r: category %d" % (t, label["category"]))
        for _, lon, lat, rot in label["chars"]:
            if not (-180 <= lon <= 180 and -90 <= lat <= 90):
                fail("label %r: character at %g, %g" % (t, lon, lat))
                break
        # The globe lays a name out in the direction of its first character's turn and turns
        # each glyph by its own: a name it lays out turns as a whole (a river's, along the
        # river); a path places and turns the characters itself.
        turns = {rot for _, _, _, rot in label["chars"]}
        if len(turns) > 1 or max(abs(r) for r in turns) > 180 or \
                (turns != {0} and not label["flags"] & 0x800):
            fail("label %r: characters turned %s" % (t, sorted(turns)))
        if label["flags"] & 0x400:
            if len(label["path"]) < 2 or label["flags"] & 0x800:
                fail("path label %r: %d points, flags %#x" % (t, len(label["path"]), label["flags"]))
        elif not label["flags"] & 0x800:
            fail("label %r: neither path text nor laid out by the globe" % t)
    # A capital starts with the map dot on the town: Berlin, in German.
    berlin = [l for l in german if l["text"] == "\x9eBerlin"]
    if len(berlin) != 1:
        fail("Layout_german.lst: no capital label Berlin with its map dot")
    elif abs(berlin[0]["chars"][0][1] - 13.405) > 1e-3 or abs(berlin[0]["chars"][0][2] - 52.52) > 1e-3:
        fail("Layout_german.lst: Berlin's dot is not on Berlin")
    if not any(l["text"] == "\x9eMunich" for l in english):
        fail("Layout.lst: no English town name Munich")
    return categories


# ---- catalogues ---------------------------------------------------------------------------------

REQUIRED = ["titel", "untertitel", "seite", "link", "kmz-datei", "abbildung", "hauptthema", "layer",
            "regionalteil"]


def check_catalogue(path, at_least):
    root = xmllint(path)
    if root is None:
        return
    if root.tag != "tpx":
        fail("%s: root %s, not tpx" % (path, root.tag))
    maps = root.findall(".//karte")
    if len(maps) < at_least:
        fail("%s: %d maps" % (path, len(maps)))
    if any(ord(c) > 127 for c in read(path).decode("ascii", errors="replace")):
        fail("%s: non-ASCII bytes; letters are written as character references" % path)
    places = set()
    for karte in maps:
        values = {}
        for name in REQUIRED:
            e = karte.find(".//" + name)
            if e is None:
                fail("%s: a map without %s" % (path, name))
                break
            values[name] = (e.text or "").strip()
        else:
            page, figure, letter, part = (int(values[k]) for k in ("seite", "abbildung", "layer", "regionalteil"))
            key = (part, page, figure, letter)
            if key in places:
                fail("%s: two maps at %s" % (path, key))
            places.add(key)
            kmz = values["kmz-datei"]
            if kmz:
                m = re.fullmatch(r"(\d+)_(\d{3,})_(\d+)([a-d]?)\.kmz", kmz)
                if not m or int(m.group(2)) != page or int(m.group(3)) != figure \
                        or (" abcd".index(m.group(4) or " ") != letter):
                    fail("%s: overlay file %s does not name page %d, figure %d, letter %d"
                         % (path, kmz, page, figure, letter))
            else:
                isbn = karte.find(".//isbn")
                if isbn is None or len((isbn.text or "").split("-")) != 5:
                    fail("%s: empty kmz-datei without an ISBN of five parts" % path)
            if not values["titel"]:
                fail("%s: a map without title" % path)


def check_attribution(path):
    root = xmllint(path)
    if root is None:
        return
    areas = {a.get("name") for a in root.iter("area")}
    schemes = [s for s in root.iter("scheme") if s.get("name") == "normal"]
    if not schemes or not list(schemes[0].iter("copyright")):
        fail("heremaps.xml: no scheme \"normal\" with entries")
    for c in root.iter("copyright"):
        if c.get("area") not in areas or not (c.text or "").strip():
            fail("heremaps.xml: entry %r names no area" % c.text)


# ---- symbols and texts ----------------------------------------------------------------------------

SIGN_GRID = [(x, y, x + 75, y + 90) for y in range(0, 810, 90) for x in range(0, 975, 75)]
SIGN_EXTRA = [((0, 810, 75, 900), 1), ((330, 810, 420, 900), 1), ((769, 847, 806, 986), 1),
              ((903, 930, 977, 983), 1), ((0, 0, 69, 92), 2), ((619, 34, 707, 92), 2)]


def check_symbols(data_dir):
    folder = os.path.join(data_dir, "daten/symbols")
    sheets = {}
    for n in (1, 2):
        path = os.path.join(folder, "signs%d.png" % n)
        pngcheck(path)
        sheets[n] = rgba(path)
    if sheets[1][0] < 980 or sheets[1][1] < 990 or sheets[2][0] < 707 or sheets[2][1] < 92:
        fail("sign sheets too small for the signs cut from them")
    for rect in SIGN_GRID:
        if opaque_pixels(sheets[1], rect) < 500:
            fail("signs1.png: no sign at %s" % (rect,))
    for rect, sheet in SIGN_EXTRA:
        if opaque_pixels(sheets[sheet], rect) < 300:
            fail("signs%d.png: no sign at %s" % (sheet, rect))
    names = read(os.path.join(folder, "signs.txt"))
    if b"\r" in names or not names.endswith(b"\n"):
        fail("signs.txt: carriage returns or an unended last line")
    lines = names.decode("utf-8").split("\n")[:-1]
    if len(lines) != 143 or not all(lines):
        fail("signs.txt: %d lines, %d empty" % (len(lines), sum(1 for l in lines if not l)))

    ids = {}
    for set_file, symbol_type, first in (("iconlist.tabsv", 1, 2000), ("wneu.tabsv", 0, 3000)):
        path = os.path.join(folder, set_file)
        data = read(path)
        if not data.endswith(b"\n"):
            fail("%s: last line unended" % set_file)
        state = {"id": 2000, "type": 3}
        textures = {}
        count = 0
        for line in data.decode("utf-8").split("\n"):
            f = line.split("\t")
            if f[0] == "TEXTURE" and len(f) >= 3:
                sheet = os.path.join(folder, f[2])
                pngcheck(sheet)
                textures[int(f[1])] = png_header(sheet)[:2]
            elif f[0] == "STARTID":
                state["id"] = int(f[1])
            elif f[0] == "SYMBOLTYPE":
                state["type"] = int(f[1])
            elif f[0] == "ICONSCALE":
                if not 0 < float(f[1]) <= 4:
                    fail("%s: icon scale %s" % (set_file, f[1]))
            elif f[0] == "SYMBOL":
                if len(f) != 6 or int(f[1]) not in textures:
                    fail("%s: bad SYMBOL line %r" % (set_file, line))
                    continue
                x0, y0, x1, y1 = (int(v) for v in f[3].split(","))
                w, h = textures[int(f[1])]
                if not (0 <= x0 < x1 <= w and 0 <= y0 < y1 <= h):
                    fail("%s: %s outside its %d x %d sheet" % (set_file, f[3], w, h))
                if not f[4] or not f[5]:
                    fail("%s: symbol %d without German or English name" % (set_file, state["id"]))
                if state["id"] in ids:
                    fail("%s: id %d already used by %s" % (set_file, state["id"], ids[state["id"]]))
                if state["type"] != symbol_type:
                    fail("%s: symbol %d has type %d" % (set_file, state["id"], state["type"]))
                ids[state["id"]] = set_file
                state["id"] += 1
                count += 1
        if count == 0 or min(i for i, s in ids.items() if s == set_file) != first:
            fail("%s: symbols do not start at id %d" % (set_file, first))


def check_text_table(path, categories):
    data = read(path)
    if b"\r" in data or not data.endswith(b"\n"):
        fail("strings.tabsv: carriage returns or an unended last line")
    numbers = set()
    for line in data.decode("utf-8").split("\n")[:-1]:
        f = line.split("\t")
        if len(f) != 3 or not f[0].isdigit() or not f[1] or not f[2]:
            fail("strings.tabsv: bad line %r" % line)
            continue
        if int(f[0]) in numbers:
            fail("strings.tabsv: text %s twice" % f[0])
        numbers.add(int(f[0]))
    text_of = {0: 109, 4: 111, 5: 112, 6: 113, 7: 114, 8: 115, 9: 116, 10: 117, 11: 118, 12: 119,
               13: 120, 14: 121, 15: 122, 19: 124, 20: 125, 21: 71, 22: 127}
    for c in categories:
        number = 110 if c in (1, 2, 3) else 123 if c in (16, 17, 18) else text_of.get(c)
        if number not in numbers:
            fail("strings.tabsv: no name for label category %d" % c)


# ---- in-GL interface --------------------------------------------------------------------------

def r3d_lines(folder, name, seen):
    """(file, line number, fields) of a resource file and its includes, in reading order."""
    data = read(os.path.join(folder, name))
    if b"\n" in data.replace(b"\r\n", b""):
        fail("%s: a line feed without a carriage return" % name)
    out = []
    for number, raw in enumerate(data.split(b"\r\n")[:-1], 1):
        text = raw.split(b"#", 1)[0]
        fields = [f for f in text.split(b"\t")]
        if fields and fields[-1] == b"":
            fields.pop()
        if not fields:
            continue
        fields = [f.decode("latin-1") for f in fields]
        if fields[0] == "$INCLUDE":
            if fields[1] in seen:
                fail("%s: includes %s twice" % (name, fields[1]))
            seen.add(fields[1])
            out += r3d_lines(folder, fields[1], seen)
        else:
            out.append((name, number, fields))
    return out


def check_interface(data_dir):
    """Both resource sets: every name used is defined once, every picture rectangle lies in its
    sheet at the set's ratio, and the 2x sheets are twice the 1x ones."""
    sets = {}
    for ratio in (1, 2):
        folder = os.path.join(data_dir, "Resource%dx" % ratio)
        lines = r3d_lines(folder, "ZedoreResource.r3d", set())
        names, used, sheets, images = {}, [], {}, {}
        current = None
        for name, number, f in lines:
            where = "%s line %d" % (name, number)
            if f[0] == "NAME":
                current = f[2]
                if current in names:
                    fail("Resource%dx: %s defined twice (%s)" % (ratio, current, where))
                names[current] = f[1]
            elif f[0] in ("CHILD", "REF", "TOOLTIPP"):
                used.append((f[1], where))
                if f[0] == "REF" and names.get(current) == "IMAGE":
                    images.setdefault(current, [])
                    images[current + "/sheet"] = f[1]
            elif f[0] == "FILES" and names.get(current) == "TABL":
                path = os.path.join(folder, f[2])
                pngcheck(path)
                sheets[current] = png_header(path)[:2]
            elif f[0] == "IRECT":
                images.setdefault(current, []).append((tuple(int(v) for v in f[2:6]), where))
        for target, where in used:
            if target not in names and target not in ("verdana12", "verdana13"):
                fail("Resource%dx: %s names %s, which is not defined" % (ratio, where, target))
        for image, rects in images.items():
            if image.endswith("/sheet"):
                continue
            w, h = sheets.get(images.get(image + "/sheet"), (0, 0))
            for (x0, y0, x1, y1), where in rects:
                if not (0 <= x0 < x1 and 0 <= y0 < y1 and x1 * ratio <= w and y1 * ratio <= h):
                    fail("Resource%dx: %s: rectangle outside its %d x %d sheet" % (ratio, where, w, h))
        sets[ratio] = sheets
    for sheet, (w, h) in sets[1].items():
        if sets[2].get(sheet) != (2 * w, 2 * h):
            fail("sheet %s: the 2x picture is not twice %d x %d" % (sheet, w, h))


def check_certificate_setting(path, program_dir):
    """The stand-in's certificate is named relative to the program folder, so that the user's
    copy of "config3.txt" holds for another checkout or a moved build too."""
    for line in read(path).decode("latin-1").splitlines():
        fields = line.split("\t")
        if len(fields) == 3 and fields[0] == "LOGIN_CA_FILE":
            if os.path.isabs(fields[2]):
                fail("config3.txt: LOGIN_CA_FILE is absolute: " + fields[2])
            elif program_dir and not os.path.isfile(os.path.join(program_dir, fields[2])):
                fail("config3.txt: LOGIN_CA_FILE %s is not beside the program" % fields[2])
            return
    fail("config3.txt: no LOGIN_CA_FILE")


def md5(path):
    return hashlib.md5(read(path)).hexdigest()


def main():
    data_dir = sys.argv[1]
    program_dir = sys.argv[2] if len(sys.argv) > 2 else None
    daten = os.path.join(data_dir, "daten")
    phy = check_base_picture(os.path.join(daten, "Level1phy.jpg"))
    sat = check_base_picture(os.path.join(daten, "Level1sat.jpg"))
    if phy and sat:
        if phy[:2] != sat[:2]:
            fail("the two base pictures differ in size")
        if mean_brightness(sat) >= mean_brightness(phy) * 0.8:
            fail("the satellite look is not darker than the physical one")
    for name, size, colour in (("daten/printlogo.png", None, 2), ("Resource1x/halo5.png", None, 6),
                               ("daten/herelogo.png", None, 6), ("daten/levelk.png", (1024, 512), 2)):
        path = os.path.join(data_dir, name)
        pngcheck(path)
        w, h, depth, c = png_header(path)
        if c != colour or depth != 8 or (size and (w, h) != size):
            fail("%s: %d x %d, depth %d, colour type %d" % (name, w, h, depth, c))
    halo = rgba(os.path.join(data_dir, "Resource1x/halo5.png"))
    hw = halo[0]
    alpha = [halo[2][4 * (i * hw + i) + 3] for i in range(hw)]  # the ring samples the diagonal
    if alpha[0] != 0 or alpha[-1] > 10 or max(alpha) < 100:
        fail("halo5.png: the diagonal does not fade in and out (%d, max %d, %d)" % (alpha[0], max(alpha), alpha[-1]))
    check_fonts(data_dir)
    check_interface(data_dir)
    categories = check_labels(data_dir)
    check_catalogue(os.path.join(daten, "maplist.xml"), 6)
    check_catalogue(os.path.join(daten, "singlemap.xml"), 1)
    check_attribution(os.path.join(daten, "heremaps.xml"))
    check_symbols(data_dir)
    check_text_table(os.path.join(daten, "strings.tabsv"), categories)
    check_certificate_setting(os.path.join(daten, "config3.txt"), program_dir)

    files = []
    for root, _, names in os.walk(data_dir):
        files += [os.path.relpath(os.path.join(root, n), data_dir) for n in names]
    if program_dir:
        for name in sorted(files):
            target = os.path.join(program_dir, name)
            if not os.path.isfile(target) or md5(target) != md5(os.path.join(data_dir, name)):
                fail("%s is not installed beside the program" % name)

    for e in errors:
        print("FAIL: " + e)
    print("%d files checked, %d failures" % (len(files), len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
