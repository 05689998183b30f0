/*
 * Computes MD5 digests piece by piece, and adds helpers that load a file into memory and
 * upper-case a string. Update counts the bytes and hands each full 64-byte block to transform,
 * which mixes it into mA to mD; an incomplete block waits in mBuffer. Final pads the message
 * through Update itself and writes mDigest, which HexDigest turns into text. mCountLow and
 * mCountHigh form one 64-bit byte count, and its remainder modulo 64 is also the fill level of
 * mBuffer, so the two must change together.
 */
#include "util/CMd5.h"

#include "util/CFileIO.h"

#include <QtEndian>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

// n must stay within 1 to 31: with 0 the right shift would be by 32, which is undefined for a
// 32-bit value. The steps below use 4 to 23.
inline uint32_t rotl(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// The four round functions of RFC 1321 in their usual branch-free forms.
inline uint32_t roundF(uint32_t x, uint32_t y, uint32_t z)
{
    // Takes the bit of y where x has a 1 and the bit of z where x has a 0.
    return z ^ (x & (y ^ z));
}
inline uint32_t roundG(uint32_t x, uint32_t y, uint32_t z)
{
    // Takes the bit of x where z has a 1 and the bit of y where z has a 0.
    return y ^ (z & (x ^ y));
}
inline uint32_t roundH(uint32_t x, uint32_t y, uint32_t z)
{
    return x ^ y ^ z;
}
inline uint32_t roundI(uint32_t x, uint32_t y, uint32_t z)
{
    return y ^ (x | ~z);
}

// Only a is written. The additions rely on unsigned wrap-around modulo 2^32. F is a template
// argument, so the round function is fixed at compile time and can be inlined.
template <uint32_t (*F)(uint32_t, uint32_t, uint32_t)>
inline void step(uint32_t &a, uint32_t b, uint32_t c, uint32_t d, uint32_t m, uint32_t t, int s)
{
    a = b + rotl(a + F(b, c, d) + m + t, s);
}

// Bytes read per chunk by UpdateFromFile: memory stays bounded and the chunk stays in cache.
const size_t kFileChunk = 64 * 1024;

} // namespace

CMd5::CMd5()
{
    Init();
    // Init leaves mDigest alone, so it is cleared here; HexDigest before the first Final then
    // gives 32 zeros. A finished digest likewise stays readable after a new Init.
    std::memset(mDigest, 0, sizeof mDigest);
}

