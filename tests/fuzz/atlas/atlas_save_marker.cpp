// The hidden marker a scene save leaves beside the scene (".<name>.zr.speichert"): read before
// the next save of that scene, with a limit, to remove the one file a killed save left. Whatever
// the marker holds, the scene and the teacher's own copies beside it stay, and the marker goes.
// The word DEVINO in an input stands for the device and inode of the left-over candidate, so
// that inputs reach the removal too.
#include "FuzzSupport.h"
#include "catalogue/Szene.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::guiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDir folder(QString::fromStdString(fuzz::inputFolder()) + QStringLiteral("/szenen"));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    const QString scene = folder.filePath(QStringLiteral("Ausflug.zr"));
    const QString candidate = folder.filePath(QStringLiteral("Ausflug.zr.Ab12Cd"));
    const QStringList kept = {scene, folder.filePath(QStringLiteral("Ausflug.zr.backup")),
        folder.filePath(QStringLiteral("Ausflug.zr.Ab12C")),
        folder.filePath(QStringLiteral("Karte.zr.Ab12Cd"))};
    for (const QString &path : kept + QStringList {candidate}) {
        if (!writeFile(path, "<zr"))
            return 0;
    }
    struct stat left
    {
    };
    if (::stat(QFile::encodeName(candidate).constData(), &left) != 0)
        return 0;
    const QByteArray ids
        = QByteArray::number(quint64(left.st_dev)) + ' ' + QByteArray::number(quint64(left.st_ino));
    QByteArray marker(reinterpret_cast<const char *>(data), int(size));
    marker.replace("DEVINO", ids);
    const QString markerPath = folder.filePath(QStringLiteral(".Ausflug.zr.speichert"));
    if (!writeFile(markerPath, marker))
        return 0;
    Szene::removeLeftOverOfKilledSave(scene);
    for (const QString &path : kept) {
        if (!QFile::exists(path))
            std::abort();
    }
    if (QFile::exists(markerPath))
        std::abort();
    // A marker naming just the left-over takes it away.
    if (marker.trimmed() == ids && QFile::exists(candidate))
        std::abort();
    return 0;
}
