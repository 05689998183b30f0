#!/usr/bin/env python3
"""Independent reader of a lesson file: prints the root, its attributes in file order, the
version and layer texts, then one line per keyword with its category and anchor attributes."""
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
print("root " + root.tag + " " + " ".join("%s=%s" % kv for kv in root.attrib.items()))
print("version " + (root.findtext("version") or ""))
print("ebenen " + (root.findtext("ebenen") or ""))
for k in root.iter("keyword"):
    cat = k.find("category")
    anc = k.find("anchor")
    fields = ["keyword", k.get("id"), k.get("name"), "x=" + k.get("x"), "y=" + k.get("y")]
    fields.append("category " + " ".join("%s=%s" % kv for kv in cat.attrib.items()))
    fields.append("anchor " + " ".join("%s=%s" % kv for kv in anc.attrib.items()))
    print("|".join(fields))
