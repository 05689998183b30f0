/*
 * Copies, merges, compares, probes and hashes files and folders, and adds small helpers for
 * images, grid layouts and rounding. The tree functions call themselves once per subfolder with
 * paths built by joined(), and the two that copy send their files through copyWholeFile(). No
 * state is kept between calls. Failures come back as false, an empty value or zero.
 */
#include "core/FileHelpers.h"

#include <QColor>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLayoutItem>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QWidget>

#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Whole-file copy that replaces an existing target, as the system's file copy does.
bool copyWholeFile(const QString &source, const QString &target)
{
    // The overload with an error code reports a missing source or a full disk as false instead of
    // throwing.
    std::error_code error;
    const std::filesystem::path from(QFile::encodeName(source).toStdString());
    const std::filesystem::path to(QFile::encodeName(target).toStdString());
    return std::filesystem::copy_file(
               from, to, std::filesystem::copy_options::overwrite_existing, error)
        && !error;
}

QString joined(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

const QDir::SortFlags byNameIgnoringCase = QDir::Name | QDir::IgnoreCase;

} // namespace

bool openRegularFile(QFile &file, QIODevice::OpenMode mode)
{
    if (file.fileName().isEmpty() || (mode & QIODevice::WriteOnly))
        return false;
    // Looked at without waiting, so that a pipe without a writer answers at once.
    const int fd
        = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat checked;
    const bool regular = ::fstat(fd, &checked) == 0 && S_ISREG(checked.st_mode);
    bool opened = false;
    if (!regular) {
        qDebug() << "'file' not a regular file:" << file.fileName();
    } else if (file.open(mode)) {
        // Opened by its name, which keeps the name for the reader's messages; it must still be
        // the file looked at.
        struct stat now;
        // Inode numbers are unique only within one device, so both are compared. The first
        // descriptor is still open here, which keeps its inode from being reused for a new file
        // before the comparison.
        opened = ::fstat(file.handle(), &now) == 0 && now.st_dev == checked.st_dev
            && now.st_ino == checked.st_ino;
        if (!opened)
            file.close();
    }
    ::close(fd);
    return opened;
}

// Only the folder name has its underscores turned into spaces: "My_Maps" and "old_data" under base
// B give "B/My Maps/old_data". The path is returned even when mkpath could not create it.
QString getdir(
    int standardLocation, const QString &folderName, const QString &subfolderName, bool create)
{
    QString base = QStandardPaths::writableLocation(
        static_cast<QStandardPaths::StandardLocation>(standardLocation));
    if (base.isEmpty())
        base = QDir::homePath();
    QString path
        = base + QLatin1Char('/') + QString(folderName).replace(QLatin1Char('_'), QLatin1Char(' '));
    if (!subfolderName.isEmpty())
        path += QLatin1Char('/') + subfolderName;
    path = QDir::toNativeSeparators(path);
    if (create && !QFileInfo::exists(path)) {
        QDir().mkpath(path);
        qDebug() << "'dirprim' getdir: make path:" << path;
    }
    return path;
}

QString writableFolder(int standardLocation)
{
    return QStandardPaths::writableLocation(
        static_cast<QStandardPaths::StandardLocation>(standardLocation));
}

// With overwrite the old target is removed as a whole, so files that exist only there are lost;
// without it an existing target ends the call. Results of the single copies are not collected:
// true means that the target folder exists, and isTreeCopied tells whether the files arrived.
bool copyDirectory(const QString &sourcePath, const QString &targetPath, bool overwrite)
{
    const QString source
        = sourcePath.isEmpty() ? sourcePath : QFileInfo(sourcePath).absoluteFilePath();
    const QString target
        = targetPath.isEmpty() ? targetPath : QFileInfo(targetPath).absoluteFilePath();
    const QDir sourceDir(source);
    // QDir takes an empty path for the working directory, so emptiness needs its own test.
    if (source.isEmpty() || !sourceDir.exists())
        return false;
    QDir targetDir(target);
    if (targetDir.exists()) {
        if (!overwrite)
            return false;
        targetDir.removeRecursively();
    }
    QDir().mkpath(target);

    const QStringList folders
        = sourceDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, byNameIgnoringCase);
    for (const QString &name : folders)
        copyDirectory(joined(source, name), joined(target, name), overwrite);

    const QStringList files = sourceDir.entryList(QDir::Files, byNameIgnoringCase);
    for (const QString &name : files)
        copyWholeFile(joined(source, name), joined(target, name));

    return QDir(target).exists();
}

