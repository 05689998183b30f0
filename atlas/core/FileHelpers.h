#ifndef FILEHELPERS_H
#define FILEHELPERS_H

#include <QByteArray>
#include <QCryptographicHash>
#include <QIODevice>
#include <QString>
#include <QStringList>

class QColor;
class QFile;
class QGridLayout;
class QImage;
class QLayoutItem;
class QPoint;
class QSize;

QString getdir(
    int standardLocation, const QString &folderName, const QString &subfolderName, bool create);
QString writableFolder(int standardLocation);

// Copies the source tree into the target over existing files; the source stays. True only
// when every copy and removal succeeded and the target exists.
bool movePath(const QString &source, const QString &target);
bool copyDirectory(const QString &source, const QString &target, bool overwrite);
// True when every file below the source (hidden ones skipped, as the copies do) lies at the
// same place below the target with the same size: a copy may replace its source.
bool isTreeCopied(const QString &source, const QString &target);

QStringList listFiles(const QString &pattern, const QString &folder, bool fullPaths);
int countFiles(const QString &folder);

// Opens the file for reading only when it is a regular file: a named pipe, a device or a folder
// given as a file would block the caller or never end, and is refused like a file that cannot
// be opened.
bool openRegularFile(QFile &file, QIODevice::OpenMode mode = QIODevice::ReadOnly);

bool isFileWritable(const QString &path, bool remove);
bool isFolderWritable(const QString &folder);

// Lower-case hexadecimal digest, empty when the file cannot be opened.
QByteArray fileHash(const QString &path, QCryptographicHash::Algorithm algorithm);
bool sha1Matches(const QByteArray &data, const QByteArray &expected);
bool fileSha1Matches(const QString &path, const QByteArray &expected);

void makeImage(QImage &image, const QSize &size, const QPoint &offset, const QColor &background);

void removeGridRow(QGridLayout *grid, int row, bool deleteWidgets);
void removeGridColumn(QGridLayout *grid, int column, bool deleteWidgets);
void removeGridCells(QGridLayout *grid, int row, int column, bool deleteWidgets);
void deleteChildWidgets(QLayoutItem *item);

float roundHalfAwayFromZero(float x);
double roundHalfAwayFromZero(double x);

bool setFilePermissions(const QString &path);

#endif // FILEHELPERS_H
