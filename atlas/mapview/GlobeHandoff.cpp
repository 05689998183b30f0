/*
 * Packs the numbers of the shown map into a fixed 44-byte file and prepares the private folder
 * such a file can lie in. makeGlobeHandoffRecord only arranges the values; writeGlobeHandoffFile
 * chooses the name, lays out the bytes and saves them. The functions for map ids and the folder
 * work on their own, so a caller joins the results.
 */
#include "mapview/GlobeHandoff.h"

#include "core/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QtEndian>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QByteArray makeGlobeHandoffRecord(const QByteArray &fileName, int atlas, int part, int page,
    int map, int timeSlice, int blendCount, bool *written)
{
    const qint32 record[globeHandoffRecordValues]
        = {32, 1, atlas, part, page, map, timeSlice, blendCount};
    return writeGlobeHandoffFile(fileName, record, written);
}

QByteArray writeGlobeHandoffFile(
    const QByteArray &fileName, const qint32 (&record)[globeHandoffRecordValues], bool *written)
{
    QByteArray name = fileName;
    if (name.isEmpty()) {
        // Values 2 to 5 are atlas, part, page and map: 3, 0, 12, 7 give "tpx_3_0_12_7.tpxfile".
        // The unsigned cast keeps a minus sign out of the name, so -1 appears as 4294967295.
        name = "tpx_";
        for (int i = 2; i < 6; ++i) {
            if (i > 2)
                name += '_';
            name += QByteArray::number(quint32(record[i]));
        }
        name += ".tpxfile";
    }

    QByteArray bytes("mTPX");
    // Four characters, two header values and eight record values make 4 + 8 + 32 = 44. The added
    // bytes hold nothing defined until the writes below, which together cover them all.
    bytes.resize(globeHandoffFileSize);
    qToLittleEndian<qint32>(1, bytes.data() + 4);
    qToLittleEndian<qint32>(1, bytes.data() + 8);
    for (int i = 0; i < globeHandoffRecordValues; ++i)
        qToLittleEndian<qint32>(record[i], bytes.data() + 12 + 4 * i);

    // A new file renamed into place: the globe never reads half a record, and a link left
    // under that name is replaced instead of followed.
    const bool saved = saveFileContents(QString::fromLocal8Bit(name), bytes);
    if (written)
        *written = saved;
    return name;
}

bool globeHandoffSections(const QString &mapId, int (&sections)[4])
{
    const QStringList parts = mapId.split(QLatin1Char('_'));
    if (parts.size() < 4)
        return false;
    // Sections after the fourth are ignored, and on false the caller's array stays untouched.
    for (int i = 0; i < 4; ++i)
        sections[i] = parts.at(i).toInt();
    return true;
}

QString privateHandoffFolderPath()
{
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return temp + QStringLiteral("/kartovia-") + QString::number(quint64(::getuid()));
}

QString privateHandoffFolder()
{
    const QString folder = privateHandoffFolderPath();
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat info;
    // lstat: a link planted under our name is not a folder of ours.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != ::getuid())
        return QString();
    if ((info.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return QString();
    return folder;
}
