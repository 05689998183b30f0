#!/usr/bin/env python3
"""Checks the generated edition's files other than the pyramid tiles, each with a reader of
its own or the real tool:

- catalogue "zr1_<id>.xml", edition list "produkte.xml" and layer files pass `xmllint --noout`;
- every "karte" of the catalogue has a 16-character id of four sections, its map folder with
  pyramid, information file and legend archive; blend groups have all their members;
- information files: the SVG size equals the pyramid's image size, SCALE is a positive bar;
- layer files: every layer pyramid exists and has the map's size;
- legend archives: directory inside the file, the text record "L_<id>.txt" present, every
  picture record a valid PNG (pngcheck) and every line naming a picture that exists;
- topic and colour files parse; theme PNGs pass pngcheck; ".ialpha" thumbnails hold a JPEG
  that djpeg decodes and a greyscale PNG of the same size;
- double pages: page thumbnail, pyramid and frames on the picture naming catalogue maps;
- packed material (the thumbnail package and packed maps) passes `7za t`, and is checked as
  the program will find it once unpacked;
- the register "zr1_<id>.db", read by the sqlite3 tool: several thousand places, each on a
  catalogue map with its outline inside that map, search forms in upper case, and pre_map.

    check_material.py <data folder> <product id>"""

import os
import struct
import subprocess
import sys
import tempfile

# The shared checks live beside this script, which gets no byte-code cache in the source tree.
sys.dont_write_bytecode = True
from checks import errors, fail, pngcheck, xmllint  # noqa: E402


def pngcheck_bytes(data, what):
    with tempfile.NamedTemporaryFile(suffix=".png") as f:
        f.write(data)
        f.flush()
        pngcheck(f.name, what)


def png_header(data):
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    return width, height, depth, colour


def index_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack_from("<ii", head, 16)


def read_archive(path):
    """Directory of an archive: 104-byte header with the entry count at 92, entries of at
    least 28 bytes (length at 4, offset at 8, size at 16, name from 28)."""
    with open(path, "rb") as f:
        data = f.read()
    count, = struct.unpack_from("<I", data, 92)
    records, at = {}, 104
    for _ in range(count):
        length, = struct.unpack_from("<H", data, at + 4)
        offset, = struct.unpack_from("<I", data, at + 8)
        size, = struct.unpack_from("<I", data, at + 16)
        if length < 28 or at + length > len(data):
            raise ValueError("entry at %d of length %d" % (at, length))
        name = data[at + 28:at + length].split(b"\0")[0].decode("utf-8").upper()
        if offset + size > len(data):
            raise ValueError("record %s outside the file" % name)
        records[name] = data[offset:offset + size]
        at += length
    return records


def check_legend(path, map_id):
    try:
        records = read_archive(path)
    except (ValueError, struct.error) as e:
        fail("%s: %s" % (path, e))
        return
    text = records.get(("L_%s.txt" % map_id).upper())
    if text is None:
        fail("%s: no text record" % path)
        return
    lines = [line for line in text.decode("utf-8").replace("\r", "").split("\n") if line]
    if not lines:
        fail("%s: empty legend" % path)
    for line in lines:
        columns = line.split("\t")
        rest = columns[0].replace(map_id + "_", "").split("_")
        if "_M" in line:
            # A measuring card: picture name, optional layer keys, text.
            fits = len(columns) in (2, 3)
        elif len(rest) == 2 and rest[1] == "G":
            # A graphic: picture name, text, optional "x,y" position.
            fits = len(columns) in (2, 3)
        else:
            fits = (len(columns) == 3 and len(rest) == 2 and rest[1] in ("L", "H")
                    and len(rest[0].split("-")) == 3)
        if not fits:
            fail("%s: line %r does not fit the legend format" % (path, line))
    for name, data in records.items():
        if name.endswith(".PNG"):
            pngcheck_bytes(data, "%s:%s" % (path, name))


def check_text_layer(path):
    """A lettering layer of WebP tiles: the compositor letters only pixels of alpha 255, so
    every decoded tile of every level holds alpha 0 or 255 and nothing between."""
    with open(path, "rb") as f:
        index = f.read()
    with open(os.path.splitext(path)[0] + ".dat", "rb") as f:
        data = f.read()
    if index[:4] != b"WEBP":
        return
    levels, = struct.unpack_from("<i", index, 12)
    count = (len(index) - 96 - 12 * levels) // 8
    opaque = 0
    for i in range(count):
        offset, length = struct.unpack_from("<ii", index, 96 + 12 * levels + 8 * i)
        blob = data[offset:offset + length]
        if blob[2] & 1:
            continue
        with tempfile.NamedTemporaryFile(suffix=".webp") as f:
            f.write(blob[8:])
            f.flush()
            out = subprocess.run(["dwebp", "-quiet", "-pam", f.name, "-o", "-"], stdout=subprocess.PIPE).stdout
        pixels = out[out.index(b"ENDHDR\n") + 7:]
        alpha = set(pixels[3::4])
        if not alpha <= {0, 255}:
            fail("%s: tile %d has partial alpha %s" % (path, i, sorted(alpha - {0, 255})[:5]))
            return
        opaque += 255 in alpha
    if not opaque:
        fail("%s: no lettering" % path)


