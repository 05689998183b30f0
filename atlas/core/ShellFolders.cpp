/*
 * Turns a folder id into a path. An entry in the override table decides first; without one the
 * path is worked out from the environment at each call, so a changed variable shows at the next
 * lookup. A failed lookup leaves the caller's string untouched. The table is shared between
 * threads, and its mutex is held for each access.
 */
#include "core/ShellFolders.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex overrideMutex;
QHash<int, QString> overrides;

// An XDG variable holds an absolute path; anything else is ignored as the XDG rules say.
QString xdgHome(const char *variable, const char *homeRelative)
{
    const QString value = QString::fromLocal8Bit(qgetenv(variable));
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    // With HOME=/home/u and ".config" this gives /home/u/.config; without an absolute HOME the
    // empty result makes lookup() fail.
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return QString();
    return QDir::cleanPath(home + QLatin1Char('/') + QLatin1String(homeRelative));
}

QString firstDataDir()
{
    const QStringList dirs
        = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS")).split(QLatin1Char(':'));
    // Empty and relative entries are passed over: "share::/usr/share/" gives /usr/share.
    for (const QString &dir : dirs) {
        if (!dir.isEmpty() && QDir::isAbsolutePath(dir))
            return QDir::cleanPath(dir);
    }
    return QStringLiteral("/usr/local/share");
}

} // namespace

namespace ShellFolders {

bool lookup(int folderId, QString *path)
{
    {
        QMutexLocker lock(&overrideMutex);
        const auto it = overrides.constFind(folderId);
        if (it != overrides.constEnd()) {
            // An empty override ends the lookup here and does not fall through to the environment.
            if (it->isEmpty())
                return false;
            *path = *it;
            return true;
        }
    }

    QString result;
    switch (folderId) {
    case AppData: result = xdgHome("XDG_CONFIG_HOME", ".config"); break;
    case LocalAppData: result = xdgHome("XDG_DATA_HOME", ".local/share"); break;
    case CommonAppData:
    case CommonDocuments: result = firstDataDir(); break;
    case ProgramFiles: result = QStringLiteral("/opt"); break;
    default: break;
    }
    if (result.isEmpty())
        return false;
    *path = result;
    return true;
}

void setOverride(int folderId, const QString &path)
{
    QMutexLocker lock(&overrideMutex);
    overrides.insert(folderId, path);
}

void clearOverrides()
{
    QMutexLocker lock(&overrideMutex);
    overrides.clear();
}

} // namespace ShellFolders
