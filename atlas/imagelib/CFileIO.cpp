/*
 * Reads and writes files through one owned stream and adds helpers for whole files, names and
 * directories. An open call replaces the stream and sets the read or write flag; the reading and
 * writing methods then work on that stream until Close() frees it and resets both flags.
 * Positioning and character reads use the stream directly, so they need an earlier open call. The
 * build switch picks different methods and, in places, different results for the same method.
 * Blocks and strings returned as raw pointers are mostly new[] memory that the caller frees.
 */
#include "imagelib/CFileIO.h"
#include "imagelib/StringTools.h"
#if IMAGELIB_RARO3Z
#include "imagelib/Map3dLog.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <iostream>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

IMAGELIB_NS_BEGIN

IMAGELIB_FILEIO::~IMAGELIB_FILEIO()
{
    delete m_stream;
}

// Deleting the former stream closes its file, and the new one starts without old error bits. After
// a null path or a failed open the stream object still exists, but is not open.
bool IMAGELIB_FILEIO::openStream(const char *path, std::ios::openmode mode)
{
    delete m_stream;
    m_stream = new std::fstream;
    if (path)
        m_stream->open(path, mode);
    return m_stream->is_open();
}

bool IMAGELIB_FILEIO::OpenFileRead(const char *path, std::ios::openmode mode)
{
    m_read = openStream(path, mode | std::ios::in);
    return m_read;
}

bool IMAGELIB_FILEIO::OpenFileWrite(const char *path, std::ios::openmode mode)
{
    // Without the in flag an existing file is emptied. With it the contents stay, but the file
    // must already exist for the open to succeed.
    if (!(mode & std::ios::in))
        mode |= std::ios::trunc;
    m_write = openStream(path, mode | std::ios::out);
    return m_write;
}

#if !IMAGELIB_RARO3Z
bool IMAGELIB_FILEIO::OpenFileRead(const std::string &path, std::ios::openmode mode)
{
    return OpenFileRead(path.c_str(), mode);
}

bool IMAGELIB_FILEIO::OpenFileWrite(const std::string &path, std::ios::openmode mode)
{
    return OpenFileWrite(path.c_str(), mode);
}
#endif

// In append mode each write goes to the end of the file, wherever SetWritePos() has put the
// position.
bool IMAGELIB_FILEIO::OpenFileAppend(const char *path, std::ios::openmode mode)
{
    m_write = openStream(path, mode | std::ios::out | std::ios::app);
    return m_write;
}

// Passing the in flag makes OpenFileWrite() keep the contents, so bytes can be overwritten from
// position on. A file that does not exist is not created. This sets the write flag only, not the
// one Read() asks for.
bool IMAGELIB_FILEIO::OpenFileChange(const char *path, int32_t position)
{
    if (!OpenFileWrite(path, std::ios::in | std::ios::out | std::ios::binary))
        return false;
    Seek(position);
    SetWritePos(position);
    return true;
}

bool IMAGELIB_FILEIO::Close()
{
    if (!m_read && !m_write)
        return true;
    bool ok = true;
    if (m_write) {
        // A failed write leaves badbit; the final flush fails the close. A read's end of file
        // (failbit) says nothing about the writes.
        ok = !m_stream->bad();
        // bad() has to be read before clear() wipes it; after that, fail() can only come from
        // close() itself.
        m_stream->clear();
        m_stream->close();
        ok = ok && !m_stream->fail();
    }
    delete m_stream;
    m_stream = nullptr;
    m_read = m_write = false;
    return ok;
}

// The result tells whether a file is open for reading, not whether count bytes came. With 40 bytes
// left, a request for 100 still returns true, and LastReadCount() then gives 40.
bool IMAGELIB_FILEIO::Read(void *buffer, int32_t count)
{
    if (m_read && count > 0)
        m_stream->read(static_cast<char *>(buffer), count);
    return m_read;
}

// Counts the last read of whatever kind, so a ReadChar() or ReadLine() in between replaces the
// number.
int32_t IMAGELIB_FILEIO::LastReadCount() const
{
    return m_stream ? int32_t(m_stream->gcount()) : 0;
}

// The caller frees the block with delete[]. After a short read only the first LastReadCount()
// bytes are filled.
unsigned char *IMAGELIB_FILEIO::ReadNew(int32_t count)
{
    if (!m_read || count < 0)
        return nullptr;
    auto *block = new unsigned char[size_t(count)];
    m_stream->read(reinterpret_cast<char *>(block), count);
    return block;
}

