// Fixed 128-byte head of every request body to the file service: who, which folder and file,
// and what to do. An upload's bytes follow it directly. Integers are little-endian.
#pragma once

#include <cstdint>

struct SServerFileHeader
{
    enum ECommand { SAVE = 0, LOAD = 1, REMOVE = 3 };
    static const int32_t kMagic = 5551;
    static const int kNameSize = 32;

    // All zero but the magic.
    SServerFileHeader();

    // Fills the header for one request. False, with every name left empty, when a name does
    // not fit its 32-byte field: a cut name would address another file on the server.
    bool Init(int command, const char *user, const char *folder, const char *file);
    // Sum of the bytes 16 to 127 into the checksum.
    void CalcChecksum();

    const unsigned char *Bytes() const { return reinterpret_cast<const unsigned char *>(this); }

    int32_t mMagic;
    int32_t mChecksum;
    int32_t mCommand;
    int32_t mReserved;
    char mUser[kNameSize];
    char mFolder[kNameSize];
    char mFile[kNameSize];
    char mReserved2[16];
};

static_assert(sizeof(SServerFileHeader) == 128, "the file service reads exactly 128 bytes");
