# -*- coding: utf-8 -*-
"""The data server's binary messages: "IMSG", int32 type, payload (little-endian), and the
32-byte town record that types 8 (towns of a segment) and 13 (town search) carry."""

import struct

TOWN_RECORD = struct.Struct("<ifffIii2sbx")
assert TOWN_RECORD.size == 32

FILE_MISSING = 1
FILE_CONTENT = 2
READ_ERROR = 4
FILE_LIST = 7
SEGMENT_TOWNS = 8
TOWN_SEARCH = 13
MAP_CACHE_FILE = 14

# Columns of the globe's segment grid per level; rows are half as many.
SEGMENT_COLUMNS = [10, 20, 50, 100, 200, 400, 800, 1600, 4800, 9600, 15360, 30720, 61440,
                   122880, 245760]


def message(kind, payload=b""):
    return b"IMSG" + struct.pack("<i", kind) + payload


def town_record(town):
    name = town["name"].encode("latin-1")
    head = TOWN_RECORD.pack(0, town["lon"], town["lat"], town.get("height", 0.0),
                            town["population"], len(name), town["id"],
                            town["country"].encode("ascii"), town.get("flags", 0))
    return head + name


def towns_message(kind, towns):
    return message(kind, struct.pack("<i", len(towns)) + b"".join(town_record(t) for t in towns))


def segment_of(level, lon, lat):
    """Column and row of a position on a grid level, as the globe computes them."""
    columns = SEGMENT_COLUMNS[level]
    rows = columns // 2
    return int((lon + 180.0) / 360.0 * columns), int((90.0 - lat) / 180.0 * rows)
