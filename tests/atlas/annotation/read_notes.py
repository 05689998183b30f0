#!/usr/bin/env python3
"""Independent reader of the notes in a saved drawing section: checks the element order of
every "notiz" and prints one line per note:
  notiz <title> minmax=<0|1> locked=<0|1> size=<w>x<h> pos=<x>,<y> anchor=<x>,<y> links=<n> pictures=<n>"""
import base64
import re
import sys
import xml.etree.ElementTree as ET

ORDER = ["titel", "text", "minmax", "locked", "pos", "anchor"]


def fail(message):
    print("FAIL " + message)
    sys.exit(1)


def pos_of(element, where):
    pos = element.find("pos")
    if pos is None or pos.get("rel") != "1":
        fail(where + ": pos")
    return float(pos.find("x").text), float(pos.find("y").text)


root = ET.parse(sys.argv[1]).getroot()
for item in root.iter("item"):
    children = list(item)
    if not children or children[0].tag != "notiz":
        continue
    notiz = children[0]
    names = [c.tag for c in notiz]
    if names != ORDER:
        fail("notiz elements %s" % names)
    text = notiz.find("text")
    html = text.text or ""
    if not html.lstrip().startswith("<!DOCTYPE HTML") and "<html" not in html:
        fail("text is no HTML")
    links = re.findall(r'<a href="([^"]*)"', html)
    pictures = 0
    for m in re.finditer(r'src="data:image/[0-9]+\.([A-Z]+);base64,([A-Za-z0-9+/=\s]+)"', html):
        data = base64.b64decode("".join(m.group(2).split()))
        if m.group(1) == "PNG" and not data.startswith(b"\x89PNG"):
            fail("embedded picture is no PNG")
        pictures += 1
    x, y = pos_of(notiz, "notiz")
    ax, ay = pos_of(notiz.find("anchor"), "anchor")
    print("notiz %s minmax=%s locked=%s size=%sx%s pos=%.3f,%.3f anchor=%.3f,%.3f links=%d pictures=%d"
          % (notiz.find("titel").text or "", notiz.find("minmax").text, notiz.find("locked").text,
             text.get("width"), text.get("height"), x, y, ax, ay, len(links), pictures))
