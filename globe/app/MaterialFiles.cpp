/*
 * Writes fetched files to a folder and passes files or web links to the desktop. Writing and
 * opening share one name check, so a name refused for one is refused for the other. Links take a
 * separate route that looks only at the parsed address.
 */
#include "app/MaterialFiles.h"

#include "util/AtomicFile.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QUrl>

namespace {

// Documents, office files, pictures and media; no scripts, programs, desktop entries or the
// macro-enabled office kinds (.docm, .xlsm, ...).
const char *const kDocumentTypes[]
    = {"pdf", "png", "jpg", "jpeg", "gif", "html", "htm", "txt", "mp3", "wav", "ogg", "mp4", "webm",
        "doc", "docx", "odt", "ppt", "pptx", "odp", "xls", "xlsx", "ods"};

bool isDocumentType(const QString &name)
{
    // Only the part after the last dot counts, so "a.pdf.sh" is judged as "sh" and refused, while
    // "PLAN.PDF" matches in lower case.
    const QString suffix = QFileInfo(name).suffix().toLower();
    for (const char *type : kDocumentTypes) {
        if (suffix == QLatin1String(type))
            return true;
    }
    return false;
}

} // namespace

bool IsPlainMaterialName(const QString &name)
{
    if (name.isEmpty() || name.size() > 255 || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\')
            || c == QLatin1Char(':'))
            return false;
    }
    return isDocumentType(name);
}

QString WriteMaterialFile(const QString &folder, const QString &name, const QByteArray &data)
{
    if (!IsPlainMaterialName(name) || folder.isEmpty())
        return QString();
    const QString path = QDir(folder).filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // After a short write, cancelling makes the QSaveFile commit fail, so an older file at this
    // path is not replaced by partial data.
    if (file.write(data) != data.size())
        file.cancelWriting();
    if (!CommitSaveFile(file))
        return QString();
    return path;
}

bool OpenMaterialFile(const QString &path)
{
    const QFileInfo info(path);
    // A folder called "a.pdf" passes the name check and is stopped by isFile.
    if (!IsPlainMaterialName(info.fileName()) || !info.isFile() || info.isExecutable())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool OpenSymbolWebLink(const QString &link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // "http:page" has an accepted scheme but no host, so it is refused here.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}
