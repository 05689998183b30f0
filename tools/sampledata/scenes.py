# -*- coding: utf-8 -*-
"""Scene documents of the sample edition: the publisher's scenes in "Material/VeltmarSzenen"
and the user's own scenes in "Szenen" (copied into the user's scene folder by whoever runs the
program on the sample). Each names its maps in the views of the "map" section."""

import os
import struct
import zlib

import edition

OTHER_EDITION = "900300"
UNKNOWN_MAP = edition.PRODUCT_ID + "_099_01_01"


def scene_xml(title, description, product, map_ids):
    views = "".join(
        '      <view active="%d" id="%d">\n        <mapInfo mapId="%s"/>\n      </view>\n'
        % (1 if i == 0 else 0, i, m) for i, m in enumerate(map_ids))
    layout = "normal" if len(map_ids) < 2 else "horizontal"
    parts = ['<?xml version="1.0" ?>\n',
             '<zr version="2.6.1.10047" produkt="%s">\n' % product,
             '  <scene>\n',
             '    <titel>%s</titel>\n' % title if title else "",
             '    <description>%s</description>\n' % description if description else "",
             '    <manager id="map" layout="%s">\n' % layout,
             views,
             '    </manager>\n',
             '    <manager id="paint"/>\n',
             '  </scene>\n',
             '</zr>\n']
    return "".join(parts)


def write_scene(path, title, description, product, map_ids):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(scene_xml(title, description, product, map_ids))


def write_scenes(data_dir):
    first = edition.MAPS[0]["id"]
    second = edition.MAPS[1]["id"]
    publisher = os.path.join(data_dir, "Material", "VeltmarSzenen")
    write_scene(os.path.join(publisher, "Europa.zr"), "Europa im Überblick",
                "Eine Karte der Ausgabe.", edition.PRODUCT_ID, [second])
    write_scene(os.path.join(publisher, "Zwei Karten.zr"), "Zwei Karten nebeneinander", "",
                edition.PRODUCT_ID, [first, second])
    # A folder name with a dot: the tree shows it up to the last dot.
    write_scene(os.path.join(publisher, "Klasse 5.6", "Flüsse.zr"), "", "Ohne Titel.",
                edition.PRODUCT_ID, [first])
    write_scene(os.path.join(publisher, "Anderer Atlas.zr"), "Aus einem anderen Atlas", "",
                OTHER_EDITION, [OTHER_EDITION + "_010_01_01"])
    write_scene(os.path.join(publisher, "Unbekannte Karte.zr"), "Eine Karte, die es nicht gibt", "",
                edition.PRODUCT_ID, [UNKNOWN_MAP])
    own = os.path.join(data_dir, "Szenen")
    write_scene(os.path.join(own, "Meine Szene.zr"), "Meine erste Szene", "Selbst gespeichert.",
                edition.PRODUCT_ID, [first])
    # Only the lower-case suffix counts as a scene.
    write_scene(os.path.join(own, "Grossbuchstaben.ZR"), "Nicht gelistet", "", edition.PRODUCT_ID,
                [first])


def _png(width, height, rgb):
    raw = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_scene_icon(data_dir):
    """The edition's scene icon in the platform theme, under the edition's id."""
    folder = os.path.join(data_dir, "Theme", "Plattform", edition.PRODUCT_ID)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "szeneicon%s.png" % edition.PRODUCT_ID), "wb") as f:
        f.write(_png(48, 48, (40, 110, 170)))
