/*
 * Keeps the proxy settings, applies them to the whole application and answers proxies that ask for
 * a login. There are two logins: userName and password serve the NoProxy and ManualProxy modes,
 * user and pass the system's proxy. Passwords stay scrambled in the settings and the store, and
 * are unscrambled only for Qt or for the dialog's field. The constructor loads and applies the
 * stored values. A login typed into the dialog changes the settings in memory; save() writes them
 * to the store and applies them again.
 */
#include "products/ProxyAuthentication.h"

#include "core/AppContext.h"
#include "core/PlatformHost.h"
#include "core/ProduktContext.h"
#include "core/Settings.h"
#include "core/StoredTextScrambler.h"
#include "mainwindow/kit/DragMoveCharm.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/MyUI.h"
#include "products/ProxySettingWidget.h"
#include "products/ZRNetworkManager.h"
#include "products/ZROptionen.h"
#include "ui_HeaderWidget.h"
#include "ui_ProxyAuthentication.h"

#include <QAuthenticator>
#include <QDialog>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QStyle>
#include <QUrl>

namespace {

// A login given here shows on the options page's network settings at once.
void showOnOptionsPage(const ProxySettings *settings)
{
    // The options page is reached through the product and its skin manager, so both are tested
    // before the chain below is followed. Without them the login is still kept, just not shown.
    auto *app = AppContext::instance();
    if (!app || !PlatformHost::current()->hasProdukt() || !app->produkt()->hasSkinManager())
        return;
    app->produkt()->skinManager()->optionen()->proxyPage()->showSettings(settings);
}

// Lets the operating system's proxy rules decide, and takes over the proxy they name for a
// plain http address of the content server's host.
void applySystemProxy()
{
    // These rules stay in force when the query below names no proxy. When it names one,
    // setApplicationProxy replaces them with that fixed proxy until settings are applied again.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QUrl probe(ZRNetworkManager::contentServer());
    // Only the host matters for the question. A server address with https, port 8443 and a longer
    // path is asked about as http, with no explicit port and the path "/".
    probe.setScheme(QStringLiteral("http"));
    probe.setPort(-1);
    probe.setPath(QStringLiteral("/"));
    const QNetworkProxyQuery query(probe, QNetworkProxyQuery::UrlRequest);
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(query);
    // The list is in order of preference, so only its first entry counts.
    if (!proxies.isEmpty() && proxies.first().type() != QNetworkProxy::NoProxy)
        QNetworkProxy::setApplicationProxy(proxies.first());
}

} // namespace

QString ProxySettings::scramble(const QString &plain)
{
    // UTF-8 keeps characters outside Latin-1 intact, and Latin-1 then maps each scrambled byte to
    // one character. unscramble must undo these steps in exactly the reverse order.
    return QString::fromLatin1(scrambleText(plain.toUtf8(), scramblerKey()));
}

QString ProxySettings::unscramble(const QString &scrambled)
{
    return QString::fromUtf8(unscrambleText(scrambled.toLatin1(), scramblerKey()));
}

void applyProxySettings(const ProxySettings *settings)
{
    // Null leaves the application's current proxy unchanged.
    if (!settings)
        return;
    switch (settings->mode) {
    case ProxySettings::NoProxy:
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        break;
    case ProxySettings::SystemProxy: applySystemProxy(); break;
    case ProxySettings::ManualProxy: {
        QNetworkProxy proxy;
        if (settings->type == ProxySettings::HttpType)
            proxy.setType(QNetworkProxy::HttpProxy);
        proxy.setHostName(settings->hostName);
        // The port must already lie within 0 to 65535: the cast keeps the low 16 bits, so 65616
        // would become 80.
        proxy.setPort(quint16(settings->port));
        proxy.setUser(settings->userName);
        proxy.setPassword(ProxySettings::unscramble(settings->password));
        QNetworkProxy::setApplicationProxy(proxy);
        break;
    }
    default: QNetworkProxy::setApplicationProxy(QNetworkProxy()); break;
    }
}

