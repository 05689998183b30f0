/*
 * Builds the request header in place, its fields being the wire layout itself. Init clears
 * everything first, so unused bytes after a name are zero and enter the checksum as such.
 */
#include "server/SServerFileHeader.h"

#include <cstring>

namespace {

// The name with its terminating zero into the field; false when it does not fit.
bool copyName(char *field, const char *name)
{
    const char *text = name ? name : "";
    const size_t length = std::strlen(text);
    if (length >= size_t(SServerFileHeader::kNameSize))
        return false;
    std::memcpy(field, text, length + 1);
    return true;
}

} // namespace

SServerFileHeader::SServerFileHeader()
{
    std::memset(this, 0, sizeof *this);
    mMagic = kMagic;
}

bool SServerFileHeader::Init(int command, const char *user, const char *folder, const char *file)
{
    std::memset(this, 0, sizeof *this);
    mMagic = kMagic;
    if (!copyName(mUser, user) || !copyName(mFolder, folder) || !copyName(mFile, file)) {
        // One call clears the three adjacent name fields, including names already copied before
        // the one that failed; 31 characters is the longest that fits.
        std::memset(mUser, 0, sizeof mUser + sizeof mFolder + sizeof mFile);
        return false;
    }
    CalcChecksum();
    mCommand = command;
    return true;
}

void SServerFileHeader::CalcChecksum()
{
    const unsigned char *bytes = Bytes();
    int32_t sum = 0;
    // The sum starts after the four leading integers, so setting the command afterwards does not
    // change it.
    for (int i = 16; i < 128; ++i)
        sum += bytes[i];
    mChecksum = sum;
}
