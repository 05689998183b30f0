#pragma once

#include "core/AppContext.h"
#include "shell/BasisApplication.h"
#include "shell/ZRProdukt.h"

#include <QStringList>

class AppOptions;
class Copier;
class NetworkProbe;
class TerminationSignals;
class UpdateManager;
class ZRNetworkManager;
class ZRPlattform2;

// Kartovia's application object: start-up chain, start checks and the long-lived services,
// each created on first request and kept until the program ends.
class ZRApplication : public BasisApplication, public AppContext
{
    Q_OBJECT
public:
    ZRApplication(const QStringList &arguments, int &argc, char **argv);
    ~ZRApplication() override;

    // The running application object; null in a program or test that runs another one.
    static ZRApplication *instance();
    // The running edition's context, null before it exists.
    static ZRProdukt *currentProdukt();
    // The main window once the edition made it; null before (these never create it).
    static ZRSkinManager *currentMainWindow();

    bool eventFilter(QObject *watched, QEvent *event) override;
    int initialize() override;
    void powerStateChanged(bool resumed) override;
    void saveState() override;
    // Tells the user once a run that the settings file could not be written.
    void reportSettingsNotSaved();

    int exec();
    int checkArguments();
    bool checkDuplicateProcess();
    void loadClientConfig();

    ZRPlattform2 *plattform();
    // The context of the running edition (the start-up controller's).
    ZRProdukt *produkt() override;
    AppOptions *options() override;
    ZRNetworkManager *networkManager() override;
    // The program's one copy worker, created on first use.
    Copier *copier() override;
    // The program's one update manager, created on first use.
    UpdateManager *updateManager() override;
    bool isNetworkConnected() override;

    double scale() const override { return m_scale; }
    double halfScale() const override { return m_halfScale; }
    // The application base's services, handed out through the context as well.
    Unzip2 *unzipper() override { return BasisApplication::unzipper(); }
    IconStore *startIconStore() const override { return BasisApplication::startIconStore(); }
    bool isClientMode() const override { return BasisApplication::isClientMode(); }
    void setScale(double x);
    QString settingsFilePath() const;
    void retranslate() override;

    // Folders of an older installation carry this name where the program now has its own.
    static QString legacyPath(const QString &path);
    static void renameLegacyFolder(const QString &path);
    static void removeLegacyFolder(const QString &path);
    // Merges the older installation's data folder into the current one (see the source).
    static void migrateDataFolder(const QString &dataFolder);

    QString pidFilePath;
    bool dataFolderValid = true;

private:
    void showSettingsNotSaved();
    void useUserFolder(const QString &folder);

    double m_scale = 1.0;
    double m_halfScale = 0.5;
    ZRPlattform2 *m_plattform = nullptr;
    AppOptions *m_options = nullptr;
    ZRNetworkManager *m_networkManager = nullptr;
    Copier *m_copier = nullptr;
    UpdateManager *m_updateManager = nullptr;
    NetworkProbe *m_networkProbe = nullptr;
    TerminationSignals *m_terminationSignals = nullptr;
};

// Qt's OpenGL version flags of this machine, 0 where no context can be made.
int openGLVersionFlags();
// The text of the highest OpenGL version in the flags, "" for none.
QString openGLVersionText();
QString openGLVersionText(int versionFlags);
// The screen's logical horizontal pixels per inch, and that divided by 96.
double screenDpi();
double dpiScale();
// Product id of the default edition, in the name of the older catalogue file.
QString defaultProductId();
