#pragma once
// The globe's file layer: one file opened for reading, writing, appending or changing in
// place, plus whole-file helpers. Failures are results; nothing is shown.

#include <ios>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class CFileIO
{
public:
    enum ESeekOrigin { SEEK_FROM_START, SEEK_FROM_CURRENT, SEEK_FROM_END };

    CFileIO();
    ~CFileIO();
    CFileIO(const CFileIO &) = delete;
    CFileIO &operator=(const CFileIO &) = delete;

    bool OpenFileRead(const char *path, std::ios_base::openmode mode);
    bool OpenFileRead(const std::string &path, std::ios_base::openmode mode);
    bool OpenFileWrite(const char *path, std::ios_base::openmode mode);
    bool OpenFileWrite(const std::string &path, std::ios_base::openmode mode);
    bool OpenFileAppend(const char *path, std::ios_base::openmode mode);
    bool OpenFileChange(const char *path, unsigned int offset);
    void CloseFile();

    bool WriteBytes(const void *bytes, int count);
    bool WriteString(const char *text);
    int WriteFileContents(const char *otherPath);
    bool WriteOrAppendFile(const char *path, const void *bytes, int count);

    bool ReadBytes(void *buffer, int count);
    char *ReadBytesNew(int count);
    char ReadChar();
    bool ReadLine(std::string *line);
    bool ReadStringVector(std::vector<std::string> *fields, char delimiter);
    bool ReadLineChars(std::vector<char> *chars);
    void ReadNonEmptyLines(std::vector<std::string> *lines, char comment);
    bool ReadLinesFile(const std::string &path, std::vector<std::string> *lines);

    bool SetReadPos(unsigned int offset);
    bool SeekRead(int offset, ESeekOrigin origin);
    void SkipBytes(int count);
    int GetReadPos();
    void SetWritePos(unsigned int offset);
    void SetWritePosEnd();
    int GetWritePos();
    bool IsEof() const;
    void ClearState();

    bool IsWriteOpen() const { return mWriteOpen; }
    bool IsReadOpen() const { return mReadOpen; }

    // Names in the folder that end with the pattern's suffix (one leading "*" ignored), as
    // a new null-terminated array of new texts; null when there are none.
    static char **ResolveWildCard(const char *folder, const char *pattern, int *count);

private:
    std::unique_ptr<std::fstream> mStream;
    bool mWriteOpen = false;
    bool mReadOpen = false;
};

// The fields of the last line of a file that does not end with a line break come with a
// false result from ReadStringVector; true when such a call still carries a line to use.
bool IsUnterminatedLastLine(const std::vector<std::string> &fields);

// True when the path names a regular file that can be opened for reading. A named pipe, a
// device or a folder would block its reader or never end, so every reader refuses those.
bool IsRegularFile(const char *path);

// Size in bytes (64-bit: files pass 2 GiB), -1 when the file cannot be opened.
long long GetFileSize(const char *path);
// The whole file in a new NUL-terminated buffer; null and -1 for a missing, unreadable or
// too large (2 GiB and more) file.
char *ReadFileToBuffer(const char *path, int *length);
char *ReadFileToBuffer(const std::string &path, int *length);
bool WriteBufferToFile(const char *path, const void *bytes, int count);
bool CopyFileBinary(const std::string &source, const std::string &target);