// True means that a file is open for writing. An error of the write itself shows up in the result
// of Close().
bool IMAGELIB_FILEIO::WriteBytes(const void *data, int32_t count)
{
    if (m_write && count > 0)
        m_stream->write(static_cast<const char *>(data), count);
    return m_write;
}

// The closing zero is not written, and text must not be null.
bool IMAGELIB_FILEIO::WriteString(const char *text)
{
    return WriteBytes(text, int32_t(strlen(text)));
}

// Returns 0 at the end of the file, just as for a real zero byte; IsEof() tells the two apart.
char IMAGELIB_FILEIO::ReadChar()
{
    const int c = m_stream->get();
    return c == std::char_traits<char>::eof() ? 0 : char(c);
}

bool IMAGELIB_FILEIO::IsEof() const
{
#if IMAGELIB_RARO3Z
    if (!m_stream)
        return true;
#endif
    // The end is noticed only once a read has tried to go past it, not when the last byte has been
    // read.
    return m_stream->eof();
}

// A read that hits the end also leaves failbit set, and further seeks and reads fail until this
// has been called.
void IMAGELIB_FILEIO::ClearState()
{
#if IMAGELIB_RARO3Z
    if (!m_stream)
        return;
#endif
    m_stream->clear();
}

void IMAGELIB_FILEIO::Skip(int32_t count)
{
    m_stream->seekg(count, std::ios::cur);
}

// Reads the position back to confirm the move; a stream already in a failed state gives false.
bool IMAGELIB_FILEIO::Seek(int64_t position)
{
    m_stream->seekg(position, std::ios::beg);
    return m_stream->tellg() == std::streampos(position);
}

bool IMAGELIB_FILEIO::SeekFrom(int32_t offset, std::ios::seekdir origin)
{
    m_stream->seekg(offset, origin);
    return m_stream->tellg() == std::streampos(offset);
}

void IMAGELIB_FILEIO::SetWritePos(int32_t position)
{
    m_stream->seekp(position, std::ios::beg);
}

void IMAGELIB_FILEIO::SeekWriteEnd()
{
    m_stream->seekp(0, std::ios::end);
}

// Gives -1 when the stream is in a failed state.
int64_t IMAGELIB_FILEIO::GetReadPos()
{
    return int64_t(m_stream->tellg());
}

int64_t IMAGELIB_FILEIO::GetWritePos()
{
    return int64_t(m_stream->tellp());
}

// False means the end of the file, but line may still hold text: "a\nb" gives true with "a", then
// false with "b". One build drops each '\r' and ends at '\n'; the other ends at either, so "a\r\n"
// gives "a" and then an empty line.
bool IMAGELIB_FILEIO::ReadLine(std::string &line)
{
    line.clear();
    for (;;) {
        const int c = m_stream->get();
        if (c == std::char_traits<char>::eof())
            return false;
#if IMAGELIB_RARO3Z
        if (c == '\r')
            continue;
        if (c == '\n')
            return true;
#else
        if (c == '\r' || c == '\n')
            return true;
#endif
        line += char(c);
    }
}

// Adds to line without clearing it. The result has opposite senses in the two builds: with
// IMAGELIB_RARO3Z true means a finished line and false the end of the file, otherwise true means
// the end of the file.
bool IMAGELIB_FILEIO::ReadLineChars(std::vector<char> &line)
{
    for (;;) {
        const int c = m_stream->get();
#if IMAGELIB_RARO3Z
        if (c == std::char_traits<char>::eof())
            return false;
        if (c == '\r')
            continue;
        if (c == '\n')
            return true;
#else
        if (c == std::char_traits<char>::eof())
            return true;
        if (c == '\r' || c == '\n')
            return false;
#endif
        line.push_back(char(c));
    }
}

bool IMAGELIB_FILEIO::ReadStringVector(std::vector<std::string> *pieces, char separator)
{
#if !IMAGELIB_RARO3Z
    if (!pieces)
        return false;
#endif
    std::string line;
    // The result is kept until after the split, since a last line without a line end comes with
    // false and its pieces still count.
    const bool ok = ReadLine(line);
    pieces->clear();
    SplitString(line, *pieces, separator);
    return ok;
}

