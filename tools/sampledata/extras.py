# -*- coding: utf-8 -*-
"""Edition files besides the maps: the map symbols of the economy legend ("zricon.xml" and its
picture container "zricon.fc"), the help document "zr_Hilfe.pdf", a starter scene and the
publisher's scenes packed as "zrszenen.zip"."""

import base64
import os
import subprocess
import zipfile
from xml.sax.saxutils import escape, quoteattr

import edition
import imaging

# Groups of symbols: title (German, English) and symbols (German, English, shape, colour,
# signature code). "Items" comes last: the register takes its symbols by code, the menu skips it.
SIGNATURE_GROUPS = [
    (("Industrie", "Industry"), [
        ("Eisen und Stahl", "Iron and steel", "square", (90, 90, 110), 101),
        ("Chemie", "Chemicals", "disc", (150, 60, 150), 102),
        ("Maschinenbau", "Engineering", "triangle", (40, 90, 160), 103),
    ]),
    (("Landwirtschaft", "Agriculture"), [
        ("Weizen", "Wheat", "disc", (210, 170, 40), 201),
        ("Weinbau", "Wine", "square", (120, 30, 80), 202),
    ]),
    (("Energie", "Energy"), [
        ("Kohle", "Coal", "square", (30, 30, 30), 301),
        ("Windkraft", "Wind power", "triangle", (60, 150, 200), 302),
    ]),
    # One symbol per code of the sample register (register.py): capital, seat, town; then the
    # codes the result table gives catalogue hits: 99 map and page titles, 15 topics and keywords.
    (("Items", "Items"), [
        ("Hauptstadt", "Capital", "disc", (200, 0, 0), 1),
        ("Verwaltungssitz", "Seat of government", "square", (0, 0, 0), 2),
        ("Stadt", "Town", "disc", (0, 0, 0), 3),
        ("Karte", "Map", "square", (40, 110, 60), 99),
        ("Thema", "Topic", "triangle", (40, 110, 60), 15),
    ]),
]


def symbol_png(shape, rgb):
    """A 48 x 48 symbol with transparent margins, so the legend trims it."""
    c = imaging.Canvas(48, 48)
    colour = rgb + (255,)
    if shape == "disc":
        c.disc(24, 24, 14, colour, ring=(2.0, (255, 255, 255, 255)))
    elif shape == "square":
        c.rect(10, 12, 38, 40, colour)
    else:
        for y in range(10, 40):
            half = (y - 10) // 2
            c.rect(24 - half, y, 24 + half + 1, y + 1, colour)
    return c.png()


def write_signatures(resources):
    head = b"ZRICON01"
    blobs = []
    offset = len(head)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<signaturen>"]
    for (title, title_en), symbols in SIGNATURE_GROUPS:
        lines.append("  <gruppe>")
        lines.append("    <titel>%s</titel>" % escape(title))
        lines.append("    <titel-en>%s</titel-en>" % escape(title_en))
        for name, name_en, shape, rgb, code in symbols:
            blob = symbol_png(shape, rgb)
            lines.append("    <signatur><titel>%s</titel><titel-en>%s</titel-en>"
                         "<offset>%d</offset><sigcode>%d</sigcode></signatur>"
                         % (escape(name), escape(name_en), offset, code))
            blobs.append(blob)
            offset += len(blob)
        lines.append("  </gruppe>")
    lines.append("</signaturen>")
    with open(os.path.join(resources, "zricon.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(resources, "zricon.fc"), "wb") as f:
        f.write(head + b"".join(blobs))


HELP_PAGES = [
    ("Kartovia - Hilfe", ["Karten öffnen: Inhalt, Register oder Seitenzahl im Suchfeld.",
                          "Ebenen: im Seitenfenster Ebenen ein- und ausblenden.",
                          "Legende und Grafiken: eigene Reiter, auch als eigenes Fenster."]),
    ("Szenen und Bildschirmfotos", ["Szenen speichern Karten, Ebenen und Zeichnungen.",
                                    "Bildschirmfotos zeigen Karte, Legende, Logo und Titel."]),
]


def _ps_text(text):
    # Latin-1 octal escapes keep the umlauts in the standard fonts' encoding.
    out = []
    for ch in text:
        code = ord(ch)
        if ch in "()\\":
            out.append("\\" + ch)
        elif code < 128:
            out.append(ch)
        else:
            out.append("\\%03o" % code)
    return "".join(out)


def write_help_pdf(resources, work):
    """The help document, set as PostScript and turned into PDF by ghostscript."""
    ps = ["%!PS-Adobe-3.0",
          "/Helvetica-Bold findfont dup length dict begin { 1 index /FID ne { def } { pop pop } ifelse } forall",
          "/Encoding ISOLatin1Encoding def currentdict end /HB exch definefont pop",
          "/Helvetica findfont dup length dict begin { 1 index /FID ne { def } { pop pop } ifelse } forall",
          "/Encoding ISOLatin1Encoding def currentdict end /H exch definefont pop"]
    for title, lines in HELP_PAGES:
        ps.append("/HB findfont 20 scalefont setfont 60 760 moveto (%s) show" % _ps_text(title))
        y = 720
        for line in lines:
            ps.append("/H findfont 12 scalefont setfont 60 %d moveto (%s) show" % (y, _ps_text(line)))
            y -= 20
        ps.append("showpage")
    source = os.path.join(work, "zr_Hilfe.ps")
    with open(source, "w", encoding="latin-1") as f:
        f.write("\n".join(ps) + "\n")
    target = os.path.join(resources, "zr_Hilfe.pdf")
    subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                    "-sPAPERSIZE=a4", "-dPDFSETTINGS=/prepress",
                    "-sOutputFile=" + target, source], check=True)


