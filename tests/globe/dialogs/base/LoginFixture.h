// The login dialog against our stand-in server over HTTPS, with the user folders in a
// documents folder of the test's own, a main widget standing in and the message boxes caught;
// shared by the login and the login screens' tests. A test that includes it lists this header
// among its sources, for moc.
#pragma once

#include "../../server/GlobeServerProcess.h"
#include "DialogTestTools.h"

#include "../../../TestFolders.h"
#include "dialogs/base/CQtAnmeldeDialog.h"
#include "server/ServerSettings.h"
#include "util/GlobalValues.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

// Stands in for the main widget.
class MainStandIn : public QWidget
{
    Q_OBJECT
public:
    QList<int> mLogins;
    QList<int> mLanguages;
public slots:
    void SlotAnmelden(EG3D_UserAccountMode mode) { mLogins << mode; }
    void SlotChangeLanguage(ELanguage language) { mLanguages << language; }
    void SlotKeyPress(int) { }
    // The whiteboard login's fields ask the main widget for the on-screen keyboard.
    void SlotActivateKeyboard(QLineEdit *, QPushButton *, ETpxDialog) { }
};

// The login dialog with its proxy slot in reach of the test.
class TestableLogin : public CQtAnmeldeDialog
{
public:
    using CQtAnmeldeDialog::CQtAnmeldeDialog;
    using CQtAnmeldeDialogBase::SlotProxyAuthenticationRequired;
};

class LoginFixture : public QObject
{
protected:
    QTemporaryDir mDocuments;
    QTemporaryDir mProgram;
    dialogtest::SBoxes mBoxes;
    GlobeServerProcess mServer;
    MainStandIn mMain;
    std::unique_ptr<TestableLogin> mLogin;

    QString text(unsigned int id) { return QString::fromUtf8(GetText(id)); }
    QString settingsFile(const char *name)
    {
        return dialogtest::settingsFolder(mDocuments.path()) + "/" + name;
    }

    TestableLogin *makeLogin(const QString &host)
    {
        mLogin.reset(new TestableLogin(&mMain));
        mLogin->mServerHost = host.toStdString();
        return mLogin.get();
    }

    template <typename T> T *child(QWidget *parent, const char *name)
    {
        T *found = parent->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no child %s", name);
        return found;
    }

    QJsonObject lastLoginRequest()
    {
        QJsonObject found;
        for (const QJsonValue &v : mServer.Requests()) {
            if (v.toObject().value("target").toString() == "/zedore/")
                found = v.toObject();
        }
        return found;
    }

    static QByteArray body(const QJsonObject &request)
    {
        return QByteArray::fromHex(request.value("body").toString().toLatin1());
    }

    // For initTestCase: the documents and program folders, the texts and pictures, the server.
    void startLogin()
    {
        QVERIFY(mDocuments.isValid() && mProgram.isValid());
        mBoxes.Install();
        dialogtest::useDocumentsFolder(mDocuments.path());
        GetSettingsFilePath("account.txt"); // makes the user folders
        QVERIFY(dialogtest::loadTexts(mProgram.path()));
        QVERIFY(dialogtest::drawPictures(mProgram.path()));
        QDir::setCurrent(mProgram.path());
        QVERIFY2(mServer.Start(), qPrintable(mServer.Error()));
        QVERIFY(!mServer.Certificate().isEmpty());
        GlobalSetWindowSize(1920, 1080);
        GlobalSetDevicePixelRatio(1);
    }

    // For init: the server's settings and replies as at the start, no settings files.
    void resetLogin()
    {
        ResetServerSettings();
        ServerSettings().mLoginCaFile = mServer.Certificate().toStdString();
        SetTextLanguage(0);
        QVERIFY(mServer.Control("status=0&stall=0&trickle=0&login=normal&marker=right"));
        QVERIFY(mServer.Reset());
        QFile::remove(settingsFile("account.txt"));
        QFile::remove(settingsFile("proxy.txt"));
        QFile::remove(dialogtest::settingsFolder(mDocuments.path()) + "/vars.txt");
        mBoxes.mTexts.clear();
        mMain.mLogins.clear();
        mMain.mLanguages.clear();
    }

    // For cleanup.
    void endLogin()
    {
        mLogin.reset();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }
};
