#include "core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
QString &storedFilePath()
{
    static QString path;
    return path;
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
{
    setIniCodec("UTF-8");
    if (!group.isEmpty())
        beginGroup(group);
}

Settings::Settings(
    const QString &filePath, QSettings::Format, const QString &group, QObject *parent)
    : QSettings(filePath, QSettings::IniFormat, parent)
{
    setIniCodec("UTF-8");
    if (!group.isEmpty())
        beginGroup(group);
}

Settings::~Settings() = default;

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
        return;
    }
    const QVariant current = this->value(key);
    if (value == current)
        return;
    QSettings::setValue(key, value);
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
