#!/usr/bin/env python3
"""Independent reader of a saved drawing section: checks the element names and order of every
item kind and prints one line per item ("path 8 children=2", "text", "object", "snapshot")."""
import base64
import sys
import xml.etree.ElementTree as ET

COMMON = ["rect", "pos", "zvalue", "visible", "locked", "holddim", "notransform",
          "showcontrols", "showselection", "disportional", "trans", "pixelimage"]


def fail(message):
    print("FAIL " + message)
    sys.exit(1)


def check_common(element, where):
    names = [c.tag for c in element]
    # Optional "rotation", "translation" and "posoffset" sit between the flags.
    present = [n for n in names if n in COMMON]
    if present != COMMON:
        fail(f"{where}: common elements {present}")
    rect = element.find("rect")
    for part in ("x", "y", "width", "height"):
        if rect.find(part) is None:
            fail(f"{where}: rect without {part}")
    pos = element.find("pos")
    if pos.get("rel") != "1" or pos.find("x") is None or pos.find("y") is None:
        fail(f"{where}: pos")
    pixel = element.find("pixelimage")
    if pixel.text and not base64.b64decode(pixel.text).startswith(b"\x89PNG"):
        fail(f"{where}: pixelimage is no PNG")


def main():
    root = ET.parse(sys.argv[1]).getroot()
    for child in root:
        if child.tag == "item":
            inner = list(child)
            if len(inner) != 1:
                fail("item with %d children" % len(inner))
            e = inner[0]
            if e.tag == "path":
                kids = [c.tag for c in e]
                if kids[0] != "path-svg":
                    fail("path does not start with path-svg")
                svg = ET.fromstring(e.find("path-svg").text)
                if not svg.tag.endswith("svg"):
                    fail("path-svg is no svg document")
                children = e.find("pathchildren")
                n = 0
                if children is not None:
                    if kids[1] != "pathchildren":
                        fail("pathchildren out of order")
                    for pc in children:
                        if pc.tag != "pathchild" or pc.find("simpletext") is None:
                            fail("pathchild without simpletext")
                        st = pc.find("simpletext")
                        sk = [c.tag for c in st]
                        if sk[:3] != ["highlight", "default-font", "html-text"]:
                            fail(f"simpletext order {sk[:3]}")
                        check_common(st, "simpletext")
                        n += 1
                check_common(e, "path")
                print(f"path {e.get('type')} children={n}")
            elif e.tag == "object":
                if e.find("image") is None:
                    fail("object without image")
                check_common(e, "object")
                print("object")
            else:
                print("other " + e.tag)
        elif child.tag == "text":
            check_common(child, "text")
            for name in ("html-text", "default-font", "shape"):
                if child.find(name) is None:
                    fail("text without " + name)
            print("text")
        elif child.tag == "snapshots":
            for s in child:
                if s.tag != "snapshot" or [c.tag for c in s] != ["pos", "zvalue", "image"]:
                    fail("snapshot layout")
                print("snapshot")
        elif child.tag == "grafik":
            print("grafik " + child.get("id", ""))
        else:
            fail("unexpected " + child.tag)


main()
