// Small volumes of a test's own, for the runs that meet a full disk.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QStorageInfo>
#include <QString>

#include <sched.h>
#include <sys/mount.h>

// The test's own mount namespace, taken before the program starts a thread: every thread of
// the test, and the unpacker it starts, sees the volumes mounted there, nothing outside does.
inline const bool ownMountNamespace = ::unshare(CLONE_NEWNS) == 0
    && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;

// A small volume of its own at folder: a tmpfs in the test's mount namespace. False where no
// such mount is allowed.
inline bool mountSmallVolume(
    const QString &folder, qint64 bytes, const QByteArray &more = QByteArray())
{
    const QByteArray size = "size=" + QByteArray::number(bytes) + more;
    return ownMountNamespace
        && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, size.constData())
        == 0;
}

// Fills a volume by a file of bytes, or to the last byte where bytes is negative.
inline bool fillVolume(const QString &folder, qint64 bytes)
{
    QFile fill(folder + QStringLiteral("/voll"));
    if (!fill.open(QIODevice::WriteOnly))
        return false;
    if (bytes >= 0)
        return fill.write(QByteArray(int(bytes), 'x')) == bytes && fill.flush();
    const QByteArray block(4096, 'x');
    while (fill.write(block) == block.size() && fill.flush()) { }
    fill.close();
    return QStorageInfo(folder).bytesAvailable() == 0;
}
