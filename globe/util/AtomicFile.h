#pragma once
// Replacing a file as a whole: the old file stays until the new one is complete on disk.
// Qt 5.15's QSaveFile::commit() misses a write error of its final flush (a full disk), which
// would replace the file with an empty one and report success; these helpers check it.

#include <QtGlobal>

#include <cstddef>
#include <string>

class QSaveFile;
class QString;

// Flushes, checks every write of the file and commits it; on any failure the temporary file
// is dropped, the old file is left as it was and false is returned.
bool CommitSaveFile(QSaveFile &file);

// Replaces the file at path with the bytes; false (old file untouched) on any failure.
bool WriteFileAtomically(const QString &path, const char *bytes, qint64 size);

// The same for a path of the globe's own: its bytes go to the system as they are, the way the
// readers open it. A name in the system code page has no lossless QString form under a UTF-8
// locale, so QSaveFile would write it under another name.
bool WriteFileAtomically(const char *path, const char *bytes, qint64 size);

// A file replaced as a whole, written piece by piece: the bytes go to a temporary file beside
// it, which Commit puts in its place. Dropping the object before Commit keeps the old file.
class CAtomicFile
{
public:
    explicit CAtomicFile(const char *path);
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile &) = delete;
    CAtomicFile &operator=(const CAtomicFile &) = delete;

    bool Open();
    bool IsOpen() const { return mFd >= 0; }
    // After Open: the new file is readable and writable by its owner only.
    bool SetOwnerOnly();
    // False after a failed write; every later Commit fails too.
    bool Write(const void *bytes, size_t count);
    // Syncs and closes the temporary file and renames it over the target; false, with the
    // temporary file removed and the old file as it was, after any failure.
    bool Commit();
    void Cancel();

private:
    std::string mPath;
    std::string mTarget;
    std::string mTemp;
    int mFd = -1;
    bool mFailed = false;
};