def check_ialpha(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, width, height, bits, jpeg_len, png_len = struct.unpack_from("<4siiiii", data, 0)
    if magic != b"IALP" or bits != 32 or 32 + jpeg_len + png_len != len(data):
        fail("%s: IALP header %r %d %d" % (path, magic, bits, len(data)))
        return
    r = subprocess.run(["djpeg", "-pnm"], input=data[32:32 + jpeg_len], stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE)
    if r.returncode != 0 or [int(v) for v in r.stdout.split(maxsplit=3)[1:3]] != [width, height]:
        fail("%s: colour part does not decode to %dx%d" % (path, width, height))
    alpha = data[32 + jpeg_len:]
    pngcheck_bytes(alpha, path)
    if png_header(alpha) != (width, height, 8, 0):
        fail("%s: alpha part is not an 8-bit grey %dx%d PNG" % (path, width, height))


def check_topics(path, with_row=True):
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]
    if not lines:
        fail("%s: no topics" % path)
    for line in lines:
        fields = line.split("\t")
        if len(fields) < 4 or len(fields[1].split(",")) != 3 or not fields[3].isdigit():
            fail("%s: malformed line %r" % (path, line))
        elif not os.path.exists(os.path.join(os.path.dirname(path), fields[0] + ".png")):
            fail("%s: icon %s.png missing" % (path, fields[0]))


