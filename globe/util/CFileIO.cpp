/*
 * Reads and writes a file piece by piece through one std::fstream, and offers helpers that handle
 * a whole file in one call. An open method creates the stream and sets mReadOpen or mWriteOpen;
 * the byte methods test these flags, and CloseFile drops the stream and both flags. ReadChar and
 * the position methods use the stream untested, so they need an open before them. The line readers
 * build on ReadLine and differ in how they report the end of the file.
 */
#include "util/CFileIO.h"

#include "util/AtomicFile.h"
#include "util/FileUtil.h"
#include "util/StringUtil.h"

#include <climits>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

CFileIO::CFileIO() = default;

CFileIO::~CFileIO() = default;

// The type is asked of the opened descriptor, so a file that may not be read also answers false.
bool IsRegularFile(const char *path)
{
    if (!path)
        return false;
    // Opened without waiting, so that a pipe without a writer answers at once.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    return regular;
}

bool CFileIO::OpenFileRead(const char *path, std::ios_base::openmode mode)
{
    mReadOpen = false;
    // Opening a pipe without a writer through the stream would block, so the kind of file is
    // checked first.
    if (!IsRegularFile(path))
        return false;
    mStream.reset(new std::fstream);
    mStream->open(path, mode | std::ios_base::in);
    mReadOpen = mStream->is_open();
    return mReadOpen;
}

bool CFileIO::OpenFileRead(const std::string &path, std::ios_base::openmode mode)
{
    return OpenFileRead(path.c_str(), mode);
}

bool CFileIO::OpenFileWrite(const char *path, std::ios_base::openmode mode)
{
    mStream.reset(new std::fstream);
    // With out alone, or out and binary, an existing file is emptied by the open.
    mStream->open(path, mode | std::ios_base::out);
    mWriteOpen = mStream->is_open();
    return mWriteOpen;
}

bool CFileIO::OpenFileWrite(const std::string &path, std::ios_base::openmode mode)
{
    return OpenFileWrite(path.c_str(), mode);
}

bool CFileIO::OpenFileAppend(const char *path, std::ios_base::openmode mode)
{
    mStream.reset(new std::fstream);
    // With app every write goes to the end of the file, whatever position was set before.
    mStream->open(path, mode | std::ios_base::out | std::ios_base::app);
    mWriteOpen = mStream->is_open();
    return mWriteOpen;
}

bool CFileIO::OpenFileChange(const char *path, unsigned int offset)
{
    // The added in flag keeps the old content, which out alone would erase, but the file must
    // already exist. Later writes replace bytes from offset on.
    if (OpenFileWrite(path, std::ios_base::in | std::ios_base::out | std::ios_base::binary)) {
        mStream->seekg(std::streamoff(offset), std::ios_base::beg);
        mStream->seekp(std::streamoff(offset), std::ios_base::beg);
    }
    return mWriteOpen;
}

void CFileIO::CloseFile()
{
    if (!mWriteOpen && !mReadOpen)
        return;
    if (mStream)
        mStream->close();
    mWriteOpen = false;
    mReadOpen = false;
    mStream.reset();
}

bool CFileIO::WriteBytes(const void *bytes, int count)
{
    if (!mWriteOpen)
        return false;
    mStream->write(static_cast<const char *>(bytes), count);
    // A write the device refused is no success.
    return mWriteOpen && mStream->good();
}

bool CFileIO::WriteString(const char *text)
{
    return WriteBytes(text, int(std::strlen(text)));
}

// The result is the length read from otherPath, or -1 if it could not be read; it does not tell
// whether the write worked.
int CFileIO::WriteFileContents(const char *otherPath)
{
    int length = -1;
    char *data = ReadFileToBuffer(otherPath, &length);
    if (data && mWriteOpen)
        mStream->write(data, length);
    delete[] data;
    return length;
}

