"""What the data checks share: the list of problems found and the verdicts of the real tools
(xmllint, pngcheck). Each check script reports `errors` at its end."""

import subprocess
import xml.etree.ElementTree as ET

errors = []


def fail(text):
    errors.append(text)


def xmllint(path):
    """xmllint's verdict, then the document for the structural checks (None when not XML)."""
    r = subprocess.run(["xmllint", "--noout", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        fail("xmllint %s: %s" % (path, r.stderr.decode(errors="replace")))
        return None
    return ET.parse(path).getroot()


def pngcheck(path, what=None):
    """pngcheck's verdict on a PNG file, reported under `what` (the path unless given)."""
    r = subprocess.run(["pngcheck", "-q", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        fail("pngcheck %s: %s" % (what or path, r.stdout.decode(errors="replace").strip()))
