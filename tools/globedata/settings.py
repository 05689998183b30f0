# -*- coding: utf-8 -*-
"""The installation's settings defaults in "daten", copied into the user folder at the first
start: "config3.txt" (atlas code, local maps, language, and the hosts of the globe's servers,
here our stand-in on 127.0.0.1:8123 with its certificate authority, so that the sample login
verifies TLS), "settings3.txt" and "settings3_intel.txt" (the start view, typed tab-separated
lines: name, type, value), the style sheet "Stylesheets/main.qss" and Qt's German
translation "translations/qt_de.qm" from Debian's Qt.

The stand-in's certificate and key are made once into <build>/globeserver/ (cert.pem,
key.pem); tools/globeserver/globeserver.py uses them when it is started without --tls-cert.
"config3.txt" names the certificate relative to the program folder <build>/Sphaerix."""

import os
import shutil
import subprocess
import sys

STANDIN = "127.0.0.1:8123"
QT_TRANSLATIONS = ["/usr/share/qt5/translations/qt_de.qm"]
QT_TRANSLATION_MODULES = ["qtbase_de.qm", "qtscript_de.qm", "qtmultimedia_de.qm",
                          "qtxmlpatterns_de.qm"]

# Flags on at the first start: borders, country and sea names, town sizes, town names,
# interactions, halo, stars and the centre cross. The last four are the ones the program
# switches on itself at a first start; the main menu's boxes read them from this file, so it
# says the same. The two capital layers stay off, as in the program's own start-up set: either
# of them shows nothing but capitals, and no other town at all.
START_FLAGS = {"LegGradnetzBt": 0, "LegStaatsGrBt": 1, "LegStaatsNaBt": 1, "LegMeeresNaBt": 1,
               "Leg3MillionBt": 1, "Leg1bis3MillBt": 1, "Leg500000Bt": 1, "Leg100000Bt": 1,
               "LegCapitals1Bt": 0, "LegCapitals2Bt": 0, "LegTownNames": 1,
               "Opt_Interactions": 1, "Opt_Halo": 1, "Opt_Stars": 1, "Opt_Cross": 1,
               "ProfileButton": 1}


def typed_lines(entries):
    out = []
    for name in sorted(entries, key=lambda n: n.encode("utf-8")):
        kind, value = entries[name]
        out.append("%s\t%s\t%s\r\n" % (name, kind, value))
    return "".join(out)


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write(text)


def standin_certificate(build_dir):
    """Path of the stand-in's certificate (made once), or "" without openssl."""
    if not build_dir:
        return ""
    folder = os.path.join(build_dir, "globeserver")
    cert = os.path.join(folder, "cert.pem")
    if os.path.exists(cert):
        return cert
    os.makedirs(folder, exist_ok=True)
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(
        __file__))), "globeserver"))
    import globeserver  # noqa: E402
    made = globeserver.make_certificate(folder)
    return made[0] if made else ""


def view(latitude_angle, longitude_angle, altitude):
    """A view: "Longitude" holds the engine's latitude angle and "Latitude" its longitude
    angle (their names are crossed, and the saved files keep it so)."""
    entries = {name: ("INT", value) for name, value in START_FLAGS.items()}
    entries.update({"Longitude": ("DBL", "%g" % latitude_angle),
                    "Latitude": ("DBL", "%g" % longitude_angle),
                    "Altitude": ("DBL", "%g" % altitude),
                    "Landscape": ("INT", 1), "LinkMode": ("INT", 1)})
    return typed_lines(entries)


def write_settings(daten, build_dir):
    ca = standin_certificate(build_dir)
    # The sample atlas is the default atlas and the first of the two atlases the pipe serves.
    config = {"ATLASCODE": ("INT", 900100), "LOCALMAPS": ("INT", 0), "LANGUAGE": ("STR", "GER"),
              "PIPE_ATLAS1": ("INT", 900100), "PIPE_ISBN1": ("STR", "978-3-00-900100-6"),
              "PIPE_ATLAS2": ("INT", 623501), "PIPE_ISBN2": ("STR", "978-3-00-623501-3")}
    for key in ("SERVER_DATA", "SERVER_MAPS", "SERVER_CATALOGUE", "SERVER_OVERLAY",
                "SERVER_ACCOUNT", "SERVER_HELP", "SERVER_AERIAL"):
        config[key] = ("STR", STANDIN)
    if ca:
        # Relative to the program's folder, build/Sphaerix, where the globe resolves it: the
        # user's copy of this file then holds for another checkout or a moved build too.
        config["LOGIN_CA_FILE"] = ("STR", os.path.join(os.pardir, os.path.relpath(ca, build_dir)))
    write_text(os.path.join(daten, "config3.txt"), typed_lines(config))
    # Whole globe over the Atlantic and Europe; the Intel default looks at Europe closer.
    write_text(os.path.join(daten, "settings3.txt"), view(-30, -100, 12800))
    write_text(os.path.join(daten, "settings3_intel.txt"), view(-50, -100, 3000))
    write_text(os.path.join(daten, "Stylesheets", "main.qss"),
               "QDialog { background-color: rgb(8, 118, 178); }\n"
               # The forms place most buttons at fixed sizes (Szene speichern 110 x 20,
               # Zusatzinfo 80 x 24, Uebernehmen 90 x 24): a wider padding cuts their words.
               "QPushButton { padding: 1px 3px; }\n"
               "QLineEdit { padding: 2px; }\n"
               # The headline's fold and close buttons have no text: their pictures fill them.
               "QPushButton#hideButton, QPushButton#closeButton { padding: 0px; border: none; }\n"
               "QPushButton#hideButton { image: url(daten/Stylesheets/titel_minimieren.png); }\n"
               "QPushButton#hideButton:checked"
               " { image: url(daten/Stylesheets/titel_wiederherstellen.png); }\n"
               "QPushButton#closeButton { image: url(daten/Stylesheets/titel_schliessen.png); }\n")
    for source in QT_TRANSLATIONS:
        if os.path.exists(source):
            target = os.path.join(daten, "translations", "qt_de.qm")
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(source, target)
            # qt_de.qm only names the module catalogues it is made of; without them beside it
            # it does not load and Qt's own dialogs stay English.
            folder = os.path.dirname(source)
            for module in QT_TRANSLATION_MODULES:
                path = os.path.join(folder, module)
                if not os.path.exists(path):
                    raise RuntimeError(path + " not found (Debian package qttranslations5-l10n)")
                shutil.copyfile(path, os.path.join(os.path.dirname(target), module))
            break
    else:
        raise RuntimeError("qt_de.qm not found (Debian package qttranslations5-l10n)")
