#include "util/CMd5.h"

#include "util/CFileIO.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <new>

namespace {

const uint32_t kSine[64] = {0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a,
    0xa8304613, 0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453,
    0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8,
    0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9,
    0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5,
    0x1fa27cf8, 0xc4ac5665, 0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92,
    0xffeff47d, 0x85845dd1, 0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235,
    0x2ad7d2bb, 0xeb86d391};
const int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9, 14, 20, 5,
    9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16,
    23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

inline uint32_t rotl(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

} // namespace

CMd5::CMd5()
{
    Init();
    std::memset(mDigest, 0, sizeof mDigest);
}

void CMd5::Init()
{
    mA = 0x67452301;
    mB = 0xefcdab89;
    mC = 0x98badcfe;
    mD = 0x10325476;
    mCountLow = mCountHigh = 0;
    std::memset(mBuffer, 0, sizeof mBuffer);
}

void CMd5::transform(const uint8_t block[64])
{
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
        m[i] = uint32_t(block[i * 4]) | (uint32_t(block[i * 4 + 1]) << 8)
            | (uint32_t(block[i * 4 + 2]) << 16) | (uint32_t(block[i * 4 + 3]) << 24);
    }
    uint32_t a = mA, b = mB, c = mC, d = mD;
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const uint32_t tmp = d;
        d = c;
        c = b;
        b = b + rotl(a + f + kSine[i] + m[g], kShift[i]);
        a = tmp;
    }
    mA += a;
    mB += b;
    mC += c;
    mD += d;
}

void CMd5::Update(const void *bytes, size_t length)
{
    const uint8_t *p = static_cast<const uint8_t *>(bytes);
    size_t used = mCountLow % 64;
    const uint64_t count = (uint64_t(mCountHigh) << 32 | mCountLow) + length;
    mCountLow = uint32_t(count);
    mCountHigh = uint32_t(count >> 32);
    while (length > 0) {
        const size_t take = std::min(length, 64 - used);
        std::memcpy(mBuffer + used, p, take);
        used += take;
        p += take;
        length -= take;
        if (used == 64) {
            transform(mBuffer);
            used = 0;
        }
    }
}

const uint8_t *CMd5::Final()
{
    const uint64_t bits = (uint64_t(mCountHigh) << 32 | mCountLow) * 8;
    static const uint8_t padding[64] = {0x80};
    const size_t used = mCountLow % 64;
    const size_t padLength = used < 56 ? 56 - used : 120 - used;
    Update(padding, padLength);
    uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i)
        lengthBytes[i] = uint8_t(bits >> (8 * i));
    Update(lengthBytes, 8);
    const uint32_t words[4] = {mA, mB, mC, mD};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            mDigest[i * 4 + j] = uint8_t(words[i] >> (8 * j));
    }
    mA = mB = mC = mD = 0;
    mCountLow = mCountHigh = 0;
    std::memset(mBuffer, 0, sizeof mBuffer);
    return mDigest;
}

std::string CMd5::HexDigest() const
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : mDigest) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

int CMd5::UpdateFromFile(const char *path)
{
    long long size = 0;
    char *data = ReadWholeFile(path, &size);
    if (!data)
        return 0;
    Update(data, size_t(size));
    delete[] data;
    return 1;
}

char *ReadWholeFile(const char *path, long long *size)
{
    *size = GetFileSize(path);
    if (*size <= 0)
        return nullptr;
    std::ifstream in(path, std::ios_base::binary);
    if (!in.is_open())
        return nullptr;
    char *data = new (std::nothrow) char[size_t(*size) + 1];
    if (!data)
        return nullptr;
    in.read(data, std::streamsize(*size));
    // A short read would give a digest of part of the file.
    if (in.gcount() != std::streamsize(*size)) {
        delete[] data;
        return nullptr;
    }
    data[*size] = 0;
    return data;
}

void StringToUpper(std::string *text)
{
    for (char &c : *text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
}
