#pragma once

#include "core/FileStructure.h"

#include <QCoreApplication>

// Files and folders of the installed program as a whole: data folder, user folder, theme,
// download and per-user folders.
class PlattformFileStructure : public FileStructure
{
    Q_DECLARE_TR_FUNCTIONS(PlattformFileStructure)

public:
    enum Id {
        UninstallConf = 13,
        SettingsFile = 16,
        PidFile = 17,
        NeutralTopicIcon = 20,
        SkinFile = 23,
        ColourFile = 25,
        ProductList = 26,
        ClientConfigFile = 30
    };
    enum Base { UserBase = 2, ThemeBase = 5, DataBase = 8 };

    int fillTable() override;

    QString path(int id) const;
    QString resolve(const QString &name, int base) const;

    static QString dataFolder();
    QString userFolder(bool create) const;
    static QString themeFolder(int kind);
    // The scene icon of an edition in the platform theme; empty for a name that is no plain
    // folder name, as the "produkt" attribute of a scene file from elsewhere may be.
    static QString sceneIconFile(const QString &produkt);
    static QString applicationRessourcenFolder();
    static QString downloadFolder(const QString &name);
    static QString userSubfolder(const QString &name);
    // Shows its own box when the folder cannot be used. The box is Qt's own: the message
    // widget does not exist yet when this runs.
    QString fallbackUserFolder() const;

    QString userPathOverride;
};

// Whether the option "standalone" of the group "optionen" is "1"; read until a value is found.
bool isStandalone();
// Whether a settings file named after the application lies beside the program.
bool isPortableInstallation();
// Forgets the cached standalone answer; for tests that start over.
void resetStandaloneCache();