// Takes over the object's own stream and closes it at the end, so the object must not be busy with
// another file.
bool CFileIO::WriteOrAppendFile(const char *path, const void *bytes, int count)
{
    if (!bytes)
        return false;
    if (!FileExists(path))
        OpenFileWrite(path, std::ios_base::binary);
    else
        OpenFileAppend(path, std::ios_base::binary);
    if (!mWriteOpen)
        return false;
    // The bytes are only written once they reach the disk: a full one says so at the flush.
    const bool ok = WriteBytes(bytes, count) && mStream->flush().good();
    CloseFile();
    return ok;
}

bool CFileIO::ReadBytes(void *buffer, int count)
{
    if (!mReadOpen)
        return false;
    // True only means that a file is open for reading; whether the read ran past the end must be
    // asked with IsEof.
    mStream->read(static_cast<char *>(buffer), count);
    return mReadOpen;
}

char *CFileIO::ReadBytesNew(int count)
{
    if (!mReadOpen || count < 0)
        return nullptr;
    // The caller frees the buffer with delete[]. No terminating zero is added.
    char *buffer = new char[size_t(count)];
    mStream->read(buffer, count);
    return buffer;
}

char CFileIO::ReadChar()
{
    // At the end of the file the result is 0, the same as for a stored zero byte; IsEof tells them
    // apart.
    char c = 0;
    mStream->get(c);
    return c;
}

// False means that no line break was found, yet *line may still hold the text of a last line
// without one. Callers have to look at it before they stop.
bool CFileIO::ReadLine(std::string *line)
{
    line->clear();
    if (!mStream)
        return false;
    char c;
    for (;;) {
        // A failed read ends the line whether it hit the end of the file or an error.
        if (!mStream->get(c))
            return false;
        // Either character ends a line, so a "\r\n" break yields an extra empty line: "a\r\nb"
        // gives "a", "" and then "b" with the result false.
        if (c == '\n' || c == '\r')
            return true;
        line->push_back(c);
    }
}

bool CFileIO::ReadStringVector(std::vector<std::string> *fields, char delimiter)
{
    if (!fields)
        return false;
    std::string line;
    // The fields are filled even when the result is false; IsUnterminatedLastLine then tells
    // whether they hold a last line.
    const bool result = ReadLine(&line);
    fields->clear();
    SplitString(line, fields, delimiter);
    return result;
}

bool CFileIO::ReadLineChars(std::vector<char> *chars)
{
    // Writes nothing to standard output: a reader's progress is no output of the program.
    std::string line;
    const bool result = ReadLine(&line);
    chars->assign(line.begin(), line.end());
    // Turned round against ReadLine: true means that the end was reached.
    return !result;
}

void CFileIO::ReadNonEmptyLines(std::vector<std::string> *lines, char comment)
{
    std::string line;
    bool more = true;
    while (more) {
        // The line is looked at before the loop ends, so a last line without a break is included.
        // Skipping empty lines also removes those that "\r\n" breaks produce.
        more = ReadLine(&line);
        if (!line.empty() && line[0] != comment)
            lines->push_back(line);
    }
}

// Empty lines are kept, so line numbers match only in files with single-character breaks. The
// lines are added to what *lines already holds.
bool CFileIO::ReadLinesFile(const std::string &path, std::vector<std::string> *lines)
{
    if (!OpenFileRead(path, std::ios_base::binary))
        return false;
    std::string line;
    for (;;) {
        const bool more = ReadLine(&line);
        // A hand-edited file often lacks its last line break; that line still counts.
        if (more || !line.empty())
            lines->push_back(line);
        if (!more)
            break;
    }
    CloseFile();
    return true;
}

bool CFileIO::SetReadPos(unsigned int offset)
{
    mStream->seekg(std::streamoff(offset), std::ios_base::beg);
    // On a failed stream tellg gives -1, so the result is false; after a read past the end,
    // ClearState must come first.
    return std::streamoff(mStream->tellg()) == std::streamoff(offset);
}

bool CFileIO::SeekRead(int offset, ESeekOrigin origin)
{
    std::ios_base::seekdir dir = std::ios_base::beg;
    if (origin == SEEK_FROM_CURRENT)
        dir = std::ios_base::cur;
    else if (origin == SEEK_FROM_END)
        dir = std::ios_base::end;
    mStream->seekg(std::streamoff(offset), dir);
    return std::streamoff(mStream->tellg()) == std::streamoff(offset);
}

