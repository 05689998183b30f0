#!/usr/bin/env python3
# -*- coding: utf-8 -*-
"""Writes the content server's files for the sample edition from a generated edition: the
edition's starter and update list (liste_<id>.xml), its version answer (version_<id>.xml) and
the archives the list offers, packed by 7za, each with its SHA-1 in the list.

Packages: one per map folder (unpacked into the material folder), one with the loose files of
the material folder, and the edition's theme (the platform's "Theme" folder). The edition's own
list (Material/Ressourcen/zr1_<id>.xml) is not packed: the program stores the list it reads there.

Usage: serverroot.py --data <generated edition> --out <server root> [--id <product id>]

write_offer() gives the generated edition itself the few server files that let it serve as
the content server's root (see its comment).
"""

import argparse
import hashlib
import os
import subprocess
import sys
import zipfile
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import edition  # noqa: E402

PACKAGE_PATH = "/pakete/"
# Values of the list's "update" attribute and of the version answer.
LIST_UPDATE = "2"
LIST_VERSION = "1"


def sha1_of(path):
    digest = hashlib.sha1()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 16), b""):
            digest.update(block)
    return digest.hexdigest()


def pack(archive, folder, names):
    """A zip archive of the names below folder, by 7za, with fixed entry order."""
    if os.path.exists(archive):
        os.remove(archive)
    subprocess.run(["7za", "a", "-tzip", "-bd", "-y", "--", os.path.abspath(archive)]
                   + sorted(names), cwd=folder, check=True, stdout=subprocess.DEVNULL)


def item(tag, ident, title, target, archive, version="1"):
    return ("    <%s id=\"%s\"><version>%s</version><title>%s</title><target>%s</target>"
            "<link>%s%s%s</link><size>%d</size><hash>%s</hash></%s>\n"
            % (tag, escape(ident), version, escape(title), escape(target),
               edition.PUBLIC_SERVER, PACKAGE_PATH, os.path.basename(archive),
               os.path.getsize(archive), sha1_of(archive), tag))


def package_title(map_id):
    """What the download page shows for a map's package: its title and subtitle, as the
    catalogue names the map; a folder that is no catalogued map keeps its name."""
    for m in edition.MAPS:
        if m["id"] == map_id:
            return "%s - %s" % (m["title"], m["subtitle"]) if m.get("subtitle") else m["title"]
    if map_id == "VeltmarSzenen":
        return "Szenen des Verlags"
    parts = map_id.split("_")
    if len(parts) == 3 and parts[1].isdigit() and parts[2].isdigit():
        # A double page "<product>_<left page>_<right page>".
        return "Doppelseite %d-%d" % (int(parts[1]), int(parts[2]))
    return map_id


def write_root(data, out, product_id):
    material = os.path.join(data, "Material")
    theme = os.path.join(data, "Theme")
    packages = os.path.join(out, PACKAGE_PATH.strip("/"))
    os.makedirs(packages, exist_ok=True)
    entries = []
    loose = []
    for name in sorted(os.listdir(material)):
        path = os.path.join(material, name)
        if name == "Ressourcen":
            # The resources beside the list (register, help, symbols) travel with the loose
            # material; the list itself is what the program stores after reading it.
            list_name = "zr1_%s.xml" % product_id
            loose.extend(os.path.join(name, entry) for entry in sorted(os.listdir(path))
                         if entry != list_name)
            continue
        if os.path.isdir(path):
            archive = os.path.join(packages, name + ".zip")
            pack(archive, material, [name])
            entries.append(item("karte", name, package_title(name), "Material", archive))
        else:
            loose.append(name)
    if loose:
        archive = os.path.join(packages, "material-%s.zip" % product_id)
        pack(archive, material, loose)
        entries.append(item("material", product_id, "Vorschaubilder", "Material", archive))
    if os.path.isdir(theme):
        archive = os.path.join(packages, "theme-%s.zip" % product_id)
        pack(archive, theme, os.listdir(theme))
        entries.append(item("theme", product_id, "Oberfläche", "Theme", archive))

    # The list: the edition's own catalogue list with the offered packages in "extras".
    write_list(out, product_id, os.path.join(material, "Ressourcen"), entries)


def zip_files(archive, folder, names):
    """A zip archive of the files below folder whose bytes depend only on the files: fixed
    times and modes, names in the given order."""
    with zipfile.ZipFile(archive, "w") as z:
        for name in names:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            with open(os.path.join(folder, name), "rb") as f:
                z.writestr(info, f.read(), compresslevel=6)


def write_offer(data, product_id):
    """The content server's files for a generated edition that serves as the server root
    itself (contentserver.py --root <data folder>): the version answer and an update list that
    is the edition's own catalogue, offered as a newer database, with the edition's real
    register database as a package. Every entry the list offers downloads a real file."""
    resources = os.path.join(data, "Material", "Ressourcen")
    packages = os.path.join(data, PACKAGE_PATH.strip("/"))
    os.makedirs(packages, exist_ok=True)
    register = "zr1_%s.db" % product_id
    archive = os.path.join(packages, "register-%s.zip" % product_id)
    zip_files(archive, resources, [register])
    # An empty target unpacks into the material folder's "Ressourcen".
    entries = [item("dbsearch", product_id, "Ortsregister", "", archive)]
    write_list(data, product_id, resources, entries)


def write_list(out, product_id, resources, entries):
    """liste_<id>.xml (the catalogue with the offered packages in "extras") and
    version_<id>.xml in out."""
    with open(os.path.join(resources, "zr1_%s.xml" % product_id), encoding="utf-8") as f:
        catalogue = f.read()
    head, sep, rest = catalogue.partition("<tpx>\n")
    if not sep:
        raise SystemExit("unexpected list layout in the edition")
    extras = ("  <extras version=\"%s\" update=\"%s\">\n%s  </extras>\n"
              % (LIST_VERSION, LIST_UPDATE, "".join(entries)))
    with open(os.path.join(out, "liste_%s.xml" % product_id), "w", encoding="utf-8") as f:
        f.write(head + sep + extras + rest)
    with open(os.path.join(out, "version_%s.xml" % product_id), "w", encoding="utf-8") as f:
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><karte><version>%s</version>"
                "<update>%s</update></karte></tpx>\n" % (LIST_VERSION, LIST_UPDATE))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--data", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--id", default=edition.PRODUCT_ID)
    args = parser.parse_args()
    write_root(args.data, args.out, args.id)


if __name__ == "__main__":
    main()
