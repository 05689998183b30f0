#pragma once
// MD5 digest (RFC 1321), used to sign catalogue requests.

#include <cstdint>
#include <string>

class CMd5
{
public:
    CMd5();
    void Init();
    void Update(const void *bytes, size_t length);
    // The 16-byte digest inside the object; the state is cleared, a new digest needs Init.
    const uint8_t *Final();
    std::string HexDigest() const;
    // Adds the file's bytes, read in fixed chunks (any size); 1, or 0 with the state unchanged
    // for a missing, empty or unreadable file.
    int UpdateFromFile(const char *path);

private:
    void transform(const uint8_t block[64]);

    uint32_t mA, mB, mC, mD;
    uint32_t mCountLow, mCountHigh;
    uint8_t mBuffer[64];
    uint8_t mDigest[16];
};

// The whole file in a new NUL-terminated buffer; null for a missing or empty file.
char *ReadWholeFile(const char *path, long long *size);
void StringToUpper(std::string *text);
