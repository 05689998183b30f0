/*
 * Replaces files by filling a temporary file and moving it into place at the commit, through
 * QSaveFile for QString paths and through CAtomicFile with plain system calls for byte paths.
 * CAtomicFile expects Open, then any number of Write calls, then Commit. A failed Write is
 * remembered in mFailed and turns the later Commit into a Cancel. mFd and mTemp record what is
 * still to be cleaned up.
 */
#include "util/AtomicFile.h"

#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool CommitSaveFile(QSaveFile &file)
{
    if (!file.isOpen())
        return false;
    if (file.error() != QFileDevice::NoError || !file.flush()) {
        file.cancelWriting();
        file.commit(); // removes the temporary file; answers false after cancelWriting
        return false;
    }
    return file.commit();
}

bool WriteFileAtomically(const QString &path, const char *bytes, qint64 size)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Size 0 skips the write but still commits, which leaves an empty file.
    if (size > 0 && file.write(bytes, size) != size) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return CommitSaveFile(file);
}

bool WriteFileAtomically(const char *path, const char *bytes, qint64 size)
{
    // The sign is tested before the cast to size_t, which would turn -1 into a huge count. A null
    // pointer is accepted with size 0.
    if (size < 0 || (size > 0 && !bytes))
        return false;
    CAtomicFile file(path);
    return file.Open() && file.Write(bytes, size_t(size)) && file.Commit();
}

namespace {

// A link is replaced at its target, so that the link itself stays.
std::string linkTarget(const std::string &path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // realpath allocates its result with malloc, hence the free after copying it.
        if (char *real = realpath(path.c_str(), nullptr)) {
            const std::string target(real);
            std::free(real);
            return target;
        }
    }
    return path;
}

} // namespace

CAtomicFile::CAtomicFile(const char *path)
    : mPath(path ? path : "")
{
}

CAtomicFile::~CAtomicFile()
{
    Cancel();
}

bool CAtomicFile::Open()
{
    // Drops the temporary file of an earlier Open that was never committed.
    Cancel();
    mFailed = false;
    if (mPath.empty())
        return false;
    mTarget = linkTarget(mPath);
    struct stat st;
    const bool exists = stat(mTarget.c_str(), &st) == 0;
    // The rename would put a regular file in the place of a pipe or device, so these are refused.
    if (exists && !S_ISREG(st.st_mode))
        return false;
    // The old file's permissions carry over; a new file gets the usual ones (umask applied).
    for (int attempt = 0; attempt < 64 && mFd < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", QRandomGenerator::global()->generate());
        mTemp = mTarget + suffix;
        // O_EXCL refuses a name already in use, and only that error is worth another random
        // suffix. A replacement starts as 0600, so its content is not open to others before fchmod
        // sets the old permissions.
        mFd = ::open(mTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (mFd < 0 && errno != EEXIST)
            break;
    }
    if (mFd < 0) {
        mTemp.clear();
        return false;
    }
    if (exists)
        fchmod(mFd, st.st_mode & 07777);
    return true;
}

bool CAtomicFile::SetOwnerOnly()
{
    return mFd >= 0 && fchmod(mFd, S_IRUSR | S_IWUSR) == 0;
}

bool CAtomicFile::Write(const void *bytes, size_t count)
{
    if (mFd < 0 || mFailed)
        return false;
    const char *p = static_cast<const char *>(bytes);
    // The system may take fewer bytes than asked, so the loop goes on with the rest. An
    // interrupted call is repeated; a result of 0 counts as failure, or the loop might never end.
    while (count > 0) {
        const ssize_t n = ::write(mFd, p, count < size_t(SSIZE_MAX) ? count : size_t(SSIZE_MAX));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            mFailed = true;
            return false;
        }
        p += n;
        count -= size_t(n);
    }
    return true;
}

bool CAtomicFile::Commit()
{
    if (mFd < 0)
        return false;
    if (mFailed) {
        Cancel();
        return false;
    }
    // As QSaveFile: a sync that the file system does not offer is no failure.
    ::fdatasync(mFd);
    const int fd = mFd;
    // Cleared before the close, so that no later Cancel closes the same descriptor again.
    mFd = -1;
    if (::close(fd) != 0 || ::rename(mTemp.c_str(), mTarget.c_str()) != 0) {
        ::unlink(mTemp.c_str());
        mTemp.clear();
        return false;
    }
    mTemp.clear();
    return true;
}

void CAtomicFile::Cancel()
{
    // After a finished Commit both members are empty and this does nothing, so the destructor can
    // call it in any state.
    if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
    if (!mTemp.empty()) {
        ::unlink(mTemp.c_str());
        mTemp.clear();
    }
}
