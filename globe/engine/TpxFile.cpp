/*
 * Reads and writes the 44-byte hand-off record. WriteTpxFile puts the constants 32 and 1 in front
 * of its arguments and passes the eight ints to WriteTpxRecord, which derives the file name from
 * payload[2] to payload[5].
 */
#include "engine/TpxFile.h"

#include "server/LittleEndian.h"
#include "util/AtomicFile.h"
#include "util/CFileIO.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
const char kMagic[4] = {'m', 'T', 'P', 'X'};
}

bool ReadTpxFile(const char *path, int payload[8])
{
    CFileIO file;
    if (!path || !file.OpenFileRead(path, std::ios_base::binary))
        return false;
    // The atlas program always writes the whole record with its magic; anything else is not
    // a hand-off file and must not load a map made of defaults.
    if (GetFileSize(path) < 44) {
        file.CloseFile();
        return false;
    }
    unsigned char header[12];
    unsigned char words[32];
    const bool ok = file.ReadBytes(header, sizeof header)
        && std::memcmp(header, kMagic, sizeof kMagic) == 0 && file.ReadBytes(words, sizeof words);
    file.CloseFile();
    if (!ok)
        return false;
    // Reached only after both reads succeeded, which keeps the caller's array untouched on
    // failure.
    for (int i = 0; i < 8; ++i)
        payload[i] = GetLE32s(words + 4 * i);
    return true;
}

void WriteTpxFile(int atlas, int part, int page, int map, int timeSlice, int last)
{
    const int payload[8] = {32, 1, atlas, part, page, map, timeSlice, last};
    WriteTpxRecord(payload);
}

void WriteTpxRecord(const int payload[8])
{
    char name[96];
    // Four ten-digit numbers make 55 characters, so 96 bytes hold the longest possible name.
    std::snprintf(name, sizeof name, "tpx_%u_%u_%u_%u.tpxfile", unsigned(payload[2]),
        unsigned(payload[3]), unsigned(payload[4]), unsigned(payload[5]));
    std::printf("File=%s\n", name);
    // Stdout is usually block-buffered on a pipe; the flush sends the name out at once.
    std::fflush(stdout);
    unsigned char bytes[44];
    std::memcpy(bytes, kMagic, 4);
    PutLE32(bytes + 4, 1);
    PutLE32(bytes + 8, 1);
    for (int i = 0; i < 8; ++i)
        PutLE32(bytes + 12 + 4 * i, uint32_t(payload[i]));
    WriteFileAtomically(name, reinterpret_cast<const char *>(bytes), qint64(sizeof bytes));
}
