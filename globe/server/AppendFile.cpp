/*
 * Appends to files with a way back: the length is noted before writing, and a failed write, flush
 * or close cuts the file back to it. Callers can take a mark of their own to undo an append that
 * succeeded when a later step fails.
 */
#include "server/AppendFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString localName(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

SFileMark MarkFile(const std::string &path)
{
    SFileMark mark;
    mark.mPath = path;
    const QFileInfo info(localName(path));
    mark.mSize = info.exists() ? info.size() : -1;
    return mark;
}

void RestoreFile(const SFileMark &mark)
{
    if (mark.mSize < 0)
        QFile::remove(localName(mark.mPath));
    else
        QFile::resize(localName(mark.mPath), mark.mSize);
}

bool AppendToFile(const std::string &path, const void *bytes, long long count)
{
    if (count < 0 || (count > 0 && !bytes))
        return false;
    // Must precede the open, which creates a missing file and would turn the mark from -1 into 0.
    const SFileMark mark = MarkFile(path);
    QFile file(localName(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    bool ok = count == 0 || file.write(static_cast<const char *>(bytes), count) == count;
    // Buffered bytes may fail only here; flush stands first so that it runs even after a short
    // write.
    ok = file.flush() && ok;
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok)
        RestoreFile(mark);
    return ok;
}

long long FileLength(const std::string &path)
{
    const QFileInfo info(localName(path));
    if (!info.exists())
        return 0;
    return info.isDir() ? -1 : info.size();
}