ProxyAuthentication::ProxyAuthentication(QObject *parent)
    : QObject(parent)
    , m_form(std::make_unique<Ui::ProxyAuthentication>())
    , m_store(std::make_unique<Settings>(QStringLiteral("proxy")))
{
    // Defaults come before load(), so an empty store gives the system's proxy, HTTP type, port
    // 8080 and empty logins.
    m_store->setDefault(QStringLiteral("use"), int(ProxySettings::SystemProxy));
    m_store->setDefault(QStringLiteral("type"), int(ProxySettings::HttpType));
    m_store->setDefault(QStringLiteral("port"), 8080);
    for (const char *text : {"hostName", "userName", "password", "user", "pass"})
        m_store->setDefault(QLatin1String(text), QString());
    load();
}

ProxyAuthentication::~ProxyAuthentication()
{
    m_store.reset();
    m_settings.reset();
    // The dialog has no parent and must be deleted here. That also deletes its widgets; the form
    // only points to them and goes afterwards.
    delete m_dialog;
    m_form.reset();
}

void ProxyAuthentication::load()
{
    ProxySettings *s = settings();
    s->mode = m_store->value(QStringLiteral("use")).toInt();
    s->type = m_store->value(QStringLiteral("type")).toInt();
    s->hostName = m_store->value(QStringLiteral("hostName")).toString();
    s->port = m_store->value(QStringLiteral("port")).toInt();
    s->userName = m_store->value(QStringLiteral("userName")).toString();
    s->password = m_store->value(QStringLiteral("password")).toString();
    s->user = m_store->value(QStringLiteral("user")).toString();
    s->pass = m_store->value(QStringLiteral("pass")).toString();
    // Loading also applies, so the stored proxy is in use as soon as this object has been
    // constructed.
    applyProxySettings(s);
}

void ProxyAuthentication::save()
{
    const ProxySettings *s = settings();
    m_store->setValue(QStringLiteral("use"), s->mode);
    m_store->setValue(QStringLiteral("type"), s->type);
    m_store->setValue(QStringLiteral("hostName"), s->hostName);
    m_store->setValue(QStringLiteral("port"), s->port);
    m_store->setValue(QStringLiteral("userName"), s->userName);
    // Already scrambled in the settings, so it is stored as it stands; scrambling it here would
    // make load() return a doubly scrambled password.
    m_store->setValue(QStringLiteral("password"), s->password);
    m_store->setValue(QStringLiteral("user"), s->user);
    m_store->setValue(QStringLiteral("pass"), s->pass);
    m_store->sync();
    applyProxySettings(s);
}

ProxySettings *ProxyAuthentication::settings()
{
    // Created on first use, so callers never get null.
    if (!m_settings)
        m_settings = std::make_unique<ProxySettings>();
    return m_settings.get();
}

QDialog *ProxyAuthentication::dialog()
{
    // Built once, on first need, and then reused. What was typed would therefore still be there
    // next time, which is why the callers empty the fields.
    if (m_dialog)
        return m_dialog;
    m_dialog = new QDialog;
    m_dialog->setWindowFlags(m_dialog->windowFlags() | Qt::FramelessWindowHint);
    m_form->setupUi(m_dialog);
    MyUI::instance()->scaleLayouts({m_form->verticalLayout, m_form->verticalLayout_2,
        m_form->verticalLayout_3, m_form->verticalLayout_4, m_form->verticalLayout_5,
        m_form->horizontalLayout_2, m_form->gridLayout, m_form->horizontalLayout});
    // The host's name may be long; the line wraps instead of widening the dialog.
    m_form->introLabel->setWordWrap(true);
    connect(m_form->btnOkay, &QAbstractButton::pressed, m_dialog, &QDialog::accept);
    connect(m_form->btnCancel, &QAbstractButton::pressed, m_dialog, &QDialog::reject);
    m_form->header->ui->label->show();
    m_form->header->ui->lblMinimize->hide();
    m_form->header->ui->lblClose->hide();
    QWidget::setTabOrder(m_form->u1, m_form->u2);
    QWidget::setTabOrder(m_form->u2, m_form->btnOkay);
    DragMoveCharm::shared("ProxyAuthentication")->activateOn(m_dialog);
    m_form->iconLabel->clear();
    const int side = 32;
    m_form->iconLabel->setPixmap(
        m_dialog->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(side, side));
    applyStyle();
    retranslate();
    return m_dialog;
}

void ProxyAuthentication::clearDialog()
{
    // The fields exist only after setupUi has run, so the dialog is built before they are emptied.
    dialog();
    emptyFields();
}