void CFileIO::SkipBytes(int count)
{
    mStream->seekg(std::streamoff(count), std::ios_base::cur);
}

int CFileIO::GetReadPos()
{
    return int(mStream->tellg());
}

void CFileIO::SetWritePos(unsigned int offset)
{
    mStream->seekp(std::streamoff(offset), std::ios_base::beg);
}

void CFileIO::SetWritePosEnd()
{
    mStream->seekp(0, std::ios_base::end);
}

int CFileIO::GetWritePos()
{
    return int(mStream->tellp());
}

bool CFileIO::IsEof() const
{
    // Becomes true only once a read has tried to go past the end, not when the last byte has been
    // read.
    return mStream && mStream->eof();
}

// A failed read leaves the stream refusing reads and seeks until its state is cleared here.
void CFileIO::ClearState()
{
    if (mStream)
        mStream->clear();
}

// Meant for the fields left by a read that found no line break. No field, or a single empty one,
// means that the file ended without further text.
bool IsUnterminatedLastLine(const std::vector<std::string> &fields)
{
    return !(fields.empty() || (fields.size() == 1 && fields[0].empty()));
}

long long GetFileSize(const char *path)
{
    if (!IsRegularFile(path))
        return -1;
    // ate puts the position at the end on opening, so tellg is the size in bytes.
    std::ifstream in(path, std::ios_base::binary | std::ios_base::ate);
    if (!in.is_open())
        return -1;
    return static_cast<long long>(in.tellg());
}

char *ReadFileToBuffer(const char *path, int *length)
{
    *length = -1;
    const long long size = GetFileSize(path);
    // The length is an int: a larger file is refused rather than read in part.
    if (size < 0 || size >= INT_MAX)
        return nullptr;
    std::ifstream in(path, std::ios_base::binary);
    if (!in.is_open())
        return nullptr;
    // One byte more than the file, for a closing zero that *length does not count, so text can be
    // used as a C string. An empty file gives a one-byte buffer and length 0, not null. The caller
    // frees it with delete[].
    char *data = new (std::nothrow) char[size_t(size) + 1];
    if (!data)
        return nullptr;
    in.read(data, std::streamsize(size));
    // A file that shrank after its size was taken fails here and is not returned in part.
    if (in.gcount() != std::streamsize(size)) {
        delete[] data;
        return nullptr;
    }
    data[size] = 0;
    *length = int(size);
    return data;
}

char *ReadFileToBuffer(const std::string &path, int *length)
{
    return ReadFileToBuffer(path.c_str(), length);
}

bool WriteBufferToFile(const char *path, const void *bytes, int count)
{
    // An empty buffer is refused and the file at path stays as it is; CopyFileBinary therefore
    // answers false for an empty source.
    if (count <= 0)
        return false;
    // Replaced as a whole so that a failed write never leaves half a file.
    return WriteFileAtomically(path, static_cast<const char *>(bytes), count);
}

bool CopyFileBinary(const std::string &source, const std::string &target)
{
    int length = -1;
    char *data = ReadFileToBuffer(source, &length);
    if (!data)
        return false;
    const bool ok = WriteBufferToFile(target.c_str(), data, length);
    delete[] data;
    return ok;
}

// Returns null with *count 0 when nothing matches. Otherwise the caller owns the array and its
// strings; a null pointer follows the last string, so the array can also be walked without the
// count.
char **CFileIO::ResolveWildCard(const char *folder, const char *pattern, int *count)
{
    *count = 0;
    std::cout << "CFileIO::ResolveWildCard Dir=" << folder << " Wildcard=" << pattern << std::endl;
    std::vector<std::string> matches;
    if (!ListFilesBySuffix(folder, pattern, &matches) || matches.empty())
        return nullptr;
    *count = int(matches.size());
    char **array = new char *[matches.size() + 1];
    for (size_t i = 0; i < matches.size(); ++i)
        array[i] = StrDup(matches[i].c_str());
    array[matches.size()] = nullptr;
    return array;
}
