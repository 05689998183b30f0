// WebP images inside the library's small container ("WP", flags, bits), with a shortcut for
// images of one colour.
#pragma once

#include "imagelib/CGraflib.h"

class CGraflibWebp : public CGraflib
{
public:
    CGraflibWebp() = default;
    ~CGraflibWebp() override;

    bool Read(const char *path, CFileRange *range = nullptr) override;
    int Write(const char *path, int option = 0, MRB_CFileIO *file = nullptr) override;
    bool OpenReadLine(const char *path) override;
    void ReadLine(unsigned char *destination) override;
    void CloseReadLine() override;
    bool OpenWriteLine(const char *path) override;
    void WriteLine(const unsigned char *row) override;
    void CloseWriteLine() override;

    bool TestDataEqual();

    int32_t quality = 75;

private:
    bool ReadEmptyData(const unsigned char *bytes, int32_t available);
    bool readContainer(const char *path);
    bool parseContainer(const unsigned char *bytes, int32_t available, const char *path);

    MRB_CFileIO m_file;
    unsigned char *m_image = nullptr;
    unsigned char *m_cursor = nullptr;
    int32_t m_offset = 0;
    int32_t m_length = 0; // bytes of the container when a range gave them, else 0
    bool m_writeFailed = false; // the last CloseWriteLine stored no usable container
};
