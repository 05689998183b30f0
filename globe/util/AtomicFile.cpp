#include "util/AtomicFile.h"

#include <QSaveFile>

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
    if (size > 0 && file.write(bytes, size) != size) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return CommitSaveFile(file);
}