// Copies another file to the current write position. ReadWholeFile() uses a stream of its own, so
// the open file is not disturbed. The result is the number of bytes read, or -1 when the file
// could not be read.
int32_t IMAGELIB_FILEIO::AppendFile(const char *path)
{
    int32_t size = 0;
    unsigned char *block = ReadWholeFile(path, &size);
    if (!block)
        return -1;
    WriteBytes(block, size);
    delete[] block;
    return size;
}

#if !IMAGELIB_RARO3Z

// Adds to lines without clearing them first, and replaces any file this object had open.
bool IMAGELIB_FILEIO::ReadLines(const std::string &path, std::vector<std::string> &lines)
{
    if (!OpenFileRead(path, std::ios::binary))
        return false;
    std::string line;
    while (ReadLine(line))
        lines.push_back(line);
    Close();
    return true;
}

void IMAGELIB_FILEIO::ReadNonEmptyLines(std::vector<std::string> &lines, char commentChar)
{
    std::string line;
    for (;;) {
        const bool more = ReadLine(line);
        // The line is used before more is tested, so a last line without a line end is kept. Only
        // a comment character in the first column counts.
        if (!line.empty() && line[0] != commentChar)
            lines.push_back(line);
        if (!more)
            break;
    }
}

// Goes through this object's own stream, so a file that was open in it is closed first.
bool IMAGELIB_FILEIO::WriteOrAppendFile(const char *path, const void *data, int32_t count)
{
    if (!data)
        return false;
    const bool ok = FileExists(path) ? OpenFileAppend(path, std::ios::binary)
                                     : OpenFileWrite(path, std::ios::binary);
    if (!ok)
        return false;
    WriteBytes(data, count);
    Close();
    return true;
}

#else

bool IMAGELIB_FILEIO::ReadLineLimited(std::string &line, int max)
{
    line.clear();
    // max counts the bytes read, including a skipped '\r'. With max 5, "abcdefgh" gives "abcde",
    // and the next call starts on the following line.
    for (int n = 0; n < max; ++n) {
        const int c = m_stream->get();
        if (c == std::char_traits<char>::eof())
            return false;
        if (c == '\r')
            continue;
        if (c == '\n')
            return true;
        line += char(c);
    }
    // A longer line is cut, not the end of the reading: its rest is skipped up to the next line.
    m_stream->ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    // When the skipping met the end of the file instead of a line end, this gives false, as
    // ReadLine() does for an unfinished last line.
    return !m_stream->eof();
}

bool IMAGELIB_FILEIO::ReadStringVectorLimited(
    std::vector<std::string> *pieces, char separator, int max)
{
    std::string line;
    const bool ok = ReadLineLimited(line, max);
    pieces->clear();
    SplitString(line, *pieces, separator);
    return ok;
}

// A second object reads the source, so this one's stream stays open for the write. The block
// starts as zeros: 20 bytes asked for where 10 remain become those 10 and 10 zeros.
bool IMAGELIB_FILEIO::AppendFilePart(const char *path, int32_t offset, int32_t count)
{
    IMAGELIB_FILEIO other;
    if (!other.OpenFileRead(path, std::ios::binary))
        return false;
    std::vector<unsigned char> block(size_t(std::max(count, 0)));
    other.Seek(offset);
    other.Read(block.data(), count);
    other.Close();
    WriteBytes(block.data(), count);
    return true;
}

bool IMAGELIB_FILEIO::WriteFile(const char *path, const void *data, int32_t count)
{
    // The count is tested before the open, so a request without bytes does not empty an existing
    // file.
    if (count <= 0 || !OpenFileWrite(path, std::ios::binary))
        return false;
    WriteBytes(data, count);
    Close();
    return true;
}

#endif

int64_t IMAGELIB_FILEIO::GetFileSize(const char *path)
{
    // The ate flag opens the file at its end, where the position equals the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in.is_open())
        return -1;
    return int64_t(in.tellg());
}

// The caller frees the block with delete[]. Size is set to -1 first, so a failure with a null
// result also shows there. An empty file is no failure: it gives a block and the size 0.
unsigned char *IMAGELIB_FILEIO::ReadWholeFile(const char *path, int32_t *size)
{
    const int64_t n = GetFileSize(path);
    if (size)
        *size = -1;
    // A block's size is 32-bit: a larger file is refused rather than cut.
    std::ifstream in(path, std::ios::binary);
    if (n < 0 || n >= INT32_MAX || !in.is_open())
        return nullptr;
    // The extra byte holds a closing zero, so text can be used as a C string; size does not count
    // it.
    auto *block = new (std::nothrow) unsigned char[size_t(n) + 1];
    if (!block)
        return nullptr;
    in.read(reinterpret_cast<char *>(block), std::streamsize(n));
    if (in.gcount() != std::streamsize(n)) {
        delete[] block;
        return nullptr;
    }
    block[n] = 0;
    if (size)
        *size = int32_t(n);
    return block;
}