void ProxyAuthentication::retranslate()
{
    // A language change before the first use needs no work: dialog() calls this method once the
    // widgets exist.
    if (!m_dialog)
        return;
    m_form->introLabel->setText(tr("Mit Proxyserver verbinden"));
    m_form->lblUser->setText(tr("Benutzername:"));
    m_form->lblPass->setText(tr("Passwort:"));
    m_form->btnOkay->setText(tr("OK"));
    m_form->btnCancel->setText(tr("Abbrechen"));
    m_form->header->setTitle(tr("Proxy-Authentifizierung"));
    m_dialog->setWindowTitle(m_form->header->title());
}

void ProxyAuthentication::applyStyle()
{
    MyUI::instance()->styleProxyAuthentication(m_form.get(), m_dialog);
}

void ProxyAuthentication::slotProxyAuthenticationRequired(
    const QNetworkProxy &proxy, QAuthenticator *auth)
{
    dialog();
    // The line is rich text, so the host name is escaped; a "<" in it would otherwise be read as
    // markup.
    m_form->introLabel->setText(
        tr("<qt>Verbindung zum Proxyserver \"%1\":</qt>").arg(proxy.hostName().toHtmlEscaped()));
    ProxySettings *s = settings();

    // In these modes the dialog opens at every request, filled with the stored login if there is
    // one. In ManualProxy mode that login was already given to Qt along with the proxy.
    if (s->mode == ProxySettings::NoProxy || s->mode == ProxySettings::ManualProxy) {
        if (!s->userName.isEmpty())
            m_form->u1->setText(s->userName);
        if (!s->password.isEmpty())
            m_form->u2->setText(ProxySettings::unscramble(s->password));
        // After a cancel the authenticator gets no login and the stored one stays; listeners learn
        // of it from the signal.
        if (!runDialog()) {
            emptyFields();
            emit signalProxyAuthRejected();
            return;
        }
        s->userName = m_form->u1->text();
        s->password = ProxySettings::scramble(m_form->u2->text());
        // Emptied only after both values have been read, so the password does not remain in the
        // hidden dialog.
        emptyFields();
        showOnOptionsPage(s);
        emit signalProxyAuthAccepted();
        // The new login is kept and announced even when there is no authenticator to fill.
        if (auth) {
            auth->setUser(s->userName);
            auth->setPassword(ProxySettings::unscramble(s->password));
        }
        return;
    }

    // The system's proxy: the login is asked once and then reused, unless the proxy refused
    // it. A refused login comes back either in the authenticator (plain http) or, for a
    // tunnel, as a new request on the very authenticator this manager was given.
    QObject *manager = sender();
    // The first test sees the stored user name come back in the authenticator. The second finds an
    // authenticator already answered for this manager: the first request on it is answered and
    // noted below, and a second one counts as refused and opens the dialog again. Without a sender
    // only the first test applies.
    const bool refused = (auth && !auth->user().isEmpty() && auth->user() == s->user)
        || (manager && m_systemAnswers.value(manager).contains(auth));
    if (s->user.isEmpty() || s->pass.isEmpty() || refused) {
        // The fields start empty here, as a refused login is not offered again. A cancel leaves
        // the authenticator and the stored login as they were.
        if (!runDialog()) {
            emptyFields();
            return;
        }
        s->user = m_form->u1->text();
        s->pass = ProxySettings::scramble(m_form->u2->text());
        emptyFields();
    }
    if (!auth)
        return;
    auth->setUser(s->user);
    auth->setPassword(ProxySettings::unscramble(s->pass));
    if (manager) {
        // Tested before the insert below creates the entry, so each manager is connected once. The
        // entry must go with the manager: a new one at the same address would otherwise inherit
        // its answers, and its first request could pass for a refusal.
        if (!m_systemAnswers.contains(manager)) {
            connect(manager, &QObject::destroyed, this,
                [this, manager] { m_systemAnswers.remove(manager); });
        }
        m_systemAnswers[manager].insert(auth);
    }
}

bool ProxyAuthentication::runDialog()
{
    // exec() runs its own event loop, so the caller waits here while other events, timers and
    // queued calls included, are still handled.
    return dialog()->exec() == QDialog::Accepted;
}

void ProxyAuthentication::emptyFields()
{
    m_form->u1->clear();
    m_form->u2->clear();
}
