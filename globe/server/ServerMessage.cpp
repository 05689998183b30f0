/*
 * Decodes messages straight from the received bytes without copying names. The small checks guard
 * the head, and ForEachTownRecord walks the variable-length records, testing each against the
 * remaining size before it is read.
 */
#include "server/ServerMessage.h"

#include "server/LittleEndian.h"
#include "server/SOrt.h"

#include <cstring>

namespace {

const unsigned char *bytes(const char *data)
{
    return reinterpret_cast<const unsigned char *>(data);
}

// The bits are assembled as an integer and then copied, which avoids unaligned access and works on
// either byte order.
float getFloat(const unsigned char *p)
{
    const uint32_t bits = GetLE32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

bool HasMessageTag(const char *data, int size)
{
    return data && size >= 4 && std::memcmp(data, "IMSG", 4) == 0;
}

int ServerMessageType(const char *data, int size)
{
    if (!HasMessageTag(data, size) || size < kServerMessageHead)
        return EMSG_NONE;
    return GetLE32s(bytes(data) + 4);
}

bool IsJpegData(const char *data, int size)
{
    return data && size > 2 && bytes(data)[0] == 0xFF && bytes(data)[1] == 0xD8;
}

int ForEachTownRecord(const char *data, int size,
    const std::function<void(const SOrt &record, const char *name)> &visit)
{
    if (!data || size < kServerMessageHead + 4)
        return 0;
    const int count = GetLE32s(bytes(data) + kServerMessageHead);
    int offset = kServerMessageHead + 4;
    int read = 0;
    for (int i = 0; i < count; ++i) {
        // Comparing what remains, rather than adding to offset, cannot overflow, and a count
        // larger than the data simply ends here.
        if (size - offset < SOrt::kWireSize)
            break;
        const unsigned char *p = bytes(data) + offset;
        SOrt record;
        record.mReserved = GetLE32s(p);
        record.mLongitude = getFloat(p + 4);
        record.mLatitude = getFloat(p + 8);
        record.mHeight = getFloat(p + 12);
        record.mPopulation = GetLE32(p + 16);
        record.mNameLength = GetLE32s(p + 20);
        record.mTownId = GetLE32s(p + 24);
        record.mCountry[0] = char(p[28]);
        record.mCountry[1] = char(p[29]);
        record.mFlags = int8_t(p[30]);
        record.mUnused = p[31];
        // With size 50 and offset 12, 38 bytes remain, so the name may have at most 6.
        if (record.mNameLength < 0 || record.mNameLength > size - offset - SOrt::kWireSize)
            break;
        // The name points into the message and has no terminator; the visitor must go by
        // mNameLength.
        visit(record, data + offset + SOrt::kWireSize);
        offset += SOrt::kWireSize + record.mNameLength;
        ++read;
    }
    return read;
}
