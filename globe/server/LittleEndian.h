// Little-endian fields of the map data files, read and written byte by byte so that the
// layouts do not depend on the compiler's structure padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline uint32_t GetLE32(const unsigned char *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline int32_t GetLE32s(const unsigned char *p)
{
    return int32_t(GetLE32(p));
}

// Turns a block of little-endian 16-bit samples into host order in place.
inline void LE16SamplesToHost(unsigned char *samples, size_t bytes)
{
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        const int16_t v = int16_t(samples[i] | samples[i + 1] << 8);
        std::memcpy(samples + i, &v, 2);
    }
}

inline double GetLEDouble(const unsigned char *p)
{
    const uint64_t bits = uint64_t(GetLE32(p)) | uint64_t(GetLE32(p + 4)) << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void PutLE32(unsigned char *p, uint32_t value)
{
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
    p[3] = uint8_t(value >> 24);
}

inline void PutLEDouble(unsigned char *p, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutLE32(p, uint32_t(bits));
    PutLE32(p + 4, uint32_t(bits >> 32));
}
