// Segment containers (".scont"): the data of a square block of 2^Bits x 2^Bits segments of
// one type and level in one file: a 32-byte header, an index of 8-byte entries (offset from
// the file start, size; offset 0 = empty), row by row, and the segments' bytes behind it.
// The operations hold no state; each opens, uses and closes the file.
#pragma once

#include <cstdint>
#include <string>

class CSegment;

typedef uint32_t segindex_t;

struct SSegmentIndex
{
    segindex_t mOffset = 0;
    uint32_t mSize = 0;
};

struct SSegmentContainerHeader
{
    char mIdent[4] = {'s', 'C', 'O', 'N'};
    uint8_t mMark = 32;
    int32_t Version = 0x00010001;
    int32_t Level = 0;
    int32_t SegType = 0;
    int32_t Bits = 0;
    int32_t XsegShift = 0;
    int32_t YsegShift = 0;

    static const int kSize = 32;
    void Write(unsigned char out[kSize]) const;
    void Read(const unsigned char in[kSize]);
};

class CSegmentContainer
{
public:
    static const int kMinBits = 1;
    static const int kMaxBits = 13;

    // Writes the header and an index of empty entries, replacing any file of that name.
    // 1 on success, 0 when the file could not be written or Bits is outside 1..13.
    static int CreateSegmentContainer(
        const char *path, int bits, int segType, int level, int xsegShift, int ysegShift);
    // One index entry in place; false when the file cannot be updated.
    static bool WriteIndex(const char *path, int entry, uint32_t offset, uint32_t size);
    // Stores the segment in its container (created when missing) and returns the container's
    // path; empty when the container cannot be created or written. A missing input file
    // stores nothing and still returns the path. Without data only the entry is written.
    static std::string AddSegment(
        const char *inputFile, const char *folder, int bits, int type, int level, int xs, int ys);
    static std::string AddSegment(
        const char *folder, int bits, const void *data, int length, const CSegment &segment);
    // False when the file cannot be opened; an entry that cannot be read gives 0 and 0.
    static bool GetSegmentIndex(
        const std::string &path, int bits, int xs, int ys, uint32_t *offset, uint32_t *size);
    static void GetSegmentIndex(
        const char *path, int bits, int xs, int ys, uint32_t *offset, uint32_t *size);
    static bool HasSegment(const char *folder, int bits, const CSegment &segment);
    static bool HasSegment(const char *folder, int bits, int type, int level, int xs, int ys);
    // Copies the segment's bytes into the output file (an empty entry gives an empty file);
    // false when the container cannot be opened, the entry points outside the container or
    // the output cannot be written.
    static bool GetSegment(
        const char *outputPath, const char *folder, int bits, int type, int level, int xs, int ys);
    static void PrintInfo(const char *path);

    // folder "/" type "_" level "_" (xs >> bits) "_" (ys >> bits) ".scont"
    static std::string ContainerPath(
        const char *folder, int bits, int type, int level, int xs, int ys);
    static int EntryNumber(int bits, int xs, int ys);
};

// File functions of the containers' tools.
// New buffer with the first count bytes of the file; null when it cannot be opened or is
// shorter.
char *ReadFileHeadBytes(const char *path, int count);