// The codes depend on the build: ".PNG" is 4 in one and 6 in the other. An unknown ending, a null
// name or one of four characters or fewer gives 0. Case is ignored for ASCII letters.
int IMAGELIB_FILEIO::GetFileType(const char *fileName)
{
    struct Entry
    {
        const char *ext;
        int code;
    };
#if !IMAGELIB_RARO3Z
    static const Entry table[]
        = {{".JPG", 2}, {".TIF", 3}, {".PNG", 4}, {".TGA", 5}, {".RAW", 6}, {".GIF", 7}};
#else
    static const Entry table[] = {{".IDAT", 1}, {".IDX", 2}, {".DAT", 3}, {".JPG", 4}, {".TIF", 5},
        {".PNG", 6}, {".TGA", 7}, {".RAW", 8}, {".GIF", 9}};
#endif
    if (!fileName)
        return 0;
    std::string name(fileName);
    if (name.size() <= 4)
        return 0;
    for (char &c : name) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    for (const Entry &e : table) {
        // The dot belongs to the comparison, so "X.IDAT" does not match ".DAT".
        const size_t len = strlen(e.ext);
        if (name.size() >= len && name.compare(name.size() - len, len, e.ext) == 0)
            return e.code;
    }
    return 0;
}

// The suffix brings its own dot: "b.raw" with ".png" gives "b.png". A name without a dot just gets
// the suffix added. The caller frees the result with delete[].
char *IMAGELIB_FILEIO::ChangeExtension(const char *path, const char *suffix)
{
    std::string p(path ? path : "");
    const size_t dot = p.rfind('.');
    if (dot != std::string::npos)
        p.erase(dot);
    p += suffix ? suffix : "";
    return DuplicateString(p.c_str());
}

#if !IMAGELIB_RARO3Z
std::string IMAGELIB_FILEIO::ChangeExtension(const std::string &path, const char *suffix)
{
    char *text = ChangeExtension(path.c_str(), suffix);
    std::string out(text);
    delete[] text;
    return out;
}

unsigned char *IMAGELIB_FILEIO::ReadWholeFile(const std::string &path, int32_t *size)
{
    return ReadWholeFile(path.c_str(), size);
}
#endif

std::string IMAGELIB_FILEIO::NameWithoutExtension(const char *path)
{
    return StripExtension(path ? path : "");
}

// A backslash counts as separator only when the path has no '/'. The caller frees the result with
// delete[], and path must not be null.
char *IMAGELIB_FILEIO::FileNamePart(const char *path)
{
    std::string p(path);
    size_t pos = p.rfind('/');
    if (pos == std::string::npos)
        pos = p.rfind('\\');
    return DuplicateString(pos == std::string::npos ? p.c_str() : p.c_str() + pos + 1);
}

// The separator stays at the end, so a name can be added directly: "a/b.raw" gives "a/".
char *IMAGELIB_FILEIO::DirectoryPart(const char *path)
{
    std::string p(path);
    size_t pos = p.rfind('\\');
    if (pos == std::string::npos)
        pos = p.rfind('/');
    if (pos != std::string::npos)
        p.erase(pos + 1);
    return DuplicateString(p.c_str());
}

// Null equals nothing, not even another null. Strings of different length part at the shorter
// one's closing zero, so neither is read past its end.
bool IMAGELIB_FILEIO::EqualNoCase(const char *a, const char *b)
{
    if (!a || !b)
        return false;
    for (;; ++a, ++b) {
        char ca = *a, cb = *b;
        if (ca >= 'a' && ca <= 'z')
            ca = char(ca - 'a' + 'A');
        if (cb >= 'a' && cb <= 'z')
            cb = char(cb - 'a' + 'A');
        if (ca != cb)
            return false;
        if (!ca)
            return true;
    }
}

// Null gives null in one build and an empty string in the other. The caller frees the copy with
// delete[].
char *IMAGELIB_FILEIO::DuplicateString(const char *text)
{
    if (!text) {
#if IMAGELIB_RARO3Z
        return nullptr;
#else
        text = "";
#endif
    }
    const size_t n = strlen(text);
    auto *copy = new char[n + 1];
    memcpy(copy, text, n + 1);
    return copy;
}

