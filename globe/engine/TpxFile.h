// The hand-off file ".tpxfile" through which the atlas program names the map to show: the
// magic "mTPX", two ints 1, then eight payload ints (32, 1, atlas, part, page, map, time
// slice, last), all 32-bit little-endian; 44 bytes.
#pragma once

// Reads the payload into the caller's eight ints. False, with the payload untouched, for a
// file that cannot be opened, is shorter than the record or lacks the magic.
bool ReadTpxFile(const char *path, int payload[8]);

// Writes "tpx_<atlas>_<part>_<page>_<map>.tpxfile" into the working folder.
void WriteTpxFile(int atlas, int part, int page, int map, int timeSlice, int last);
void WriteTpxRecord(const int payload[8]);
