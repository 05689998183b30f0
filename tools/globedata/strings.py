# -*- coding: utf-8 -*-
"""The text table "daten/strings.tabsv" from texts.tsv: one line per text, number, German and
English text separated by tabs, every line ended (the globe skips a last line without one)."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write_text_table(daten):
    lines = []
    with open(os.path.join(HERE, "texts.tsv"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 3 or not fields[0].isdigit():
                raise ValueError("texts.tsv: bad line %r" % line)
            lines.append(line + "\n")
    with open(os.path.join(daten, "strings.tabsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(lines))