// The buffer must hold the larger of width and the length of the number, plus the closing zero.
char *IMAGELIB_FILEIO::IntToZeroPadded(char *buffer, int value, int width)
{
    const std::string s = IntToZeroPaddedString(value, width);
    memcpy(buffer, s.c_str(), s.size() + 1);
    return buffer;
}

char *IMAGELIB_FILEIO::IntToZeroPadded(int value, int width)
{
    // All calls share this buffer, so a result lasts only until the next call. Capping the width
    // at 40 keeps the text within it.
    static char buffer[64];
    if (width > 40)
        width = 40;
    return IntToZeroPadded(buffer, value, width);
}

// A width too small cuts nothing: 7 with width 3 gives "007", 1234 with width 3 stays "1234".
std::string IMAGELIB_FILEIO::IntToZeroPaddedString(int value, int width)
{
    std::string s = std::to_string(value);
    if (int(s.size()) < width)
        s.insert(0, size_t(width) - s.size(), '0');
    return s;
}

// A directory counts as existing too.
bool IMAGELIB_FILEIO::FileExists(const char *path)
{
    struct stat st;
    return path && stat(path, &st) == 0;
}

bool IMAGELIB_FILEIO::ResolveWildCard(
    const char *directory, const char *pattern, std::vector<std::string> &names)
{
#if IMAGELIB_RARO3Z
    Map3dLogStream() << "CFileIO::ResolveWildCard Dir=" << directory << " Wildcard=" << pattern;
    Map3dLogFlush();
#else
    std::cout << "MRB_CFileIO::ResolveWildCard Dir=" << directory << " Wildcard=" << pattern
              << std::endl;
#endif
    // Only a leading '*' is understood. The rest is compared with the end of each name without
    // regard to case, so "*.raw" finds "A.RAW", and "*" alone finds all entries, "." and ".."
    // included. The names come in the directory's own order, unsorted.
    std::string suffix(pattern ? pattern : "");
    if (!suffix.empty() && suffix[0] == '*')
        suffix.erase(0, 1);
    names.clear();
    DIR *dir = opendir(directory);
    if (!dir)
        return false;
    while (dirent *entry = readdir(dir)) {
        const std::string name(entry->d_name);
        if (name.size() >= suffix.size()
            && EqualNoCase(name.c_str() + name.size() - suffix.size(), suffix.c_str()))
            names.push_back(name);
    }
    closedir(dir);
    return true;
}

#if !IMAGELIB_RARO3Z

bool IMAGELIB_FILEIO::WriteWholeFile(const char *path, const void *data, int32_t count)
{
    if (count <= 0)
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.is_open())
        return false;
    out.write(static_cast<const char *>(data), count);
    // Closing writes out what is still buffered, so the last errors appear only after it.
    out.close();
    // A write that fails (a full disk) is reported too, not only a failed open.
    return !out.fail();
}

bool IMAGELIB_FILEIO::CopyFileContents(const char *source, const char *target)
{
    // In pieces, so files of any size are copied whole; true only when every byte was written.
    // An empty source makes no target, as before.
    std::ifstream in(source, std::ios::binary);
    if (!in.is_open())
        return false;
    std::vector<char> buffer(1 << 20);
    // The first piece is read before the target is opened, so an unreadable or empty source leaves
    // an existing target untouched.
    in.read(buffer.data(), std::streamsize(buffer.size()));
    std::streamsize got = in.gcount();
    if (in.bad())
        return false;
    if (got == 0)
        return true;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out.is_open())
        return false;
    while (got > 0) {
        if (!out.write(buffer.data(), got))
            return false;
        // A short piece is the last one. When the size is an exact multiple of the buffer, the
        // next read gets 0 bytes and ends the loop instead.
        if (!in)
            break;
        in.read(buffer.data(), std::streamsize(buffer.size()));
        got = in.gcount();
    }
    if (in.bad())
        return false;
    out.close();
    return !out.fail();
}

// Stops at the first character that is no digit: "12abc" gives 12, "abc" gives 0.
int IMAGELIB_FILEIO::TextToInt(const char *text)
{
    return text ? int(strtol(text, nullptr, 10)) : 0;
}

