#!/usr/bin/env python3
"""Prints the view section of a scene document, read with the standard library only:
one line per "manager" (id, layout, s0, s1) and one per child ("view" or "info": id, active).
"""
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
for manager in root.iter("manager"):
    print("manager", manager.get("id"), manager.get("layout", "-"), manager.get("s0", "-"),
          manager.get("s1", "-"))
    for child in manager:
        print(child.tag, child.get("id"), child.get("active", "-"))
