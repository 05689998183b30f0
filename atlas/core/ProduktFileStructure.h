#pragma once

#include "core/FileStructure.h"
#include "core/MapFileStructure.h"

#include <QCoreApplication>
#include <memory>

class Settings;

// Files and folders of one installed edition: its material folder (maps and resources), its
// theme folder below the platform data folder, and the per-user folders. Keeps the material
// folder in the settings and tells whether an edition is installed.
class ProduktFileStructure : public FileStructure, public MapFileStructure
{
    Q_DECLARE_TR_FUNCTIONS(ProduktFileStructure)

public:
    enum Id {
        RegisterDatabase = 7,
        EditionDescription = 8,
        ThumbnailPackage = 9,
        PageThumbnailPackage = 10,
        EconomySymbols = 11,
        EconomySymbolPictures = 12,
        ScenePackage = 18,
        IndexTopics = 19,
        SubjectGroups = 21,
        StyleSheet = 22,
        SkinFile = 23,
        Translation = 24,
        ColourFile = 25,
        PlaceholderThumbnail = 27,
        PlaceholderPageThumbnail = 28,
        PlaceholderPyramid = 31,
        RessourcenFolder = 32,
        LogoBar = 33
    };
    enum Base { MaterialBase = 0, RessourcenBase = 4, ThemeBase = 5, ScenesBase = 6 };

    ProduktFileStructure();
    ~ProduktFileStructure() override;

    int fillTable() override;
    QString path(int id) const;
    QString resolve(const QString &name, int base) const;
    QString themeFolder() const;
    QString userFolder(const QString &name) const;
    QString defaultMaterialPath() const;

    // The product id is not used: one key serves every edition.
    void loadMaterialPath(const QString &produktId = QString());
    void saveMaterialPath(const QString &produktId = QString());

    void setProduktId(const QString &id);
    QString produktId() const { return m_produktId; }
    void setLanguage(const QString &code);
    QString language() const { return m_language; }

    bool hasProduktXml(QString &root, const QString &id);
    bool hasTheme(const QString &id);
    bool isProduktInstalled(const QString &id);
    QString chooseMaterialFolder(bool insist);

protected:
    std::unique_ptr<Settings> settings;

private:
    QString m_language = QStringLiteral("de");
    QString m_produktId;
};
