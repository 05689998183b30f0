#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

class QAuthenticator;
class QDialog;
class QNetworkProxy;
class Settings;

namespace Ui {
class ProxyAuthentication;
}

// The proxy the user chose, as kept in the settings group "proxy". Passwords are held
// scrambled (hexadecimal text); the plain text exists only while a proxy, an authenticator
// or a password field is filled.
struct ProxySettings
{
    enum Mode { SystemProxy = 0, NoProxy = 1, ManualProxy = 2 };
    enum Type { HttpType = 0 };

    int mode = SystemProxy;
    int type = HttpType;
    QString hostName;
    int port = 8080;
    QString userName; // login of the manual proxy
    QString password; // scrambled, belongs to userName
    QString user; // login given for the system's proxy
    QString pass; // scrambled, belongs to user

    // Scrambling with the program's key (the setting "proxy/ScramblerKey" or its default).
    static QString scramble(const QString &plain);
    static QString unscramble(const QString &scrambled);
};

// Makes the record the proxy of every network access manager of the program; null does
// nothing.
void applyProxySettings(const ProxySettings *settings);

// The one proxy object of the program: stored proxy settings, and the answer to every proxy
// login asked for by a network access manager, with a small login dialog when needed.
class ProxyAuthentication : public QObject
{
    Q_OBJECT
public:
    explicit ProxyAuthentication(QObject *parent = nullptr);
    ~ProxyAuthentication() override;

    void load();
    // Writes the record to the settings file (at shut-down) and applies it again.
    void save();
    ProxySettings *settings();
    QDialog *dialog();
    void clearDialog();
    void retranslate();
    void applyStyle();

signals:
    void signalProxyAuthAccepted();
    void signalProxyAuthRejected();

public slots:
    void slotProxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *auth);

private:
    bool runDialog();
    void emptyFields();

    QDialog *m_dialog = nullptr;
    std::unique_ptr<Ui::ProxyAuthentication> m_form;
    std::unique_ptr<ProxySettings> m_settings;
    std::unique_ptr<Settings> m_store;
    // Per network access manager, the authenticators given the system proxy's login; only
    // compared, never used.
    QHash<QObject *, QSet<QAuthenticator *>> m_systemAnswers;
};
