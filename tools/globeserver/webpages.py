# -*- coding: utf-8 -*-
"""The web pages the globe opens in the browser on its help host ("SERVER_HELP"): the help of
the panel's "?" (German "/tpx4/hilfe", English "/tpx4/hilfe3-en"), the login help
"/tpx4/hilfe_anmeldung" and the school search of the primary-school panel's "S"
("/schulsuche.php?suche=<text>", which lists the sample schools whose name or town holds the
text). Small UTF-8 HTML pages; what a visitor typed is shown escaped."""

import html

STYLE = ("body { font-family: sans-serif; margin: 2em auto; max-width: 46em; color: #222; }"
         " h1 { color: #08599b; } table { border-collapse: collapse; }"
         " td, th { border: 1px solid #bbb; padding: 0.3em 0.6em; text-align: left; }")

HELP_DE = [
    ("Den Globus bewegen",
     ["Mit gedrückter linker Maustaste ziehen: der Globus dreht sich.",
      "Mausrad oder der Schieberegler rechts: näher heran oder weiter weg.",
      "Der Drehring dreht die Ansicht, sein Nordknopf stellt Norden wieder nach oben; "
      "ein zweiter Regler neigt den Blick."]),
    ("Das Hauptmenü",
     ["Karten: Atlaskarten auf den Globus legen und wieder entfernen.",
      "Szenen: die Ansicht mit Karte, Ebenen, Zeichnungen und Texten unter einem Namen "
      "speichern und später wieder aufrufen.",
      "Ebenen: Grenzen, Namen, Städte und Gradnetz ein- und ausschalten.",
      "Suche: einen Ort suchen oder eine Position (Breite, Länge) ansteuern."]),
    ("Werkzeuge",
     ["Zeichnen, Texte schreiben und Strecken messen im Werkzeugfenster.",
      "Kameraflüge: Punkte setzen, als Flug speichern und abspielen."]),
]
HELP_EN = [
    ("Moving the globe",
     ["Drag with the left mouse button to turn the globe.",
      "Mouse wheel or the slider on the right: zoom in and out.",
      "The turn ring turns the view, its north button sets north up again; a second "
      "slider tilts the view."]),
    ("The main menu",
     ["Maps: lay atlas maps on the globe and take them off again.",
      "Scenes: save the view with its map, layers, drawings and texts under a name and "
      "call it up later.",
      "Layers: switch borders, names, towns and the graticule on and off.",
      "Search: find a place or go to a position (latitude, longitude)."]),
    ("Tools",
     ["Draw, write texts and measure distances in the tools window.",
      "Camera flights: set points, save them as a flight and play it."]),
]
LOGIN_DE = [
    ("Anmelden",
     ["Geben Sie den Benutzernamen und das Kennwort Ihres Zugangs ein.",
      "Die Anmeldung geht verschlüsselt (HTTPS) an den Anmeldeserver."]),
]

# Sample schools of the search: name, town.
SCHOOLS = [
    ("Grundschule am Stadtpark", "Berlin"),
    ("Elbschule", "Hamburg"),
    ("Grundschule an der Isar", "München"),
    ("Domschule", "Köln"),
    ("Mainufer-Grundschule", "Frankfurt am Main"),
    ("Grundschule Neckarblick", "Stuttgart"),
]


def page(title, body, language="de"):
    text = ('<!DOCTYPE html>\n<html lang="%s">\n<head>\n<meta charset="utf-8">\n'
            "<title>%s</title>\n<style>%s</style>\n</head>\n<body>\n<h1>%s</h1>\n%s</body>\n"
            "</html>\n" % (language, html.escape(title), STYLE, html.escape(title), body))
    return text.encode("utf-8")


def sections(items):
    out = []
    for heading, points in items:
        out.append("<h2>%s</h2>\n<ul>\n" % html.escape(heading))
        out += ["<li>%s</li>\n" % html.escape(p) for p in points]
        out.append("</ul>\n")
    return "".join(out)


def school_search(query):
    wanted = (query.get("suche") or [""])[0].strip()
    form = ('<form action="/schulsuche.php" method="get">\n<label>Schule oder Ort: '
            '<input name="suche" value="%s"></label>\n<button type="submit">Suchen</button>\n'
            "</form>\n" % html.escape(wanted, quote=True))
    body = "<p>Finden Sie Ihre Schule, um den Schulzugang zum Globus zu erhalten.</p>\n" + form
    if wanted:
        folded = wanted.casefold()
        found = [s for s in SCHOOLS if folded in s[0].casefold() or folded in s[1].casefold()]
        if found:
            rows = "".join("<tr><td>%s</td><td>%s</td></tr>\n"
                           % (html.escape(name), html.escape(town)) for name, town in found)
            body += "<table>\n<tr><th>Schule</th><th>Ort</th></tr>\n%s</table>\n" % rows
        else:
            body += "<p>Keine Schule zu &bdquo;%s&ldquo; gefunden.</p>\n" % html.escape(wanted)
    return page("Schulsuche", body)


def web_page(path, query):
    """The page of a path, or None when there is none."""
    if path == "/tpx4/hilfe":
        return page("Sphaerix – Hilfe", sections(HELP_DE))
    if path == "/tpx4/hilfe3-en":
        return page("Sphaerix – Help", sections(HELP_EN), "en")
    if path == "/tpx4/hilfe_anmeldung":
        return page("Sphaerix – Hilfe zur Anmeldung", sections(LOGIN_DE))
    if path == "/schulsuche.php":
        return school_search(query)
    return None