void CMd5::Init()
{
    // The starting values are fixed by RFC 1321; any other value changes every digest.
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
    // MD5 reads its words little-endian, so the conversion gives the same digest on hosts of
    // either byte order.
    for (int i = 0; i < 16; ++i)
        m[i] = qFromLittleEndian<uint32_t>(block + 4 * i);
    uint32_t a = mA, b = mB, c = mC, d = mD;

    // The variables change roles from call to call instead of being moved. Each step reads what
    // the one before it wrote, so the order is fixed.
    step<roundF>(a, b, c, d, m[0], 0xd76aa478, 7);
    step<roundF>(d, a, b, c, m[1], 0xe8c7b756, 12);
    step<roundF>(c, d, a, b, m[2], 0x242070db, 17);
    step<roundF>(b, c, d, a, m[3], 0xc1bdceee, 22);
    step<roundF>(a, b, c, d, m[4], 0xf57c0faf, 7);
    step<roundF>(d, a, b, c, m[5], 0x4787c62a, 12);
    step<roundF>(c, d, a, b, m[6], 0xa8304613, 17);
    step<roundF>(b, c, d, a, m[7], 0xfd469501, 22);
    step<roundF>(a, b, c, d, m[8], 0x698098d8, 7);
    step<roundF>(d, a, b, c, m[9], 0x8b44f7af, 12);
    step<roundF>(c, d, a, b, m[10], 0xffff5bb1, 17);
    step<roundF>(b, c, d, a, m[11], 0x895cd7be, 22);
    step<roundF>(a, b, c, d, m[12], 0x6b901122, 7);
    step<roundF>(d, a, b, c, m[13], 0xfd987193, 12);
    step<roundF>(c, d, a, b, m[14], 0xa679438e, 17);
    step<roundF>(b, c, d, a, m[15], 0x49b40821, 22);

    // The word index now starts at 1 and advances by 5 modulo 16: 1, 6, 11, 0 and so on.
    step<roundG>(a, b, c, d, m[1], 0xf61e2562, 5);
    step<roundG>(d, a, b, c, m[6], 0xc040b340, 9);
    step<roundG>(c, d, a, b, m[11], 0x265e5a51, 14);
    step<roundG>(b, c, d, a, m[0], 0xe9b6c7aa, 20);
    step<roundG>(a, b, c, d, m[5], 0xd62f105d, 5);
    step<roundG>(d, a, b, c, m[10], 0x02441453, 9);
    step<roundG>(c, d, a, b, m[15], 0xd8a1e681, 14);
    step<roundG>(b, c, d, a, m[4], 0xe7d3fbc8, 20);
    step<roundG>(a, b, c, d, m[9], 0x21e1cde6, 5);
    step<roundG>(d, a, b, c, m[14], 0xc33707d6, 9);
    step<roundG>(c, d, a, b, m[3], 0xf4d50d87, 14);
    step<roundG>(b, c, d, a, m[8], 0x455a14ed, 20);
    step<roundG>(a, b, c, d, m[13], 0xa9e3e905, 5);
    step<roundG>(d, a, b, c, m[2], 0xfcefa3f8, 9);
    step<roundG>(c, d, a, b, m[7], 0x676f02d9, 14);
    step<roundG>(b, c, d, a, m[12], 0x8d2a4c8a, 20);

    // Here the index starts at 5 and advances by 3 modulo 16.
    step<roundH>(a, b, c, d, m[5], 0xfffa3942, 4);
    step<roundH>(d, a, b, c, m[8], 0x8771f681, 11);
    step<roundH>(c, d, a, b, m[11], 0x6d9d6122, 16);
    step<roundH>(b, c, d, a, m[14], 0xfde5380c, 23);
    step<roundH>(a, b, c, d, m[1], 0xa4beea44, 4);
    step<roundH>(d, a, b, c, m[4], 0x4bdecfa9, 11);
    step<roundH>(c, d, a, b, m[7], 0xf6bb4b60, 16);
    step<roundH>(b, c, d, a, m[10], 0xbebfbc70, 23);
    step<roundH>(a, b, c, d, m[13], 0x289b7ec6, 4);
    step<roundH>(d, a, b, c, m[0], 0xeaa127fa, 11);
    step<roundH>(c, d, a, b, m[3], 0xd4ef3085, 16);
    step<roundH>(b, c, d, a, m[6], 0x04881d05, 23);
    step<roundH>(a, b, c, d, m[9], 0xd9d4d039, 4);
    step<roundH>(d, a, b, c, m[12], 0xe6db99e5, 11);
    step<roundH>(c, d, a, b, m[15], 0x1fa27cf8, 16);
    step<roundH>(b, c, d, a, m[2], 0xc4ac5665, 23);

    // Here the index starts at 0 and advances by 7 modulo 16.
    step<roundI>(a, b, c, d, m[0], 0xf4292244, 6);
    step<roundI>(d, a, b, c, m[7], 0x432aff97, 10);
    step<roundI>(c, d, a, b, m[14], 0xab9423a7, 15);
    step<roundI>(b, c, d, a, m[5], 0xfc93a039, 21);
    step<roundI>(a, b, c, d, m[12], 0x655b59c3, 6);
    step<roundI>(d, a, b, c, m[3], 0x8f0ccc92, 10);
    step<roundI>(c, d, a, b, m[10], 0xffeff47d, 15);
    step<roundI>(b, c, d, a, m[1], 0x85845dd1, 21);
    step<roundI>(a, b, c, d, m[8], 0x6fa87e4f, 6);
    step<roundI>(d, a, b, c, m[15], 0xfe2ce6e0, 10);
    step<roundI>(c, d, a, b, m[6], 0xa3014314, 15);
    step<roundI>(b, c, d, a, m[13], 0x4e0811a1, 21);
    step<roundI>(a, b, c, d, m[4], 0xf7537e82, 6);
    step<roundI>(d, a, b, c, m[11], 0xbd3af235, 10);
    step<roundI>(c, d, a, b, m[2], 0x2ad7d2bb, 15);
    step<roundI>(b, c, d, a, m[9], 0xeb86d391, 21);

    // Adding to the old state instead of replacing it chains this block to all earlier ones.
    mA += a;
    mB += b;
    mC += c;
    mD += d;
}