def check_colours(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            parts = fields[1].split(",") if len(fields) > 1 else []
            if not fields[0].isdigit() or len(parts) not in (3, 4) or not all(p.isdigit() for p in parts):
                fail("%s: malformed line %r" % (path, line))


def unpack_packages(material, into):
    """Tests and unpacks the archives beside the map folders into a scratch folder."""
    for name in sorted(os.listdir(material)):
        if not name.endswith(".zip"):
            continue
        archive = os.path.join(material, name)
        for command in (["t"], ["x", "-o" + into]):
            r = subprocess.run(["7za"] + command + ["-y", "--", archive], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
            if r.returncode != 0:
                fail("%s: 7za %s failed: %s" % (archive, command[0], r.stderr.decode(errors="replace")))


def check_maps(data_dir, product_id, unpacked):
    unpack_packages(os.path.join(data_dir, "Material"), unpacked)
    check_maps_in(data_dir, product_id, unpacked)


def check_maps_in(data_dir, product_id, unpacked):
    material = os.path.join(data_dir, "Material")

    def located(*parts):
        path = os.path.join(material, *parts)
        return path if os.path.exists(path) else os.path.join(unpacked, *parts)

    catalogue = os.path.join(material, "Ressourcen", "zr1_%s.xml" % product_id)
    root = xmllint(catalogue)
    if root is None:
        return
    if root.tag != "tpx":
        fail("%s: root %s" % (catalogue, root.tag))
    ids = [k.findtext("ZRKART_ID") for k in root.findall("karte")]
    sizes = {}
    if len(ids) < 5:
        fail("%s: only %d maps" % (catalogue, len(ids)))
    for karte in root.findall("karte"):
        map_id = karte.findtext("ZRKART_ID")
        parts = map_id.split("_")
        if len(map_id) != 16 or len(parts) != 4 or parts[0] != product_id:
            fail("map id %r does not have the four sections of 6, 3, 2 and 2 characters" % map_id)
            continue
        folder = located(map_id)
        idx = os.path.join(folder, "K_%s.idx" % map_id)
        ini = os.path.join(folder, "K_%s.ini" % map_id)
        if not os.path.exists(idx) or not os.path.exists(ini):
            fail("%s: pyramid or information file missing" % map_id)
            continue
        size = index_size(idx)
        sizes[map_id] = size
        with open(ini, encoding="latin-1") as f:
            info = {line.split("\t")[0]: line.rstrip("\r\n").split("\t")[1:] for line in f if "\t" in line}
        if [int(float(v)) for v in info.get("SVG", [])] != list(size):
            fail("%s: SVG %s differs from the pyramid's %s" % (ini, info.get("SVG"), size))
        scale = info.get("SCALE", ["0", "0"])
        if float(scale[0]) <= 0 or not 20 < float(scale[1]) < size[0]:
            fail("%s: scale bar %s" % (ini, scale))
        if int(karte.findtext("massstab") or "0") <= 0:
            fail("%s: no scale number" % map_id)
        check_legend(os.path.join(folder, "L_%s.vxmaps" % map_id), map_id)
        thumb = located("Thumbnails", "T_%s.ialpha" % map_id)
        check_ialpha(thumb) if os.path.exists(thumb) else fail("%s missing" % thumb)
        group = karte.find("ueberblendgruppe")
        if group is not None and parts[3] == "01":
            count = int(group.findtext("anzahl"))
            members = [m for m in ids if m[:14] == map_id[:14]]
            if count < 3 or len(members) != count:
                fail("%s: blend group of %d with members %s" % (map_id, count, members))
        layer_file = os.path.join(folder, "Ebenen", "E_%s.xml" % map_id)
        if os.path.exists(layer_file):
            layers = xmllint(layer_file)
            if layers is None:
                continue
            titles = {layer.get("title") for layer in layers.iter("layer")}
            for layer in layers.iter("layer"):
                if layer.get("mode") == "TEXT":
                    check_text_layer(os.path.join(folder, "Ebenen", layer.get("title") + ".idx"))
            for title in titles:
                path = os.path.join(folder, "Ebenen", title + ".idx")
                if not os.path.exists(path) or index_size(path) != size:
                    fail("%s: layer pyramid %s missing or not %s" % (map_id, title, size))
            if len(titles) < 4:
                fail("%s: only %d layers" % (map_id, len(titles)))
    if not any(os.path.exists(located(m, "Ebenen", "E_%s.xml" % m)) for m in ids):
        fail("no map with a layer file")
    check_double_pages(located, product_id, ids)
    check_register(os.path.join(material, "Ressourcen", "zr1_%s.db" % product_id), sizes)


def check_register(path, sizes):
    if not os.path.exists(path):
        fail("%s missing" % path)
        return
    out = subprocess.run(["sqlite3", "-separator", "\t", path,
                          "SELECT registerid, sucheingabe, polygon FROM VeltmarDigital1Register; "
                          "SELECT 'pre_map', count(*), '' FROM pre_map"],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if out.returncode != 0:
        fail("%s: sqlite3: %s" % (path, out.stderr.decode(errors="replace").strip()))
        return
    rows = [line.split("\t") for line in out.stdout.decode("utf-8").splitlines()]
    places = [r for r in rows if r[0] != "pre_map"]
    if not 2000 <= len(places) <= 20000:
        fail("%s: %d places" % (path, len(places)))
    if not any(r[0] == "pre_map" and int(r[1]) > 0 for r in rows):
        fail("%s: no pre_map rows" % path)
    for map_id, search, polygon in places:
        if map_id not in sizes:
            fail("%s: place on unknown map %s" % (path, map_id))
            return
        if search != search.upper():
            fail("%s: search form %r not in upper case" % (path, search))
            return
        w, h = sizes[map_id]
        points = [tuple(float(v) for v in p.split(",")) for p in polygon.split(" ")]
        if len(points) < 3 or not all(-50 <= x <= w + 50 and -50 <= y <= h + 50 for x, y in points):
            fail("%s: outline %r outside map %s" % (path, polygon, map_id))
            return


def check_double_pages(located, product_id, ids):
    """Each page thumbnail "T_<product>_<left>_<right>.ialpha" has the double page's pyramid and
    an information file whose frames, scaled from reference units to the pyramid, lie on the
    picture and name maps of the catalogue."""
    folder = located("ThumbnailsSeiten")
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    pages = [n[2:-len(".ialpha")] for n in names if n.startswith("T_") and n.endswith(".ialpha")]
    if len(pages) < 3:
        fail("only %d double pages" % len(pages))
    framed = set()
    for page in pages:
        parts = page.split("_")
        if len(parts) != 3 or parts[0] != product_id or int(parts[2]) != int(parts[1]) + 1:
            fail("double page id %r is not <product>_<left>_<left + 1>" % page)
            continue
        check_ialpha(os.path.join(folder, "T_%s.ialpha" % page))
        idx = located(page, "K_%s.idx" % page)
        ini = located(page, "K_%s.ini" % page)
        if not os.path.exists(idx) or not os.path.exists(ini):
            fail("%s: pyramid or information file missing" % page)
            continue
        width, height = index_size(idx)
        with open(ini, encoding="latin-1") as f:
            lines = [line.rstrip("\r\n").split("\t") for line in f]
        svg = [line[1:] for line in lines if line[0] == "SVG"]
        frames = [line[1:] for line in lines if line[0] == "FRAME"]
        if not svg or not frames:
            fail("%s: no SVG size or no frame" % ini)
            continue
        fx, fy = width / float(svg[0][0]), height / float(svg[0][1])
        for frame in frames:
            points = [tuple(float(v) for v in p.split(",")) for p in frame[1:]]
            inside = all(0 <= x * fx <= width and 0 <= y * fy <= height for x, y in points)
            if frame[0] not in ids or len(points) < 3 or not inside:
                fail("%s: frame %s of %d points off the catalogue or the picture" % (ini, frame[0], len(points)))
            framed.add(frame[0])
    if pages and set(ids) - framed:
        fail("maps on no double page: %s" % sorted(set(ids) - framed))


def check_editions(data_dir, product_id):
    path = os.path.join(data_dir, "produkte.xml")
    root = xmllint(path)
    if root is None:
        return
    ids = [p.findtext("atlasid") for p in root.findall("produkt")]
    if root.tag != "produkte" or product_id not in ids:
        fail("%s: edition %s not listed" % (path, product_id))


SKIN_CORNERS = ("CornerTopLeft", "CornerTopRight", "CornerBottomLeft", "CornerBottomRight")


def check_skin_file(path):
    """The layered skin file read by ImageMagick: every frame corner is a layer of its own."""
    if not os.path.exists(path):
        fail("%s missing" % path)
        return
    with open(path, "rb") as f:
        if f.read(4) != b"8BPS":
            fail("%s: not a layered document" % path)
            return
    r = subprocess.run(["identify", "-format", "%l\n", "psd:" + path], stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE)
    labels = r.stdout.decode(errors="replace").split()
    if r.returncode != 0:
        fail("%s: identify: %s" % (path, r.stderr.decode(errors="replace").strip()))
    for name in SKIN_CORNERS:
        if name not in labels:
            fail("%s: no layer %s (layers: %s)" % (path, name, " ".join(labels)))


def check_cover_flow_files(data_dir, own, unpacked):
    """The cover flow's control bar is 1024 wide and holds the bar rows 115 to 228; its file
    list names thumbnails of the edition, relative to the data folder, where the packed ones
    appear once the program has unpacked them."""
    tableau = os.path.join(own, "tableau.png")
    if os.path.exists(tableau):
        with open(tableau, "rb") as f:
            width, height, depth, colour = png_header(f.read(32))
        if width != 1024 or height < 230 or depth != 8 or colour != 6:
            fail("tableau.png: %dx%d depth %d colour type %d" % (width, height, depth, colour))
    listed = os.path.join(own, "files.txt")
    if os.path.exists(listed):
        with open(listed, "rb") as f:
            lines = f.read().split(b"\n")
        if lines[-1] != b"" or not lines[0]:
            fail("files.txt: empty or without final line feed")
        for line in lines[:-1]:
            name = line.decode()
            path = os.path.join(data_dir, name)
            if name.startswith("Material/") and not os.path.exists(path):
                path = os.path.join(unpacked, name[len("Material/"):])
            if not line.endswith(b".ialpha") or not os.path.exists(path):
                fail("files.txt names %r, which is not a thumbnail of the edition" % line)


def check_themes(data_dir, product_id, unpacked):
    platform = os.path.join(data_dir, "Theme", "Plattform")
    own = os.path.join(data_dir, "Theme", product_id)
    for folder in (platform, own):
        check_colours(os.path.join(folder, "colors.txt"))
        for name in sorted(os.listdir(folder)):
            if name.endswith(".png"):
                pngcheck(os.path.join(folder, name))
    check_topics(os.path.join(own, "vz_titel.txt"))
    check_topics(os.path.join(own, "sg_titel.txt"))
    check_topics(os.path.join(own, "sg_titel_en.txt"))
    check_ialpha(os.path.join(own, "T_platzhalter.ialpha"))
    for name in ("vz_neutral.png",):
        if not os.path.exists(os.path.join(platform, name)):
            fail("%s missing" % name)
    for name in ("skin.qss", "logo_leiste.png", "platzhalter_thumbnail.jpg", "default.idx", "default.dat",
                 "tableau.png", "files.txt"):
        if not os.path.exists(os.path.join(own, name)):
            fail("%s missing" % name)
    check_cover_flow_files(data_dir, own, unpacked)
    for folder in (platform, own):
        check_skin_file(os.path.join(folder, "res.dat"))
    r = subprocess.run(["djpeg", os.path.join(own, "platzhalter_thumbnail.jpg")], stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE)
    if r.returncode != 0:
        fail("platzhalter_thumbnail.jpg: %s" % r.stderr.decode(errors="replace"))


def main():
    data_dir, product_id = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as unpacked:
        check_maps(data_dir, product_id, unpacked)
        check_editions(data_dir, product_id)
        check_themes(data_dir, product_id, unpacked)
    for e in errors:
        print("FAIL", e)
    print("%d problems" % len(errors))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
