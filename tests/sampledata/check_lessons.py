#!/usr/bin/env python3
"""Checks the sample edition's lessons: every lesson file passes xmllint and has the root of its
kind, the places lie inside the map image, the picture lessons' records are in the archive and
decode with djpeg, and the catalogue flags the maps that carry lessons.

    check_lessons.py <data folder> <product id>"""
import glob
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_material import read_archive  # noqa: E402
from checks import errors, fail, xmllint  # noqa: E402


def check_file(path):
    name = os.path.basename(path)
    root = xmllint(path)
    if root is None:
        return 0
    expected = "lesson" if name.startswith("A_") else "rivarur"
    if root.tag != expected:
        fail("%s: root %s, expected %s" % (name, root.tag, expected))
    width, height = int(root.get("width")), int(root.get("height"))
    relative = bool((root.findtext("version") or "").strip())
    keywords = root.findall("keyword")
    if not keywords:
        fail("%s: no keywords" % name)
    for k in keywords:
        anchor = k.find("anchor")
        points = [(float(anchor.get("x2")), float(anchor.get("y2"))),
                  (float(anchor.get("x1")), float(anchor.get("y1")))] if anchor is not None else \
            [(float(k.get("x")), float(k.get("y")))]
        for x, y in points:
            limit = (1.0, 1.0) if relative else (width, height)
            if not (0 <= x <= limit[0] and 0 <= y <= limit[1]):
                fail("%s: %s at %g,%g outside the map" % (name, k.get("name"), x, y))
    pictures = [k.find("category") for k in keywords if k.find("category").get("thumbnail")]
    if pictures:
        archive = os.path.join(os.path.dirname(path), name[:-4] + ".vxmaps")
        records = read_archive(archive)
        for c in pictures:
            for record in (c.get("thumbnail"), c.get("large")):
                data = records.get(record.upper())
                if data is None:
                    fail("%s: record %s missing" % (archive, record))
                    continue
                r = subprocess.run(["djpeg"], input=data, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
                if r.returncode != 0:
                    fail("%s: %s does not decode" % (archive, record))
    return len(keywords)


def main():
    data_dir, product_id = sys.argv[1], sys.argv[2]
    material = os.path.join(data_dir, "Material")
    files = sorted(glob.glob(os.path.join(material, "*", "Aufgaben", "*.xml")))
    kinds = {os.path.basename(f)[:2] for f in files}
    if kinds != {"A_", "G_"}:
        fail("lesson kinds found: %s" % sorted(kinds))
    for path in files:
        check_file(path)
    catalogue = ET.parse(os.path.join(material, "Ressourcen", "zr1_%s.xml" % product_id)).getroot()
    for karte in catalogue.iter("karte"):
        map_id = karte.findtext("ZRKART_ID")
        has = bool(glob.glob(os.path.join(material, map_id, "Aufgaben", "*.xml")))
        if (karte.findtext("ZRKART_AUFGABEN") == "1") != has:
            fail("%s: lessons flag does not match its task folder" % map_id)
    for e in errors:
        print("FAIL " + e)
    print("%d lesson files checked" % len(files))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
