// The data server's binary messages: the tag "IMSG", an int32 message type and a payload
// (integers little-endian).
//
//   offset 0  4 bytes  "IMSG"
//   offset 4  int32    type (EServerMessage)
//   offset 8  ...      payload
//
// Town messages (types 8 and 13) carry an int32 count at offset 8 and from offset 12 that
// many town records: 32 bytes (SOrt) followed by the record's name bytes (Latin-1, not
// terminated).
#pragma once

#include <functional>

struct SOrt;

enum EServerMessage {
    EMSG_FILE_MISSING = 1, // the requested file cannot be delivered
    EMSG_FILE = 2, // file content (legend pictures)
    EMSG_READ_ERROR = 4,
    EMSG_FILE_LIST = 7, // file content (map file lists)
    EMSG_SEGMENT_TOWNS = 8,
    EMSG_TOWN_SEARCH = 13,
    EMSG_MAP_CACHE_FILE = 14,
    EMSG_NONE = 15 // not a message: too short or without the tag
};

constexpr int kServerMessageHead = 8;

// True when the bytes begin with the tag "IMSG".
bool HasMessageTag(const char *data, int size);
// The type of a complete message head; EMSG_NONE without the tag or when the head is cut
// short (fewer than 8 bytes), so nothing past the end is read.
int ServerMessageType(const char *data, int size);
// True for more than 2 bytes that begin like a JPEG file (FF D8).
bool IsJpegData(const char *data, int size);

// Hands every complete town record of a type-8 or type-13 message to the visitor, in order:
// the record's 32 bytes decoded (its name pointer left null) and its name bytes. Stops at
// the first record that would reach past the end or announces a negative name length.
// Returns the number of records handed over; a count of 0 or below gives none.
int ForEachTownRecord(const char *data, int size,
    const std::function<void(const SOrt &record, const char *name)> &visit);
