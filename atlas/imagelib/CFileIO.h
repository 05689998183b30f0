// Small file class over a standard stream, with path and whole-file helpers. Counts and block
// sizes are 32-bit; file sizes and positions are 64-bit, so a file above 2 GiB is never taken
// for a smaller one. Returned texts, blocks and name arrays are freed with delete[].
#include "imagelib/ImagelibBuild.h"

#if (IMAGELIB_RARO3Z && !defined(IMAGELIB_CFILEIO_R3Z))                                            \
    || (!IMAGELIB_RARO3Z && !defined(IMAGELIB_CFILEIO_PLAIN))
#if IMAGELIB_RARO3Z
#define IMAGELIB_CFILEIO_R3Z
#else
#define IMAGELIB_CFILEIO_PLAIN
#endif

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

IMAGELIB_NS_BEGIN

#if !IMAGELIB_RARO3Z
enum EFileType {
    EFILETYPE_UNKNOWN = 0,
    EFILETYPE_JPG = 2,
    EFILETYPE_TIF = 3,
    EFILETYPE_PNG = 4,
    EFILETYPE_TGA = 5,
    EFILETYPE_RAW = 6,
    EFILETYPE_GIF = 7
};
#else
enum EFileType {
    EFILETYPE_UNKNOWN = 0,
    EFILETYPE_IDAT = 1,
    EFILETYPE_IDX = 2,
    EFILETYPE_DAT = 3,
    EFILETYPE_JPG = 4,
    EFILETYPE_TIF = 5,
    EFILETYPE_PNG = 6,
    EFILETYPE_TGA = 7,
    EFILETYPE_RAW = 8,
    EFILETYPE_GIF = 9
};
#endif

class IMAGELIB_FILEIO
{
public:
    IMAGELIB_FILEIO() = default;
    ~IMAGELIB_FILEIO();
    IMAGELIB_FILEIO(const IMAGELIB_FILEIO &) = delete;
    IMAGELIB_FILEIO &operator=(const IMAGELIB_FILEIO &) = delete;

    bool OpenFileRead(const char *path, std::ios::openmode mode = std::ios::binary);
    bool OpenFileWrite(const char *path, std::ios::openmode mode = std::ios::binary);
#if !IMAGELIB_RARO3Z
    bool OpenFileRead(const std::string &path, std::ios::openmode mode = std::ios::binary);
    bool OpenFileWrite(const std::string &path, std::ios::openmode mode = std::ios::binary);
#endif
    bool OpenFileAppend(const char *path, std::ios::openmode mode = std::ios::binary);
    bool OpenFileChange(const char *path, int32_t position);
    // False when bytes written through this object did not all reach the file (a full disk).
    bool Close();

    bool Read(void *buffer, int32_t count);
    unsigned char *ReadNew(int32_t count);
    bool WriteBytes(const void *data, int32_t count);
    bool WriteString(const char *text);
    char ReadChar();
    bool IsEof() const;
    void ClearState();
    void Skip(int32_t count);
    bool Seek(int64_t position);
    bool SeekFrom(int32_t offset, std::ios::seekdir origin);
    void SetWritePos(int32_t position);
    void SeekWriteEnd();
    int64_t GetReadPos();
    int64_t GetWritePos();
    // Bytes actually delivered by the last Read.
    int32_t LastReadCount() const;

    bool ReadLine(std::string &line);
    bool ReadLineChars(std::vector<char> &line);
    bool ReadStringVector(std::vector<std::string> *pieces, char separator);
    int32_t AppendFile(const char *path);
#if !IMAGELIB_RARO3Z
    bool ReadLines(const std::string &path, std::vector<std::string> &lines);
    void ReadNonEmptyLines(std::vector<std::string> &lines, char commentChar);
    bool WriteOrAppendFile(const char *path, const void *data, int32_t count);
#else
    // A line of at most max characters (a longer one is cut, its rest skipped); false at the end.
    bool ReadLineLimited(std::string &line, int max);
    bool ReadStringVectorLimited(std::vector<std::string> *pieces, char separator, int max);
    bool AppendFilePart(const char *path, int32_t offset, int32_t count);
    bool WriteFile(const char *path, const void *data, int32_t count);
#endif

    // -1 when the file cannot be opened.
    static int64_t GetFileSize(const char *path);
    static unsigned char *ReadWholeFile(const char *path, int32_t *size);
    static int GetFileType(const char *fileName);
    static char *ChangeExtension(const char *path, const char *suffix);
    static std::string NameWithoutExtension(const char *path);
    static char *FileNamePart(const char *path);
    static char *DirectoryPart(const char *path);
    static bool EqualNoCase(const char *a, const char *b);
    static char *DuplicateString(const char *text);
    static char *IntToZeroPadded(char *buffer, int value, int width);
    // Writes into one buffer of the library, overwritten by every call.
    static char *IntToZeroPadded(int value, int width);
    static std::string IntToZeroPaddedString(int value, int width);
    static bool FileExists(const char *path);
    static bool ResolveWildCard(
        const char *directory, const char *pattern, std::vector<std::string> &names);
#if !IMAGELIB_RARO3Z
    static unsigned char *ReadWholeFile(const std::string &path, int32_t *size);
    static std::string ChangeExtension(const std::string &path, const char *suffix);
    static bool WriteWholeFile(const char *path, const void *data, int32_t count);
    static bool CopyFileContents(const char *source, const char *target);
    static int TextToInt(const char *text);
    static int GetPathKind(const char *path);
    static bool MakeDirectory(const char *path);
    static bool MakeDirectory(const std::string &path);
    static void MakePath(const std::string &path, char separator);
    static char **FindFiles(const char *pattern, int *count = nullptr);
    static void FreeStringArray(char **names);
    static char **ResolveWildCard(const char *directory, const char *pattern, int *count);
    static bool DirectoryList(const char *directory, std::vector<std::string> &names);
#else
    static bool ClearDir(
        const std::string &directory, std::vector<std::string> *names, int depth, bool remove);
#endif

private:
    bool openStream(const char *path, std::ios::openmode mode);

    std::fstream *m_stream = nullptr;
    bool m_write = false;
    bool m_read = false;
};

IMAGELIB_NS_END

#endif
