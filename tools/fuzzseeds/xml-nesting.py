#!/usr/bin/env python3
"""Writes XML documents that nest elements deeper than the readers allow, each hiding the
nesting from a count of '<' in the bytes or from a reader that stops at its first error:

- utf7-nesting: declared as UTF-7, so every '<' is written "+ADw-" style inside base64;
- entity-nesting: an internal entity whose text opens elements, referenced many times;
- utf16-duplicate-attribute-nesting, utf16-undeclared-prefix-nesting,
  utf16-undeclared-entity-nesting: UTF-16 with a byte-order mark, the fault before the nesting.

Readers must refuse each before a DOM is built.

    xml-nesting.py <folder> <root element> [levels]     (levels defaults to 25000)
"""
import base64
import os
import sys


def utf7_run(text):
    # All characters, direct ones too, as one base64 run of UTF-16BE.
    return b"+" + base64.b64encode(text.encode("utf-16-be")).rstrip(b"=") + b"-"


def documents(root, levels):
    opened = "<a>" * levels
    per_entity = 1000
    yield "utf7-nesting", (b'<?xml version="1.0" encoding="UTF-7"?>\n'
                           + utf7_run("<%s>%s" % (root, opened)))
    entity = ("<!DOCTYPE %s [<!ENTITY o \"%s\">]>\n<%s>%s</%s>\n"
              % (root, "<a>" * per_entity, root, "&o;" * (levels // per_entity + 1), root))
    yield "entity-nesting", entity.encode("ascii")
    for name, fault in (("duplicate-attribute", '<b x="1" x="2"/>'),
                        ("undeclared-prefix", "<p:b/>"),
                        ("undeclared-entity", "&nope;")):
        text = "<%s>%s%s" % (root, fault, opened)
        yield "utf16-%s-nesting" % name, b"\xff\xfe" + text.encode("utf-16-le")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    folder, root = sys.argv[1], sys.argv[2]
    levels = int(sys.argv[3]) if len(sys.argv) > 3 else 25000
    os.makedirs(folder, exist_ok=True)
    for name, data in documents(root, levels):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
