# -*- coding: utf-8 -*-
"""Small run-time files of the globe: the night globe's shader sources (copied from the
program's own shaders) and the game-controller mappings SDL reads at start."""

import os
import shutil

# SDL's virtual controller as the controller test attaches it (bus 0xFF, vendor 0x1209,
# product 0x0001, driver "v" with its controller flag; the name checksum is left 0 so every
# name matches). Axes in SDL's controller order: left stick x/y, right stick x/y, left and
# right trigger.
CONTROLLER_MAPPINGS = [
    "ff000000091200000100000000007601,Sphaerix Virtual Pad,"
    "a:b0,b:b1,x:b2,y:b3,back:b4,start:b6,leftshoulder:b9,rightshoulder:b10,"
    "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,platform:Linux,",
]


def write_night_files(daten, shader_dir):
    folder = os.path.join(daten, "nighttime", "shader")
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(os.path.join(shader_dir, "nighttime.vert"), os.path.join(folder, "night.vert"))
    shutil.copyfile(os.path.join(shader_dir, "nighttime.frag"), os.path.join(folder, "night.frag"))
    with open(os.path.join(daten, "gamecontrollerdb.txt"), "w", encoding="ascii") as f:
        f.write("# Game controller mappings of Sphaerix\n")
        for line in CONTROLLER_MAPPINGS:
            f.write(line + "\n")
