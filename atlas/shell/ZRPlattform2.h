#pragma once

#include "core/PlatformHost.h"

#include <QObject>

class IconStore;
class QWidget;
class StarterPaketManager;
class ZRProdukt;
class ZRProduktManager2;
class ZRSplashScreen;

// Start-up controller: leads the program from the splash screen through the edition
// selection into a running edition, supplies the parent of every message box and runs the
// exit question and the shut-down.
class ZRPlattform2 : public QObject, public PlatformHost
{
    Q_OBJECT
public:
    // Modes of the start-up.
    enum Mode { Constructed = 0, Splash = 1, EditionSelection = 2, AtlasRunning = 3 };
    // Code of a finished starter-package run.
    enum { StarterPackagesDone = 3 };

    ZRPlattform2();
    ~ZRPlattform2() override;

    ZRProduktManager2 *produktManager() override;
    bool hasProduktManager() const override { return m_produktManager != nullptr; }
    ZRProdukt *produkt();
    // Installs missing starter material; created on first use.
    StarterPaketManager *starterPaketManager();
    bool hasProdukt() const override { return m_produkt != nullptr; }
    ZRSplashScreen *splashScreen();
    // The start screen's edition tile while the start screen is up, else null.
    QWidget *shownSplashTile() override;

    void showSplash();
    void showProductSelection();
    QWidget *topWidget();
    IconStore *iconStore() override;

    void recordUserPaths();
    void checkMaterialFolder();
    void continueStart();
    bool switchAtlas(const QString &atlasId, const QString &sceneFile) override;
    void requestExit() override;
    void forceExit();
    // False when a part of the settings could not be written.
    bool saveSettings();
    void retranslate();

    // The message of a starter-package error code.
    static QString starterPaketErrorText(int code);

    int mode = Constructed;
    // Exit code of the program's end; not 0 when the start failed.
    int exitCode = 0;

public slots:
    void slotRunning();
    void slotStartProdukt();
    void slotProduktInitialized();
    void slotProduktCode(int code);
    void slotAtlasCode(int code);
    void slotStarterPaketCode(int code);
    void slotExitApplication();
    void slotShutdown();

private:
    ZRSplashScreen *m_splash = nullptr;
    ZRProduktManager2 *m_produktManager = nullptr;
    ZRProdukt *m_produkt = nullptr;
    StarterPaketManager *m_starterPaketManager = nullptr;
};
