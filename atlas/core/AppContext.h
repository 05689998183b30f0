// The application object as the parts below the shell see it: the program's path table (the
// base), the running edition's context, the main window, the display scale and the program's
// long-lived services. The shell's
// application class implements it; parts reach it through instance() and never cast the
// application object themselves.
#pragma once

#include "core/PlattformFileStructure.h"

class AppOptions;
class Copier;
class IconStore;
class MainWindowHost;
class ProduktContext;
class Unzip2;
class UpdateManager;
class ZRNetworkManager;

class AppContext : public PlattformFileStructure
{
public:
    // The running application object; null in a program or test that runs another one.
    static AppContext *instance();
    // The running edition's context, null before it exists.
    static ProduktContext *currentProdukt();
    // The main window once the edition made it; null before (these never create it).
    static MainWindowHost *currentMainWindow();

    // The context of the running edition (the start-up controller's).
    virtual ProduktContext *produkt() = 0;
    virtual AppOptions *options() = 0;
    virtual ZRNetworkManager *networkManager() = 0;
    // The program's one copy worker, created on first use.
    virtual Copier *copier() = 0;
    // The program's one update manager, created on first use.
    virtual UpdateManager *updateManager() = 0;
    // The program's one unpack front, created on first use.
    virtual Unzip2 *unzipper() = 0;
    virtual IconStore *startIconStore() const = 0;
    virtual bool isClientMode() const = 0;
    virtual bool isNetworkConnected() = 0;
    // Translates the program's windows again after a language change.
    virtual void retranslate() = 0;

    // The display scale of the running program and its half.
    virtual double scale() const = 0;
    virtual double halfScale() const = 0;

protected:
    AppContext() = default;
    ~AppContext() override = default;
};
