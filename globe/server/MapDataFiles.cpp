/*
 * Handles map data files on two levels: pure checks on names and paths, and file operations on the
 * exact path bytes. Appending goes through OpenMapDataFile and is undone with a mark taken
 * beforehand, while whole-file replacement bypasses QFile and works on raw descriptors up to a
 * final rename. Results come back as return values, so a caller learns that something failed but
 * not why.
 */
#include "server/MapDataFiles.h"

#include "util/FileUtil.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsPlainFileName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        // Compared as unsigned, because where char is signed a byte from 0x80 on would be negative
        // and count as a control byte; accented letters therefore pass.
        const unsigned char b = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F)
            return false;
    }
    return true;
}

std::string DataFilePathOfIndex(const std::string &indexPath)
{
    const size_t dot = indexPath.rfind('.');
    const size_t slash = indexPath.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "maps.v2/towns" becomes
    // "maps.v2/towns.dat", while "maps/towns.idx" becomes "maps/towns.dat".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return indexPath + ".dat";
    return indexPath.substr(0, dot) + ".dat";
}

SFileMark MarkFile(const std::string &path)
{
    SFileMark mark;
    mark.mPath = path;
    struct stat st;
    mark.mSize = ::stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
    return mark;
}

void RestoreFile(const SFileMark &mark)
{
    // A failure here is left alone: the caller reports the append that failed.
    if (mark.mSize < 0) {
        ::unlink(mark.mPath.c_str());
    } else {
        const int result = ::truncate(mark.mPath.c_str(), off_t(mark.mSize));
        (void)result;
    }
}

bool AppendToFile(const std::string &path, const void *bytes, long long count)
{
    if (count < 0 || (count > 0 && !bytes))
        return false;
    // The mark must be taken before the file is opened, since opening creates a missing file and
    // the mark would then record length 0 instead of -1.
    const SFileMark mark = MarkFile(path);
    QFile file;
    if (!OpenMapDataFile(file, path, QIODevice::WriteOnly | QIODevice::Append))
        return false;
    bool ok = count == 0 || file.write(static_cast<const char *>(bytes), count) == count;
    // The flush stands left of && so that it runs even after a short write; buffered bytes can
    // fail only here or on closing.
    ok = file.flush() && ok;
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok)
        RestoreFile(mark);
    return ok;
}

long long FileLength(const std::string &path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    return S_ISDIR(st.st_mode) ? -1 : (long long)st.st_size;
}

bool OpenMapDataFile(QFile &file, const std::string &path, QIODevice::OpenMode mode)
{
    int flags = O_CLOEXEC;
    // ReadWrite contains both the ReadOnly and WriteOnly bits, so it has to be tested first. It
    // sets no O_CREAT, so a missing file fails to open; WriteOnly without Append empties an
    // existing one.
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags |= O_RDWR;
    else if (mode & QIODevice::WriteOnly)
        flags |= O_WRONLY | O_CREAT | ((mode & QIODevice::Append) ? O_APPEND : O_TRUNC);
    else if (mode & QIODevice::ReadOnly)
        flags |= O_RDONLY;
    else
        return false;
    // QFile would turn the path into text and back, which changes a name that is not valid in
    // the locale's encoding; the descriptor is opened on the bytes themselves.
    const int fd = path.empty() ? -1 : ::open(path.c_str(), flags, 0666);
    if (fd < 0)
        return false;
    struct stat st;
    // A folder can be opened for reading on POSIX systems, so it is turned away here. Once QFile
    // has accepted the descriptor, AutoCloseHandle makes QFile close it.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)
        || !file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool ReplaceFileBytes(const std::string &path, const char *bytes, long long count)
{
    if (path.empty() || count < 0 || (count > 0 && !bytes))
        return false;
    // The new file lies beside the old one, so that the rename cannot cross file systems; it
    // is created like any new file (permissions after the umask).
    static std::atomic<unsigned> serial {0};
    std::string temporary;
    int fd = -1;
    // O_EXCL refuses a name already in use, and the next serial number is then tried; another
    // error ends the attempt at once. With process 42 and serial 0, "a.idx" gives "a.idx.new42_0".
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path + ".new" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = true;
    // A write may take fewer bytes than asked, so the loop continues from done. An interrupted
    // call is repeated; a result of 0 or another error ends the loop as a failure.
    for (long long done = 0; ok && done < count;) {
        const ssize_t n = ::write(fd, bytes + done, size_t(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    // The bytes are forced to disk before the rename, so that the final name is not given to
    // unwritten content. Both calls stand left of &&, so the descriptor is closed after a failed
    // write too.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool RemoveMapDataFile(const std::string &path)
{
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

char *ReadTerminatedBytes(QIODevice &device, int count)
{
    if (count < 0)
        return nullptr;
    // The extra byte holds the terminator, which is not part of count.
    char *buffer = new char[size_t(count) + 1];
    if (device.read(buffer, count) != count) {
        delete[] buffer;
        return nullptr;
    }
    buffer[count] = 0;
    return buffer;
}

void DeleteOsmCacheFiles(const char *folder)
{
    const std::string base = std::string(folder ? folder : "") + kPathSeparator;
    RemoveMapDataFile(base + "osmcache.idx");
    RemoveMapDataFile(base + "osmcache.dat");
}
