/*
 * Creates the splash screen on demand, offers it as parent for message boxes once mode is 1, and
 * ends the program in two stages. An exit request goes through slotExitApplication, which may ask
 * the user, sets the application's closing flag and starts a timer; slotShutdown then saves the
 * state and quits. forceExit takes the same path with the question switched off.
 */
#include "core/ZRPlattform2.h"

#include "core/AppOptions.h"
#include "core/MessageWidget.h"
#include "core/ZRApplication.h"
#include "core/ZRSplashScreen.h"
#include "mainwindow/IconStore.h"

#include <QTimer>

namespace {
ZRApplication *app()
{
    // The cast is unchecked: the running application object must exist and be a ZRApplication.
    return static_cast<ZRApplication *>(QCoreApplication::instance());
}
} // namespace

ZRPlattform2::ZRPlattform2() = default;

ZRPlattform2::~ZRPlattform2()
{
    delete m_splash;
    m_splash = nullptr;
}

ZRSplashScreen *ZRPlattform2::splashScreen()
{
    if (m_splash)
        return m_splash;
    m_splash = new ZRSplashScreen;
    m_splash->setPixmap(IconStore::icon(QStringLiteral("introscreen")));
    if (app()->isClientMode())
        m_splash->productView();
    QString message = tr("Version ") + BasisApplication::versionString();
    if (app()->isClientMode())
        message += QStringLiteral("\nClient Modus");
    message
        += QLatin1Char('\n') + tr("Bitte warten ... Das Programm wird für den Start vorbereitet.");
    m_splash->showMessage(message, Qt::AlignLeft, Qt::black);
    return m_splash;
}

void ZRPlattform2::showSplash()
{
    splashScreen()->show();
}

QWidget *ZRPlattform2::topWidget()
{
    // In mode 0 a message box gets no parent; in mode 1 the splash screen is created here if it
    // does not exist yet.
    switch (mode) {
    case 1: return splashScreen();
    default: return nullptr;
    }
}

IconStore *ZRPlattform2::iconStore()
{
    return app()->startIconStore();
}

void ZRPlattform2::saveSettings() { }

void ZRPlattform2::retranslate() { }

void ZRPlattform2::slotRunning()
{
    // The start checks have passed; the splash stays until the program is asked to end.
    mode = 1;
}

void ZRPlattform2::forceExit()
{
    // Set before slotExitApplication, which reads this flag to decide whether to ask.
    app()->exitWithoutQuestion = true;
    app()->options()->saveOnExit = false;
    slotExitApplication();
}

void ZRPlattform2::slotExitApplication()
{
    ZRApplication *a = app();
    // A repeated request during the wait for the shutdown ends here, so the timer is started once.
    if (a->closing)
        return;
    if (!a->exitWithoutQuestion) {
        const int answer = a->messageWidget()->question(topWidget(), tr("Beenden"),
            tr("Programm beenden?"), QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        // Set before processEvents, because the events handled there may bring another exit
        // request.
        a->closing = true;
        QCoreApplication::processEvents();
    } else {
        a->closing = true;
    }
    QTimer::singleShot(50, this, &ZRPlattform2::slotShutdown);
}

void ZRPlattform2::slotShutdown()
{
    app()->saveState();
    QCoreApplication::quit();
}