// Walks the source side, so extra entries in the target do not matter. Contents are not read: two
// different files of 500 bytes count as equal.
bool isTreeCopied(const QString &source, const QString &target)
{
    const QDir sourceDir(source);
    if (source.isEmpty() || !sourceDir.exists() || !QDir(target).exists())
        return false;
    const QStringList folders = sourceDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : folders) {
        if (!isTreeCopied(joined(source, name), joined(target, name)))
            return false;
    }
    const QFileInfoList files = sourceDir.entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        const QFileInfo copy(joined(target, file.fileName()));
        if (!copy.isFile() || copy.size() != file.size())
            return false;
    }
    return true;
}

// Merges into an existing target, which copyDirectory would clear or refuse. After a failure the
// walk goes on, but the result travels up: one failed file three folders deep makes each level
// above return false.
bool movePath(const QString &sourcePath, const QString &targetPath)
{
    const QString source
        = sourcePath.isEmpty() ? sourcePath : QFileInfo(sourcePath).absoluteFilePath();
    const QString target
        = targetPath.isEmpty() ? targetPath : QFileInfo(targetPath).absoluteFilePath();
    const QDir sourceDir(source);
    if (source.isEmpty() || !sourceDir.exists()) {
        qDebug() << "'dirprim' scrDir not exists:" << sourceDir;
        return false;
    }
    if (!QDir(target).exists())
        QDir().mkpath(target);

    // The caller deletes the source on success, so every failure must count.
    bool complete = true;
    const QStringList folders
        = sourceDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, byNameIgnoringCase);
    for (const QString &name : folders) {
        if (!movePath(joined(source, name), joined(target, name)))
            complete = false;
    }

    const QStringList files = sourceDir.entryList(QDir::Files, byNameIgnoringCase);
    for (const QString &name : files) {
        const QString from = joined(source, name);
        const QString to = joined(target, name);
        // exists() follows links and is false for a link to nothing, hence the second test.
        // Removing first takes away the link itself; copying onto it would write into the file it
        // points to.
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
            if (QFile::remove(to)) {
                qDebug() << "'dirprim' remove successed:" << to;
            } else {
                qDebug() << "'dirprim' remove failed:" << to;
                complete = false;
            }
        }
        if (!copyWholeFile(from, to)) {
            qDebug() << "'dirprim' copy failed:" << from << "to" << to;
            complete = false;
        }
    }

    // An empty source has no copy that could fail, so looking at the target catches a folder that
    // mkpath could not create.
    if (complete && QDir(target).exists()) {
        qDebug() << "'dirprim' movePath successed:" << source << "to" << target;
        return true;
    }
    qDebug() << "'dirprim' movePath failed:" << source << "to" << target;
    return false;
}

QStringList listFiles(const QString &pattern, const QString &folder, bool fullPaths)
{
    QStringList result;
    if (folder.isEmpty())
        return result;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QStringList(pattern), QDir::Files | QDir::Hidden | QDir::NoSymLinks, byNameIgnoringCase);
    // baseName() cuts at the first dot: "map.v2.zip" is listed as "map", so short names need not
    // be unique.
    for (const QFileInfo &info : entries)
        result << (fullPaths ? QDir::toNativeSeparators(info.absoluteFilePath()) : info.baseName());
    return result;
}

int countFiles(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    int count = dir.entryList(QDir::Files).size();
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : folders) {
        // Zip archives made on macOS carry this folder of metadata, which is not content to count.
        if (info.baseName() != QLatin1String("__MACOSX"))
            count += countFiles(info.absoluteFilePath());
    }
    return count;
}

// Opening for writing empties an existing file and creates a missing one, so ask only about files
// whose content may go. Without remove, an empty file stays behind.
bool isFileWritable(const QString &path, bool remove)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    if (remove)
        file.remove();
    return true;
}

bool isFolderWritable(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // A file of our own making, so no user file is ever truncated by the probe.
    QTemporaryFile probe(QDir::toNativeSeparators(folder + QStringLiteral("/test.XXXXXX.txt")));
    // The X's become a unique part, and the probe's destructor deletes the file again.
    return probe.open();
}

