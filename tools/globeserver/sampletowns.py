# -*- coding: utf-8 -*-
"""The towns of the sample edition's place list (its German cities and European capitals) for
the stand-in's town messages (types 8 and 13), beside the fixed towns of dataservice.py.
Populations and heights are rounded real values; country codes are those of the globe's country
table (FIPS codes, but CZ and SR for the Czech Republic and Serbia). The place list's
capitals are national capitals; the capitals of the German states and of the Swiss cantons
are marked as regional capitals."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sampledata"))

import edition  # noqa: E402

# name: (population, height in metres, country)
FACTS = {
    "Frankfurt am Main": (773000, 112, "GM"), "Stuttgart": (632000, 245, "GM"),
    "Düsseldorf": (629000, 38, "GM"), "Leipzig": (616000, 113, "GM"),
    "Dresden": (563000, 113, "GM"), "Hannover": (545000, 55, "GM"),
    "Nürnberg": (523000, 309, "GM"), "Bremen": (577000, 12, "GM"), "Kiel": (247000, 5, "GM"),
    "Rostock": (209000, 13, "GM"), "Magdeburg": (237000, 43, "GM"), "Erfurt": (214000, 195, "GM"),
    "Mainz": (220000, 89, "GM"), "Saarbrücken": (180000, 191, "GM"),
    "Schwerin": (98000, 38, "GM"), "Wiesbaden": (278000, 115, "GM"),
    "London": (8982000, 11, "UK"), "Madrid": (3223000, 657, "SP"), "Rom": (2873000, 21, "IT"),
    "Warschau": (1794000, 100, "PL"), "Prag": (1309000, 235, "CZ"),
    "Stockholm": (975000, 28, "SW"), "Oslo": (697000, 23, "NO"),
    "Kopenhagen": (644000, 14, "DA"), "Helsinki": (656000, 17, "FI"),
    "Lissabon": (545000, 2, "PO"), "Dublin": (554000, 20, "EI"),
    "Amsterdam": (873000, -2, "NL"), "Brüssel": (185000, 13, "BE"), "Bern": (134000, 540, "SZ"),
    "Budapest": (1752000, 96, "HU"), "Athen": (664000, 70, "GR"),
    "Bukarest": (1883000, 70, "RO"), "Kiew": (2884000, 179, "UP"), "Minsk": (2009000, 220, "BO"),
    "Vilnius": (580000, 112, "LH"), "Riga": (632000, 6, "LG"), "Tallinn": (437000, 9, "EN"),
    "Belgrad": (1166000, 117, "SR"), "Sofia": (1242000, 550, "BU"), "Moskau": (12506000, 156, "RS"),
}

# Seats of the governments of the German states, and the capital of the canton of Bern.
REGIONAL_CAPITALS = {"Stuttgart", "Düsseldorf", "Dresden", "Hannover", "Bremen", "Kiel",
                     "Magdeburg", "Erfurt", "Mainz", "Saarbrücken", "Schwerin", "Wiesbaden",
                     "Bern"}


def towns(existing, national_flag, regional_flag):
    """Town records of the place list that the fixed list does not hold yet, ids from 100,
    with the record flags of the given bits."""
    known = {t["name"] for t in existing}
    capitals = {name for _, _, name in edition.EUROPEAN_CAPITALS}
    out = []
    for lon, lat, name in edition.GERMAN_CITIES + edition.EUROPEAN_CAPITALS:
        if name in known or name not in FACTS:
            continue
        known.add(name)
        population, height, country = FACTS[name]
        flags = (national_flag if name in capitals else 0) | \
            (regional_flag if name in REGIONAL_CAPITALS else 0)
        out.append({"id": 100 + len(out), "name": name, "lon": lon, "lat": lat,
                    "height": float(height), "population": population, "country": country,
                    "flags": flags})
    return out
