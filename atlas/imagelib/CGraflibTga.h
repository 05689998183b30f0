// Truevision TGA files: reads uncompressed and run-length types of 8 to 32 bits, writes the
// run-length form.
#include "imagelib/ImagelibBuild.h"

#if (IMAGELIB_RARO3Z && !defined(IMAGELIB_CGRAFLIBTGA_R3Z))                                        \
    || (!IMAGELIB_RARO3Z && !defined(IMAGELIB_CGRAFLIBTGA_PLAIN))
#if IMAGELIB_RARO3Z
#define IMAGELIB_CGRAFLIBTGA_R3Z
#else
#define IMAGELIB_CGRAFLIBTGA_PLAIN
#endif

#include "imagelib/CGraflib.h"

#include <cstddef>
#include <memory>

IMAGELIB_NS_BEGIN

class CTgaKompbase;

class CGraflibTga : public CGraflib
{
public:
    CGraflibTga();
    ~CGraflibTga() override;

    bool Read(const char *path, CFileRange *range = nullptr) override;
#if !IMAGELIB_RARO3Z
    // Writes into file at its position when one is given; 18 + packet bytes, 0 on failure.
    int Write(const char *path, int option = 0, MRB_CFileIO *file = nullptr) override;
    bool OpenWriteLine(const char *path) override;
    void WriteLine(const unsigned char *row) override;
    void CloseWriteLine() override;
#else
    int Write(const char *path) override;
    bool OpenWriteLine(const char *) override
    {
        return false;
    }
    void WriteLine(const unsigned char *) override { }
    void CloseWriteLine() override { }
    // The image lies in memory the caller keeps (a palette points into it).
    bool ReadFromMemory(const unsigned char *memory, size_t length);
    bool ReadFromBuffer(const unsigned char *buffer, size_t length);
#endif
    bool OpenReadLine(const char *) override
    {
        return false;
    }
    void ReadLine(unsigned char *) override { }
    void CloseReadLine() override { }

private:
    int decode(const unsigned char *bytes, size_t length, unsigned char *target, size_t targetSize,
        bool paletteInPlace);
    // decode, with running out of memory answered as a damaged file.
    int decodeGuarded(const unsigned char *bytes, size_t length, unsigned char *target,
        size_t targetSize, bool paletteInPlace);
    // 18 header bytes for the record; image type 0 for an unsupported depth.
    void buildHeader(unsigned char header[18]) const;

#if !IMAGELIB_RARO3Z
    MRB_CFileIO m_file;
#endif
    std::unique_ptr<CTgaKompbase> m_rowEncoder;
};

IMAGELIB_NS_END

#endif
