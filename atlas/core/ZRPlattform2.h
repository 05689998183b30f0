#pragma once

#include <QObject>

class IconStore;
class QWidget;
class ZRSplashScreen;

// Start-up controller: leads the program from the splash screen on, supplies the parent of
// every message box and runs the exit. The edition selection and the edition start are added
// with the edition manager.
class ZRPlattform2 : public QObject
{
    Q_OBJECT
public:
    ZRPlattform2();
    ~ZRPlattform2() override;

    ZRSplashScreen *splashScreen();
    void showSplash();
    QWidget *topWidget();
    IconStore *iconStore();

    void saveSettings();
    void retranslate();
    void forceExit();

    int mode = 0;

public slots:
    void slotRunning();
    void slotExitApplication();
    void slotShutdown();

private:
    ZRSplashScreen *m_splash = nullptr;
};
