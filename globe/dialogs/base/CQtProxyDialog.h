// How the globe reaches its servers: no proxy, the system's configuration or a manual HTTP
// proxy with optional login. The dialog edits the login dialog's proxy record and hands it
// back for saving. It also runs the connection test: one GET of "/cgi-bin/contest.pl" on the
// content server, passed only when the body starts with the script's 8-byte marker.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"

#include <memory>
#include <string>

class CQtWaitMessageDialog;
class CTestThread;
class QByteArray;
class QAuthenticator;
class QEvent;
class QNetworkProxy;
class QNetworkReply;
class Ui_CQtProxyDialog;
struct SProxySettings;

class CQtProxyDialog : public CQtStandardDialog, public CQTDialogHelper
{
    Q_OBJECT
public:
    // The parent is the login dialog; the record is its proxy record.
    CQtProxyDialog(QWidget *parent, SProxySettings *settings);
    ~CQtProxyDialog() override;

    void Init();
    void SetLanguage(int language) override;
    void EnableManualFields(bool on);
    void ReadForm(SProxySettings &settings) const;
    // Mode, host and port from the record, proxy credentials from the form.
    void TestConnection();

    // The German text for a network error code of the test.
    static QString ErrorText(int code);
    // The marker the content server's test script starts its answer with.
    static const char *ConnectionMarker();
    // What the test's reply body says: too short to tell, the content server's marker, or
    // the answer of some other server.
    enum EConnectionReply { ECONNECTION_SHORT, ECONNECTION_OK, ECONNECTION_WRONG };
    static EConnectionReply JudgeConnectionReply(const QByteArray &body);

    bool mSilentTest = false;
    std::string mServerHost;
    CQtWaitMessageDialog *mWaitDialog = nullptr;
    std::unique_ptr<CTestThread> mTestThread;
    std::unique_ptr<Ui_CQtProxyDialog> mUi;
    SProxySettings *mSettings = nullptr;
    int mAuthCount = 0;

signals:
    void SignalSaveProxySettings();
    void SignalConnectionOk(bool);

public slots:
    void SlotClickedOk();
    void SlotClickedCancel();
    void SlotClickedNoProxy();
    void SlotClickedProxyManual();
    void SlotClickedProxySystem();
    void SlotClickedTesten();
    void SlotProxyAuthenticationRequired(const QNetworkProxy &, QAuthenticator *authenticator);
    void SlotFinished(QNetworkReply *reply);

protected:
    void changeEvent(QEvent *event) override;
};
