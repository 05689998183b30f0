"""Map pictures rendered by GMT (modern mode) from its installed coastline and border data.

Nothing is fetched: the remote data server is switched off and only the built-in GSHHG
coastlines, rivers and borders and the DCW country polygons are used. Every render of one map
uses the same region, projection and page, so the layer pictures line up pixel for pixel."""

import math
import os
import subprocess

EARTH_RADIUS_KM = 6371.0088
OFFLINE = ["GMT_DATA_SERVER", "off", "GMT_DATA_UPDATE_INTERVAL", "off", "GMT_VERBOSE", "e"]


def gmt_env(workdir, session):
    env = dict(os.environ)
    env.update({
        "GMT_SESSION_NAME": session,
        "GMT_USERDIR": os.path.join(workdir, "gmt-user"),
        "GMT_TMPDIR": workdir,
        "GMT_DATA_SERVER": "off",
        "HOME": workdir,
        "SOURCE_DATE_EPOCH": "0",
    })
    return env


def projection(map_def):
    return map_def["projection"].format(w="%.6fi" % (map_def["width"] / map_def["dpi"]))


def page_height_inch(map_def, workdir):
    out = subprocess.run(["gmt", "mapproject", "-R" + map_def["region"], "-J" + projection(map_def),
                          "-W", "-Di"], check=True, stdout=subprocess.PIPE, text=True,
                         env=gmt_env(workdir, "size"), cwd=workdir).stdout.split()
    return float(out[1])


def render_variant(map_def, variant, workdir):
    """One picture of a map; returns the PNG path. A transparent variant keeps its alpha."""
    name = "%s-%s" % (map_def["id"], variant["name"])
    vdir = os.path.join(workdir, name)
    os.makedirs(vdir, exist_ok=True)
    width_in = map_def["width"] / map_def["dpi"]
    height_in = page_height_inch(map_def, vdir)
    fmt = "PNG" if variant.get("transparent") else "png"
    rj = ["-R" + map_def["region"], "-J" + projection(map_def)]
    script = [["begin", name, fmt, "E%g" % map_def["dpi"]],
              ["set"] + OFFLINE + ["PS_MEDIA", "%.6fix%.6fi" % (width_in, height_in),
                                   "MAP_ORIGIN_X", "0i", "MAP_ORIGIN_Y", "0i",
                                   "PS_CHAR_ENCODING", "ISOLatin1+", "FONT_LABEL", "10p"]]
    inputs = {}
    for i, step in enumerate(variant["steps"]):
        module, args = step[0], list(step[1])
        if len(step) > 2:
            path = os.path.join(vdir, "input%d.txt" % i)
            with open(path, "w", encoding="latin-1") as f:
                f.write(step[2])
            args = [path] + args
            inputs[i] = path
        script.append([module] + args + rj)
    script.append(["end"])
    env = gmt_env(workdir, name)
    for command in script:
        subprocess.run(["gmt"] + command, check=True, env=env, cwd=vdir)
    return os.path.join(vdir, name + ".png")


def scale_bar(map_def, workdir, distance_km):
    """Pixels at level 0 that `distance_km` spans, measured on the projection at the map's
    reference latitude, and the map's scale number when printed at its render resolution."""
    lon0, lat0 = map_def["scale_at"]
    # Two points on the parallel whose great-circle distance is distance_km.
    half = distance_km / (2 * EARTH_RADIUS_KM)
    dlon = math.degrees(2 * math.asin(math.sin(half) / math.cos(math.radians(lat0))))
    points = "%.9f %.9f\n%.9f %.9f\n" % (lon0 - dlon / 2, lat0, lon0 + dlon / 2, lat0)
    out = subprocess.run(["gmt", "mapproject", "-R" + map_def["region"], "-J" + projection(map_def),
                          "-Di"], input=points, check=True, stdout=subprocess.PIPE, text=True,
                         env=gmt_env(workdir, "scale"), cwd=workdir).stdout.split()
    x1, y1, x2, y2 = (float(v) for v in out[:4])
    inches = math.hypot(x2 - x1, y2 - y1)
    pixels = inches * map_def["dpi"]
    scale_number = distance_km * 1000.0 / (inches * 0.0254)
    return pixels, scale_number


def round_scale(n):
    """A scale number to three significant digits, as printed atlases give it."""
    digits = int(math.floor(math.log10(n))) - 2
    return int(round(n / 10 ** digits) * 10 ** digits)