QByteArray fileHash(const QString &path, QCryptographicHash::Algorithm algorithm)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(algorithm);
    QByteArray block(8192, Qt::Uninitialized);
    while (!file.atEnd()) {
        // Blocks keep memory use small for large files, and n never exceeds 8192, so the cast to
        // int fits. Leaving on a failed read prevents an endless loop.
        const qint64 n = file.read(block.data(), block.size());
        if (n <= 0)
            break;
        hash.addData(block.constData(), static_cast<int>(n));
    }
    return hash.result().toHex();
}

bool sha1Matches(const QByteArray &data, const QByteArray &expected)
{
    // Without an expected digest there is nothing to compare, which counts as a match. Otherwise
    // it must be lower-case hexadecimal, as toHex() writes it.
    if (expected.isEmpty())
        return true;
    const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex();
    return !digest.isEmpty() && digest == expected;
}

bool fileSha1Matches(const QString &path, const QByteArray &expected)
{
    if (expected.isEmpty())
        return true;
    const QByteArray digest = fileHash(path, QCryptographicHash::Sha1);
    return !digest.isEmpty() && digest == expected;
}

// Places the image unscaled on a canvas of the given size: 100x50 at offset (50, 75) covers
// columns 50 to 149 and rows 75 to 124. An image that already has the size stays unchanged,
// whatever the offset.
void makeImage(QImage &image, const QSize &size, const QPoint &offset, const QColor &background)
{
    if (image.size() == size)
        return;
    QImage canvas;
    if (image.hasAlphaChannel()) {
        canvas = QImage(size, QImage::Format_ARGB32);
        canvas.fill(background);
        QPainter painter(&canvas);
        // Transparent parts of the image show this black rectangle, not the background. Without a
        // pen it covers exactly the image's area, with no outline beyond it.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRect(QRect(offset, image.size()));
        painter.drawImage(offset, image);
    } else {
        canvas = QImage(size, QImage::Format_RGB32);
        canvas.fill(background);
        QPainter painter(&canvas);
        painter.drawImage(offset, image);
    }
    image = canvas;
}

// An item goes when it touches the row or the column, even if it spans further: one at row 1 with
// a span of 2 is removed for row 2. Passing -1 switches a direction off, since positions start at
// 0.
void removeGridCells(QGridLayout *grid, int row, int column, bool deleteWidgets)
{
    if (!grid)
        return;
    // Backwards, because takeAt() moves the later items down by one index.
    for (int i = grid->count() - 1; i >= 0; --i) {
        int r = 0, c = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &r, &c, &rowSpan, &columnSpan);
        const bool coversRow = r <= row && row < r + rowSpan;
        const bool coversColumn = c <= column && column < c + columnSpan;
        if (!coversRow && !coversColumn)
            continue;
        // takeAt() hands over ownership, so the item is deleted here. Its widgets must be dealt
        // with before that, as nested ones are reached through the item.
        QLayoutItem *item = grid->takeAt(i);
        if (deleteWidgets)
            deleteChildWidgets(item);
        delete item;
    }
}

void removeGridRow(QGridLayout *grid, int row, bool deleteWidgets)
{
    removeGridCells(grid, row, -1, deleteWidgets);
    if (grid) {
        // The emptied row stays in the grid, and its old height and stretch would still claim
        // space.
        grid->setRowMinimumHeight(row, 0);
        grid->setRowStretch(row, 0);
    }
}

void removeGridColumn(QGridLayout *grid, int column, bool deleteWidgets)
{
    removeGridCells(grid, -1, column, deleteWidgets);
    if (grid) {
        grid->setColumnMinimumWidth(column, 0);
        grid->setColumnStretch(column, 0);
    }
}

// deleteLater() waits for the event loop, so a widget may be removed from within its own signal
// handler.
void deleteChildWidgets(QLayoutItem *item)
{
    if (!item)
        return;
    if (QLayout *layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i)
            deleteChildWidgets(layout->itemAt(i));
    }
    if (QWidget *widget = item->widget())
        widget->deleteLater();
}

// std::round rounds halves away from zero without adding 0.5 first, which would carry the
// largest value below a half up to 1.
float roundHalfAwayFromZero(float x)
{
    return std::round(x);
}

double roundHalfAwayFromZero(double x)
{
    return std::round(x);
}

bool setFilePermissions(const QString &path)
{
    // Everything for the owner, reading for the others: write and execute stay private.
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ReadOther;
    // On Unix the flags add up to mode 0744.
    const bool ok = QFile::setPermissions(path, permissions);
    if (!ok)
        qDebug() << "'helper' set file permission failed:" << path;
    return ok;
}