// Splits the input into a part that completes mBuffer, whole blocks, and a rest. With 60 bytes
// waiting and 100 new ones, 4 complete the buffer, 64 are hashed in place and 32 are kept; the
// count of 160 modulo 64 is again 32.
void CMd5::Update(const void *bytes, size_t length)
{
    const uint8_t *p = static_cast<const uint8_t *>(bytes);
    // Must be read before the count is raised, as it tells where the waiting bytes end.
    size_t used = mCountLow % 64;
    const uint64_t count = (uint64_t(mCountHigh) << 32 | mCountLow) + length;
    mCountLow = uint32_t(count);
    mCountHigh = uint32_t(count >> 32);
    if (used > 0) {
        const size_t take = std::min(length, 64 - used);
        std::memcpy(mBuffer + used, p, take);
        p += take;
        length -= take;
        // The block is still incomplete, and transform always consumes 64 bytes.
        if (used + take < 64)
            return;
        transform(mBuffer);
    }
    // Whole blocks straight from the caller's bytes.
    for (; length >= 64; p += 64, length -= 64)
        transform(p);
    // mBuffer is free at this point, so the rest goes to its start.
    if (length > 0)
        std::memcpy(mBuffer, p, length);
}

const uint8_t *CMd5::Final()
{
    // Taken before the padding, because Update counts the padding bytes too.
    const uint64_t bits = (uint64_t(mCountHigh) << 32 | mCountLow) * 8;
    static const uint8_t padding[64] = {0x80};
    const size_t used = mCountLow % 64;
    // Fills up to 56 modulo 64 so that the 8 length bytes end a block. At least one byte, the
    // 0x80, is always added: 3 used bytes need 53, 56 need a full 64, and 60 need 60.
    const size_t padLength = used < 56 ? 56 - used : 120 - used;
    Update(padding, padLength);
    uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i)
        lengthBytes[i] = uint8_t(bits >> (8 * i));
    // Completes the last block, so transform has run and mA to mD are final below.
    Update(lengthBytes, 8);
    const uint32_t words[4] = {mA, mB, mC, mD};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            mDigest[i * 4 + j] = uint8_t(words[i] >> (8 * j));
    }
    // Zeros are not the MD5 starting values, so an Update after this would not begin a valid
    // digest.
    mA = mB = mC = mD = 0;
    mCountLow = mCountHigh = 0;
    std::memset(mBuffer, 0, sizeof mBuffer);
    return mDigest;
}

// High half of each byte first, in lower case: 0xA7 becomes "a7".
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
    // unique_ptr does not call fclose on a null pointer, so a null path and a failed open both end
    // at the test below.
    std::unique_ptr<FILE, int (*)(FILE *)> file(
        path ? std::fopen(path, "rb") : nullptr, std::fclose);
    if (!file)
        return 0;
    // A file that turns out empty or unreadable leaves the digest as it was.
    const CMd5 before = *this;
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[kFileChunk]);
    uint64_t total = 0;
    size_t got = 0;
    while ((got = std::fread(chunk.get(), 1, kFileChunk, file.get())) > 0) {
        Update(chunk.get(), got);
        total += got;
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
    // Blocks already hashed cannot be undone, hence the restored copy.
    if (std::ferror(file.get()) || total == 0) {
        *this = before;
        return 0;
    }
    return 1;
}

// The caller frees the result with delete[]. *size is written even when null is returned, so test
// the pointer and not the size.
char *ReadWholeFile(const char *path, long long *size)
{
    *size = GetFileSize(path);
    if (*size <= 0)
        return nullptr;
    std::ifstream in(path, std::ios_base::binary);
    if (!in.is_open())
        return nullptr;
    // One byte more than the file for the terminating zero; nothrow turns a failed allocation into
    // the null result.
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

// Works byte by byte in the current C locale. The cast matters because toupper is undefined for
// negative char values other than EOF.
void StringToUpper(std::string *text)
{
    for (char &c : *text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
}
