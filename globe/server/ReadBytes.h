// Reading a known number of bytes of a map data file into a text buffer.
#pragma once

class QIODevice;

// The next count bytes of the device in a new array with a 0 after them (owned by the
// caller); nullptr when fewer than count bytes could be read.
char *ReadTerminatedBytes(QIODevice &device, int count);
