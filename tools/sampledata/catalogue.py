# -*- coding: utf-8 -*-
"""The edition's map catalogue "zr1_<product id>.xml" (root "tpx", one "karte" per map) and the
edition list "produkte.xml" of the platform data folder (root "produkte")."""

from xml.sax.saxutils import escape, quoteattr

import edition


def _element(name, text, indent="    "):
    return "%s<%s>%s</%s>" % (indent, name, escape(text), name)


def karte(m, scale_number):
    out = ["  <karte>"]
    out.append(_element("ZRKART_ID", m["id"]))
    out.append(_element("titel", m["title"]))
    out.append(_element("untertitel", m.get("subtitle", "")))
    out.append(_element("hauptthema", m["topic"]))
    out.append(_element("unterthema", m["subtopic"]))
    out.append(_element("seite", m["page"]))
    out.append(_element("abbildung", m["figure"]))
    for kind in m.get("types", []):
        out.append(_element("ZRKART_Kartentyp", kind))
    out.append(_element("massstab", str(scale_number)))
    out.append(_element("kartenjahr", m.get("year", "")))
    for word in m.get("keywords", []):
        out.append(_element("stichwort", word))
    out.append(_element("erhaelt_3d_blockbild", "1" if m.get("relief") else "0"))
    out.append(_element("online_gesperrt", "0"))
    out.append(_element("ist_im_veltmar_zedore_online", "1"))
    out.append(_element("ZRKART_AUFGABEN", "1" if m.get("lessons") else "0"))
    out.append(_element("projektion", m.get("projection_text", "")))
    if "blend" in m:
        count, position = m["blend"]
        # One group element per kind; the split kinds enable the time slider's split layouts.
        for kind in m.get("blend_kinds", ["ueberblendbar"]):
            out.append("    <ueberblendgruppe>")
            out.append(_element("anzahl", str(count), "      "))
            out.append(_element("typ", kind, "      "))
            out.append(_element("position", str(position), "      "))
            out.append("    </ueberblendgruppe>")
    for code, name in m.get("groups", []):
        out.append("    <ThemaTKS code=%s>%s</ThemaTKS>" % (quoteattr(code), escape(name)))
    out.append("  </karte>")
    return out


def write_catalogue(path, maps, scale_numbers):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<tpx>"]
    out.append(_element("impressum", edition.IMPRINT, "  "))
    for m in maps:
        out += karte(m, scale_numbers[m["id"]])
    out.append("</tpx>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def write_edition_list(path):
    fields = [("productid", edition.PRODUCT_ID), ("atlasid", edition.PRODUCT_ID),
              ("title", edition.EDITION_TITLE), ("description", edition.EDITION_DESCRIPTION),
              ("thumbnail", edition.COVER_URL), ("regionalteil", "Deutschland"), ("sprache", "de")]
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<produkte>", "  <produkt>"]
    out += [_element(name, text) for name, text in fields]
    out += ["  </produkt>", "</produkte>"]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
