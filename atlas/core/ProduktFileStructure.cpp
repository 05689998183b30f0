/*
 * Builds one edition's file paths from its id, material folder and language, and lets the user
 * pick the material folder. setProduktId() comes first: it stores the id and sees to a material
 * path; fillTable() then enters the file names, and path() resolves them. The checks for an
 * installed edition can go through setProduktId() too and so change the object they are asked on.
 * The material path is loaded from and saved to the settings under one key.
 */
#include "core/ProduktFileStructure.h"

#include "core/FileHelpers.h"
#include "core/PlattformFileStructure.h"
#include "core/Settings.h"
#include "core/ShellHooks.h"
#include "core/SpecialFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const char materialKey[] = "materialpath";

QString produktSep()
{
    return QString(QDir::separator());
}

} // namespace

ProduktFileStructure::ProduktFileStructure()
    : settings(std::make_unique<Settings>(QStringLiteral("produkt")))
{
}

ProduktFileStructure::~ProduktFileStructure() = default;

// Needs an edition id; without one it returns 0 and leaves the table as it was. Names such as
// zr1_900100.db hold the id, so the table must be filled again after the id changes.
int ProduktFileStructure::fillTable()
{
    if (m_produktId.isEmpty())
        return 0;
    const QString &id = m_produktId;
    table.clear();
    table.insert(RegisterDatabase, {"zr1_" + id + ".db", RessourcenBase});
    table.insert(EditionDescription, {"zr1_" + id + ".xml", RessourcenBase});
    table.insert(ThumbnailPackage, {QStringLiteral("Thumbnails.zip"), MaterialBase});
    table.insert(PageThumbnailPackage, {QStringLiteral("ThumbnailsSeiten.zip"), MaterialBase});
    table.insert(EconomySymbols, {QStringLiteral("zricon.xml"), RessourcenBase});
    table.insert(EconomySymbolPictures, {QStringLiteral("zricon.fc"), RessourcenBase});
    table.insert(ScenePackage, {QStringLiteral("zrszenen.zip"), ScenesBase});
    table.insert(IndexTopics, {QStringLiteral("vz_titel.txt"), ThemeBase});
    table.insert(SubjectGroups, {QStringLiteral("sg_titel.txt"), ThemeBase});
    table.insert(StyleSheet, {QStringLiteral("skin.qss"), ThemeBase});
    table.insert(SkinFile, {QStringLiteral("res.dat"), ThemeBase});
    table.insert(Translation,
        {ShellHooks::shortName() + QLatin1Char('_') + m_language + QStringLiteral(".qm"),
            ThemeBase});
    table.insert(ColourFile, {QStringLiteral("colors.txt"), ThemeBase});
    table.insert(PlaceholderThumbnail, {QStringLiteral("platzhalter_thumbnail.jpg"), ThemeBase});
    table.insert(PlaceholderPageThumbnail, {QStringLiteral("T_platzhalter.ialpha"), ThemeBase});
    table.insert(PlaceholderPyramid, {QStringLiteral("default.idx"), ThemeBase});
    // The empty name makes path() return the folder itself, ending in a separator.
    table.insert(RessourcenFolder, {QString(), RessourcenBase});
    table.insert(LogoBar, {QStringLiteral("logo_leiste.png"), ThemeBase});
    return 1;
}

QString ProduktFileStructure::path(int id) const
{
    const PathEntry entry = table.value(id);
    return resolve(entry.name, entry.base);
}

QString ProduktFileStructure::resolve(const QString &name, int base) const
{
    QString result;
    switch (base) {
    case MaterialBase: return materialPath() + produktSep() + name;
    case RessourcenBase:
        result = materialPath() + produktSep() + QStringLiteral("Ressourcen") + produktSep() + name;
        break;
    case ThemeBase: result = themeFolder() + produktSep() + name; break;
    case ScenesBase:
        result
            = materialPath() + produktSep() + QStringLiteral("VeltmarSzenen") + produktSep() + name;
        break;
    default: return QString();
    }
    return QDir::toNativeSeparators(result);
}

QString ProduktFileStructure::themeFolder() const
{
    return QDir::toNativeSeparators(PlattformFileStructure::dataFolder() + produktSep()
        + QStringLiteral("Theme") + produktSep() + m_produktId);
}

// Knows three groups of names: folders inside the material, the user's own output folders, and the
// theme. Material is the material path itself, and an unknown name gives an empty string.
QString ProduktFileStructure::userFolder(const QString &name) const
{
    if (name == QLatin1String("Material"))
        return materialPath();
    QString folder;
    bool create = false;
    if (name == QLatin1String("ThumbnailsSeiten") || name == QLatin1String("Thumbnails")
        || name == QLatin1String("Ressourcen") || name == QLatin1String("VeltmarSzenen")) {
        folder = materialPath() + produktSep() + name;
        // Of the folders inside the material only VeltmarSzenen is created on demand; for the
        // other three the path comes back even if nothing exists there.
        create = name == QLatin1String("VeltmarSzenen");
    } else if (name == QLatin1String("Download") || name == QLatin1String("Szenen")
        || name == QLatin1String("Screenshots")) {
        if (isStandalone())
            folder = QDir::currentPath() + produktSep() + QStringLiteral("Benutzer") + produktSep()
                + name;
        else
            folder = getdir(
                QStandardPaths::DocumentsLocation, QCoreApplication::applicationName(), name, true);
        create = true;
    } else if (name == QLatin1String("Theme")) {
        if (isStandalone()) {
            folder = QDir::currentPath() + produktSep() + QStringLiteral("Benutzer") + produktSep()
                + QStringLiteral("Theme") + produktSep() + m_produktId;
            // Standalone, this folder differs from themeFolder() and may not exist yet; otherwise
            // both are the same folder, which is not created here.
            create = true;
        } else {
            folder = themeFolder();
        }
    } else {
        return QString();
    }
    folder = QDir::toNativeSeparators(folder);
    if (create && !QFileInfo::exists(folder))
        QDir().mkpath(folder);
    return folder;
}