// Gives 0 for a regular file, 1 for a directory, 2 for anything else that exists and 3 when
// nothing is found. Links are followed, so a link to a directory gives 1.
int IMAGELIB_FILEIO::GetPathKind(const char *path)
{
    struct stat st;
    if (!path || stat(path, &st) != 0)
        return 3;
    if (S_ISREG(st.st_mode))
        return 0;
    return S_ISDIR(st.st_mode) ? 1 : 2;
}

// Makes one level only, and gives false also when the directory already exists.
bool IMAGELIB_FILEIO::MakeDirectory(const char *path)
{
    return path && mkdir(path, 0777) == 0;
}

bool IMAGELIB_FILEIO::MakeDirectory(const std::string &path)
{
    return MakeDirectory(path.c_str());
}

// The last piece is taken as a file name and not made. The pieces a, b, c and d.raw lead to "a/b"
// and then "a/b/c". Failures are passed over, because a level that already exists reports one too.
void IMAGELIB_FILEIO::MakePath(const std::string &path, char separator)
{
    std::vector<std::string> pieces;
    SplitString(path, pieces, separator);
    if (pieces.size() < 3)
        return;
    std::string dir = pieces[0];
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
        dir += separator;
        dir += pieces[i];
        MakeDirectory(dir);
    }
}

// The null entry at the end is what FreeStringArray() stops at.
static char **toNameArray(const std::vector<std::string> &names)
{
    auto **array = new char *[names.size() + 1];
    for (size_t i = 0; i < names.size(); ++i)
        array[i] = IMAGELIB_FILEIO::DuplicateString(names[i].c_str());
    array[names.size()] = nullptr;
    return array;
}

// The part up to the last '/' names the directory, the rest is the mask, matched with regard to
// case. Without matches the result is an array holding only the closing null, not a null pointer.
// Release it with FreeStringArray().
char **IMAGELIB_FILEIO::FindFiles(const char *pattern, int *count)
{
    const std::string p(pattern ? pattern : "");
    const size_t slash = p.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : p.substr(0, slash + 1);
    const std::string mask = slash == std::string::npos ? p : p.substr(slash + 1);
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *entry = readdir(d)) {
            // No FNM_PERIOD: "*" matches ".", ".." and hidden names, as the platform's search does.
            if (fnmatch(mask.c_str(), entry->d_name, 0) == 0)
                names.push_back(entry->d_name);
        }
        closedir(d);
    }
    if (count)
        *count = int(names.size());
    return toNameArray(names);
}

void IMAGELIB_FILEIO::FreeStringArray(char **names)
{
    if (!names)
        return;
    for (char **p = names; *p; ++p)
        delete[] * p;
    delete[] names;
}

// Unlike FindFiles() this returns null when nothing matches; count is then 0.
char **IMAGELIB_FILEIO::ResolveWildCard(const char *directory, const char *pattern, int *count)
{
    std::vector<std::string> names;
    if (count)
        *count = 0;
    if (!ResolveWildCard(directory, pattern, names) || names.empty())
        return nullptr;
    if (count)
        *count = int(names.size());
    return toNameArray(names);
}

bool IMAGELIB_FILEIO::DirectoryList(const char *directory, std::vector<std::string> &names)
{
    names.clear();
    DIR *dir = opendir(directory);
    if (!dir)
        return false;
    while (dirent *entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    closedir(dir);
    return true;
}

#else

// Walks the tree below directory and collects bare file names without their paths. With remove the
// files and subdirectories are deleted, while the top directory itself stays; without it nothing
// is changed. Outside callers pass depth 0, which clears names; the recursion passes more, so the
// names gathered so far are kept.
bool IMAGELIB_FILEIO::ClearDir(
    const std::string &directory, std::vector<std::string> *names, int depth, bool remove)
{
    if (names && depth == 0)
        names->clear();
    DIR *dir = opendir(directory.c_str());
    if (!dir)
        return false;
    while (dirent *entry = readdir(dir)) {
        const std::string name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const std::string path = directory + "/" + name;
        struct stat st;
        // lstat does not follow links, so a link to a directory is treated as a file and the
        // directory behind it is not entered.
        if (lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            ClearDir(path, names, depth + 1, remove);
        } else {
            if (names)
                names->push_back(name);
            if (remove)
                unlink(path.c_str());
        }
    }
    closedir(dir);
    // rmdir takes only an empty directory, so it has to come after the contents have been removed.
    if (depth > 0 && remove)
        rmdir(directory.c_str());
    return true;
}

#endif

IMAGELIB_NS_END
