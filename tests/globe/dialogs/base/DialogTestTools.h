// Shared set-up of the dialog tests: message boxes caught as texts, the text table made by
// our data generator, a user folder of its own, and the independent settings-file reader.
#pragma once

#include "../../../TestTools.h"

#include "../../../TestFolders.h"
#include "util/CPaths.h"
#include "util/HexCodes.h"
#include "util/MessageBoxes.h"
#include "util/ShellFolders.h"
#include "util/TextTable.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

namespace dialogtest {

// Every box the code under test shows, by its text; boxes answer at once.
struct SBoxes
{
    QStringList mTexts;

    void Install()
    {
        SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
            mTexts << r.mText;
            return 0;
        });
        SetFatalExitHandler([this](int, const QString &text) { mTexts << "FATAL " + text; });
    }
    int Count(const QString &text) const { return mTexts.count(text); }
};

// The text table as the globe's data generator writes it from tools/globedata/texts.tsv.
inline bool loadTexts(const QString &folder)
{
    const testtools::SToolResult r = testtools::runPython("-c",
        {"import sys; sys.path.insert(0, sys.argv[1]); import strings; "
         "strings.write_text_table(sys.argv[2])",
            testtools::sourcePath("tools/globedata"), folder});
    return r.exitCode == 0
        && LoadTextTable(QFile::encodeName(folder + "/strings.tabsv").constData());
}

// The dialogs' pictures as the generator draws them, below folder/daten/buttons.
inline bool drawPictures(const QString &folder)
{
    QDir(folder).mkpath("daten/buttons");
    const testtools::SToolResult r = testtools::runPython("-c",
        {"import sys; sys.path.insert(0, sys.argv[1]); sys.path.insert(0, sys.argv[2]); "
         "import pictures; pictures.write_login_picture(sys.argv[3] + '/veltmarzedore.png'); "
         "pictures.write_slider_handle(sys.argv[3] + '/slider75.png')",
            testtools::sourcePath("tools/globedata"), testtools::sourcePath("tools/sampledata"),
            folder + "/daten/buttons"});
    return r.exitCode == 0;
}

// The program's style sheet as the data generator writes it (below folder/Stylesheets);
// empty when it could not be written.
inline QString programStyleSheet(const QString &folder)
{
    const testtools::SToolResult r = testtools::runPython("-c",
        {"import sys; sys.path.insert(0, sys.argv[1]); import settings; "
         "settings.write_settings(sys.argv[2], None)",
            testtools::sourcePath("tools/globedata"), folder});
    QFile sheet(folder + "/Stylesheets/main.qss");
    return r.exitCode == 0 && sheet.open(QIODevice::ReadOnly) ? QString::fromLatin1(sheet.readAll())
                                                              : QString();
}

// Points the user folders (settings, "vars.txt") into the folder.
inline void useDocumentsFolder(const QString &folder)
{
    SetPersonalFolderOverride(folder);
    CPaths::ResetInitFlag();
}

inline QString settingsFolder(const QString &documents)
{
    return documents + "/Sphaerix 4/settings";
}

// "account.txt" or "proxy.txt" as our independent reader (tools/globefiles) sees it.
inline QJsonObject readSettingsFile(const QString &kind, const QString &path)
{
    const testtools::SToolResult r
        = testtools::runPython(testtools::sourcePath("tools/globefiles/globefiles.py"),
            {"settings-dump", kind, path, QString::fromStdString(SettingsScrambleKey())});
    return QJsonDocument::fromJson(r.out).object();
}

} // namespace dialogtest