QString ProduktFileStructure::defaultMaterialPath() const
{
    if (isStandalone())
        return QDir::toNativeSeparators(
            QStringLiteral(".") + produktSep() + QStringLiteral("Material"));
    return QDir::toNativeSeparators(commonDocumentsFolder() + produktSep()
        + QCoreApplication::applicationName() + produktSep() + QStringLiteral("Material"));
}

void ProduktFileStructure::loadMaterialPath(const QString &)
{
    if (!settings)
        return;
    const QString folder = settings->value(QLatin1String(materialKey)).toString();
    // An empty setting keeps the current path, and an unchanged one is not set again.
    if (!folder.isEmpty() && folder != materialPath())
        setMaterialPath(folder);
}

void ProduktFileStructure::saveMaterialPath(const QString &)
{
    // An empty path is not written, so it cannot wipe a folder saved earlier.
    if (settings && !materialPath().isEmpty())
        settings->setValue(QLatin1String(materialKey), materialPath());
}

void ProduktFileStructure::setProduktId(const QString &id)
{
    m_produktId = id;
    loadMaterialPath(id);
    // The default only fills a gap: a path from the settings, or one left from an earlier id,
    // stays in place.
    if (materialPath().isEmpty())
        setMaterialPath(defaultMaterialPath());
}

void ProduktFileStructure::setLanguage(const QString &code)
{
    if (m_language.isEmpty())
        return;
    m_language = code;
    // Replaces just the one entry whose name holds the language; the others stay valid without
    // another fillTable().
    table.insert(Translation,
        {ShellHooks::shortName() + QLatin1Char('_') + code + QStringLiteral(".qm"), ThemeBase});
}

bool ProduktFileStructure::hasProduktXml(QString &root, const QString &id)
{
    // An empty root asks for the edition's own material folder, which is handed back through root;
    // this switches the object to id. With a root given, only the file is looked for and nothing
    // changes.
    if (root.isEmpty()) {
        setProduktId(id);
        root = materialPath().isEmpty() ? defaultMaterialPath() : materialPath();
    }
    const QString file = QDir::toNativeSeparators(root + produktSep() + QStringLiteral("Ressourcen")
        + produktSep() + QStringLiteral("zr1_") + id + QStringLiteral(".xml"));
    return QFileInfo::exists(file);
}

// themeFolder() is built from the stored id, so the object has to switch to the asked one, and it
// stays there afterwards.
bool ProduktFileStructure::hasTheme(const QString &id)
{
    setProduktId(id);
    return QFileInfo::exists(
        QDir::toNativeSeparators(themeFolder() + produktSep() + QStringLiteral("res.dat")));
}

bool ProduktFileStructure::isProduktInstalled(const QString &id)
{
    QString root;
    if (!hasProduktXml(root, id))
        return false;
    return hasTheme(id);
}

// Asks until a folder with the edition's description is picked or the user gives up. With insist
// false, closing the dialog ends it silently; with insist true, a question follows first. A folder
// without the description can be retried in both cases.
QString ProduktFileStructure::chooseMaterialFolder(bool insist)
{
    const QString folder = QFileDialog::getExistingDirectory(ShellHooks::topWidget(),
        tr("Materialverzeichnis auswählen"), QString(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty()) {
        if (!insist)
            return QString();
        const int answer = ShellHooks::information(tr("Achtung"),
            tr("Es wurde kein Materialverzeichnis angegeben. Bitte geben Sie ein gültiges "
               "Verzeichnis an."),
            QMessageBox::Ok | QMessageBox::Cancel);
        return answer == QMessageBox::Ok ? chooseMaterialFolder(true) : QString();
    }
    QString root = folder;
    QString chosen;
    // root is filled, so this tests the picked folder without touching the stored id or path.
    if (hasProduktXml(root, m_produktId)) {
        chosen = folder;
    } else {
        const int answer = ShellHooks::information(QCoreApplication::applicationName(),
            tr("Bitte geben Sie ein gültiges Materialverzeichnis an."),
            QMessageBox::Ok | QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return QString();
        chosen = chooseMaterialFolder(insist);
        if (chosen.isEmpty())
            return QString();
    }
    chosen = QDir::toNativeSeparators(chosen);
    // After a retry the inner call has already set this same path. Keeping it for the next start
    // is a separate step, saveMaterialPath().
    setMaterialPath(chosen);
    return chosen;
}
