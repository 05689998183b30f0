#include "core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString &storedFilePath()
{
    static QString path;
    return path;
}

// The program's settings hold the proxy password, so only the owner may read the file.
// Before the first write the file is made empty with mode 600, since QSettings writes it
// through QSaveFile, which keeps the mode of the file it replaces; after a write a file that
// others may read (one of an older release) is narrowed.
void createOwnerOnly(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd
        = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

void narrowToOwner(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0)
        ::chmod(name.constData(), info.st_mode & 0700);
}
} // namespace

void Settings::setSettingsFilePath(const QString &path)
{
    storedFilePath() = path;
}

QString Settings::settingsFilePath()
{
    if (!storedFilePath().isEmpty())
        return storedFilePath();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QCoreApplication::applicationName() + QStringLiteral(".conf"));
}

Settings::Settings(const QString &group, QObject *parent)
    : QSettings(settingsFilePath(), QSettings::IniFormat, parent)
    , ownerOnly(true)
{
    setIniCodec("UTF-8");
    if (!group.isEmpty())
        beginGroup(group);
}

Settings::Settings(
    const QString &filePath, QSettings::Format, const QString &group, QObject *parent)
    : QSettings(filePath, QSettings::IniFormat, parent)
    , ownerOnly(filePath == settingsFilePath())
{
    setIniCodec("UTF-8");
    if (!group.isEmpty())
        beginGroup(group);
}

Settings::~Settings()
{
    // QSettings writes what is left in its destructor, after this one has run.
    if (ownerOnly && changed)
        sync();
}

void Settings::sync()
{
    if (ownerOnly && changed) {
        // Only a store that is written creates the file: an empty one would count as settings
        // of an earlier run.
        if (!QFileInfo::exists(fileName()) && QDir().mkpath(QFileInfo(fileName()).path()))
            createOwnerOnly(fileName());
        QSettings::sync();
        narrowToOwner(fileName());
        changed = status() != QSettings::NoError;
        return;
    }
    QSettings::sync();
}

bool Settings::syncChecked()
{
    sync();
    // QSettings keeps its first error for good, so this store's status cannot tell about this
    // attempt. A store opened anew on the file writes what is still pending as it opens (the
    // changes are kept in the file's shared cache) and reports that attempt alone.
    const Settings check(fileName(), QSettings::IniFormat, QString());
    return check.status() == QSettings::NoError;
}

bool Settings::event(QEvent *event)
{
    // QSettings writes on its own in reply to this event.
    if (event->type() == QEvent::UpdateRequest) {
        sync();
        return true;
    }
    return QSettings::event(event);
}

void Settings::setDefault(const QString &key, const QVariant &value)
{
    defaults.insert(key, value);
}

QVariant Settings::defaultValue(const QString &key) const
{
    return defaults.value(key);
}

QVariant Settings::value(const QString &key, const QVariant &defaultValue) const
{
    const QVariant fallback = defaultValue.isNull() ? defaults.value(key) : defaultValue;
    return QSettings::value(key, fallback);
}

void Settings::setValue(const QString &key, const QVariant &value)
{
    const QVariant d = defaultValue(key);
    if (value == d) {
        QSettings::remove(key);
        changed = true;
        return;
    }
    const QVariant current = this->value(key);
    if (value == current)
        return;
    QSettings::setValue(key, value);
    changed = true;
}

QMap<QString, QVariant> Settings::allValues() const
{
    QMap<QString, QVariant> result;
    for (const QString &key : allKeys())
        result.insert(key, value(key));
    return result;
}

void Settings::clearAll()
{
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.clear();
}

void Settings::clearFile(const QString &filePath)
{
    QSettings s(filePath, QSettings::IniFormat);
    s.clear();
}
