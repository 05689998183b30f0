/*
 * Both savers end in the same flush and check, so a new file is renamed over the old one only
 * after its buffered bytes went out without error.
 */
#include "core/SafeSave.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

bool commitSaveFile(QSaveFile &file)
{
    if (!file.isOpen())
        return false;
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return false;
    }
    return file.commit();
}

bool saveFileContents(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // write() may take fewer bytes than given or answer -1; both end here.
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return commitSaveFile(file);
}
