/*
 * Builds the paths of the program-wide files and folders and answers whether the program runs
 * standalone. fillTable() maps each id to a file name and a base, and has to run before path() can
 * find an entry; resolve() then joins the name to the base's folder. The standalone option decides
 * where the data, download and per-user folders lie: at or below the working or temporary folder,
 * or below the shared and personal documents.
 */
#include "core/PlattformFileStructure.h"

#include "core/FileHelpers.h"
#include "core/Settings.h"
#include "core/ShellHooks.h"
#include "core/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString plattformSep()
{
    return QString(QDir::separator());
}

QString appName()
{
    return QCoreApplication::applicationName();
}

QString &standaloneCache()
{
    static QString cache;
    return cache;
}

} // namespace

bool isStandalone()
{
    QString &cache = standaloneCache();
    // Empty means not known yet: a stored "0" is cached and the settings are not read again, but
    // while the option is missing each call reads them anew.
    if (cache.isEmpty()) {
        Settings settings(QStringLiteral("optionen"));
        cache = settings.value(QStringLiteral("standalone")).toString();
    }
    return cache == QLatin1String("1");
}

void resetStandaloneCache()
{
    standaloneCache().clear();
}

bool isPortableInstallation()
{
    const QString path = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
        + plattformSep() + appName() + QStringLiteral(".conf"));
    return QFileInfo(path).isFile();
}

int PlattformFileStructure::fillTable()
{
    // Fixes the user folder for later calls: an override set beforehand is kept, otherwise the
    // system's application data location is taken, and userFolder() then finds the override
    // filled. Passing true also creates the folder.
    userPathOverride = userFolder(true);
    table.clear();
    table.insert(UninstallConf, {QStringLiteral("uninstall.conf"), DataBase});
    table.insert(SettingsFile, {appName() + QStringLiteral(".conf"), UserBase});
    table.insert(PidFile, {appName() + QStringLiteral(".pid"), UserBase});
    table.insert(NeutralTopicIcon, {QStringLiteral("vz_neutral.png"), ThemeBase});
    table.insert(SkinFile, {QStringLiteral("res.dat"), ThemeBase});
    table.insert(ColourFile, {QStringLiteral("colors.txt"), ThemeBase});
    table.insert(ProductList, {QStringLiteral("produkte.xml"), DataBase});
    table.insert(ClientConfigFile, {QStringLiteral("index.dat"), DataBase});
    return 1;
}

QString PlattformFileStructure::path(int id) const
{
    const PathEntry entry = table.value(id);
    return resolve(entry.name, entry.base);
}

QString PlattformFileStructure::resolve(const QString &name, int base) const
{
    QString result;
    switch (base) {
    case DataBase: result = dataFolder() + plattformSep() + name; break;
    case ThemeBase: result = themeFolder(7) + plattformSep() + name; break;
    case UserBase: result = userFolder(true) + plattformSep() + name; break;
    default: return QString();
    }
    return QDir::toNativeSeparators(result);
}

QString PlattformFileStructure::dataFolder()
{
    // The standalone data folder is relative, so it follows the process's working directory.
    if (isStandalone())
        return QDir::toNativeSeparators(QStringLiteral(".") + plattformSep());
    return QDir::toNativeSeparators(commonDocumentsFolder() + plattformSep() + appName());
}

QString PlattformFileStructure::userFolder(bool create) const
{
    QString folder = userPathOverride.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : userPathOverride;
    folder = QDir::toNativeSeparators(folder);
    if (create && !folder.isEmpty() && !QFileInfo::exists(folder))
        QDir().mkpath(folder);
    return folder;
}

QString PlattformFileStructure::themeFolder(int kind)
{
    QString folder = dataFolder() + plattformSep() + QStringLiteral("Theme");
    // Only kind 7 selects the platform's own subfolder; other kinds get the Theme folder itself.
    if (kind == 7)
        folder += plattformSep() + QStringLiteral("Plattform");
    return QDir::toNativeSeparators(folder);
}

QString PlattformFileStructure::sceneIconFile(const QString &produkt)
{
    // The name becomes a folder and part of a file name: separators or dots could point the
    // path out of the theme folder.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!plainName.match(produkt).hasMatch())
        return QString();
    // For 900100 this ends in Theme/Plattform/900100/szeneicon900100.png.
    return QDir::toNativeSeparators(
        themeFolder(7) + "/" + produkt + "/szeneicon" + produkt + ".png");
}

QString PlattformFileStructure::applicationRessourcenFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + plattformSep()
        + QStringLiteral("Ressourcen") + plattformSep());
}

QString PlattformFileStructure::downloadFolder(const QString &name)
{
    if (name != QLatin1String("Download"))
        return QString();
    // Standalone, downloads go to the temporary folder, below a folder named after the
    // application, and not into Benutzer as with userSubfolder().
    if (isStandalone()) {
        const QString folder = QDir::toNativeSeparators(
            QStandardPaths::writableLocation(QStandardPaths::TempLocation) + plattformSep()
            + appName() + plattformSep() + name);
        if (!QFileInfo::exists(folder))
            QDir().mkpath(folder);
        return folder;
    }
    return getdir(QStandardPaths::DocumentsLocation, appName(), name, true);
}

QString PlattformFileStructure::userSubfolder(const QString &name)
{
    QString folder = isStandalone()
        ? QDir::currentPath() + plattformSep() + QStringLiteral("Benutzer") + plattformSep() + name
        : getdir(QStandardPaths::DocumentsLocation, appName(), name, true);
    folder = QDir::toNativeSeparators(folder);
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    return folder;
}

// Two cases end in an empty string: no folder, which is silent, and a folder that cannot be
// written to, which is reported in a box first.
QString PlattformFileStructure::fallbackUserFolder() const
{
    const QString candidate = getdir(QStandardPaths::DocumentsLocation, appName(), QString(), true);
    if (candidate.isEmpty())
        return QString();
    if (isFolderWritable(candidate))
        return candidate;
    QMessageBox::information(ShellHooks::topWidget(), appName(),
        tr("Bitte überprüfen Sie Ihre Sicherheitseinstellungen für den Ordner: \"%1\".Es wird "
           "Vollzugriff benötigt.")
            .arg(candidate),
        QMessageBox::Ok);
    return QString();
}