def _preview(rgb):
    c = imaging.Canvas(256, 180, rgb + (255,))
    c.rect(20, 20, 236, 160, (255, 255, 255, 255))
    c.frame((60, 60, 60, 255), 2)
    return base64.b64encode(c.png()).decode("ascii")


def _map_info(map_id, layers=None, zoom=None, variante=None):
    parts = ['<mapInfo mapId=%s>' % quoteattr(map_id)]
    if zoom is not None:
        parts.append('<view rel="1" zoom="%s" x1="0.5" y1="0.5" colored="0"/>' % zoom)
    if layers:
        parts.append("<ebenen>%s</ebenen>" % escape("__".join(layers)))
    if variante:
        parts.append('<variante step="%s"/>' % variante)
    parts.append("</mapInfo>")
    return "".join(parts)


def scene_document(views, title=None, description=None, preview_rgb=None, layout="normal"):
    """A scene document as the program writes it: "zr" root with the edition, one "scene"."""
    body = []
    if title:
        body.append("    <titel>%s</titel>" % escape(title))
    if description:
        body.append("    <description>%s</description>" % escape(description))
    if preview_rgb:
        body.append('    <preview source="%s"/>' % _preview(preview_rgb))
    sizes = ' s0="600" s1="600"' if len(views) > 1 else ""
    body.append('    <manager id="map" layout="%s"%s>' % (layout, sizes))
    for i, info in enumerate(views):
        body.append('      <view active="%d" id="%d">%s</view>' % (1 if i == 0 else 0, i, info))
    body.append("    </manager>")
    body.append('    <manager id="paint">')
    for i in range(len(views)):
        body.append('      <info id="%d"/>' % i)
    body.append("    </manager>")
    return ('<?xml version="1.0" ?>\n<zr version="2.6.1.10047" produkt="%s">\n  <scene>\n%s\n'
            "  </scene>\n</zr>\n" % (edition.PRODUCT_ID, "\n".join(body)))


def write_scenes(material):
    germany = edition.GERMANY["id"]
    blend = "%s_030_01_01" % edition.PRODUCT_ID
    # The starter scene of the Germany map: borders and towns without rivers.
    starter = os.path.join(material, germany, "Ebenen", "S_%s.zr" % germany)
    with open(starter, "w", encoding="utf-8") as f:
        f.write(scene_document([_map_info(germany, ["Grenzen und Städte",
                                                    "Grenzen und Städte Beschriftung"], "0.3")]))
    scenes = {
        "Deutschland ohne Flüsse.zr": scene_document(
            [_map_info(germany, ["Grenzen und Städte", "Grenzen und Städte Beschriftung"], "0.35")],
            "Deutschland ohne Flüsse", "Grenzen und Städte, die Flüsse ausgeblendet.", (255, 248, 220)),
        "Mitteleuropa im Vergleich.zr": scene_document(
            [_map_info(blend, None, "0.3", "135"), _map_info(germany, None, "0.3")],
            "Mitteleuropa im Vergleich", "Überblendkarte neben der Deutschlandkarte.",
            (202, 225, 255), layout="horizontal"),
    }
    folder = os.path.join(material, "VeltmarSzenen")
    os.makedirs(folder, exist_ok=True)
    archive = os.path.join(folder, "zrszenen.zip")
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
        for name in sorted(scenes):
            info = zipfile.ZipInfo("zrszenen/" + name, date_time=(2020, 1, 1, 0, 0, 0))
            info.external_attr = 0o644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, scenes[name].encode("utf-8"))
