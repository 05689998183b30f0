/*
 * Links the proxy form to the shared ProxySettings record that the network manager's proxy object
 * holds. reload copies the record into the form, at construction and on each show event, and
 * applyForm copies the form back; both then call applyProxySettings. Button clicks meet in
 * slotClickedItem, which turns away a manual proxy without a host before anything is applied.
 * Without a network manager the page still shows, but loads and applies nothing.
 */
#include "products/ProxySettingWidget.h"

#include "mainwindow/kit/Button.h"
#include "mainwindow/skin/MyUI.h"
#include "products/ProxyAuthentication.h"
#include "products/ProxyTest.h"
#include "products/ZRNetworkManager.h"
#include "ui_ProxySettingWidget.h"

#include <QButtonGroup>
#include <QShortcut>

namespace {

ProxyAuthentication *proxyObject()
{
    ZRNetworkManager *manager = ZRNetworkManager::instance();
    return manager ? manager->proxyAuthentication() : nullptr;
}

} // namespace

ProxySettingWidget::ProxySettingWidget(QWidget *parent)
    : QWidget(parent)
    , m_form(std::make_unique<Ui::ProxySettingWidget>())
{
    setObjectName(QStringLiteral("ProxySettingWidget"));
    m_form->setupUi(this);
    MyUI::instance()->scaleLayouts({m_form->verticalLayout_2, m_form->verticalLayout,
        m_form->gridLayout_6, m_form->horizontalLayout});
    // Each call puts its second widget directly behind its first, so the calls must follow the
    // chain from the first field to the last.
    setTabOrder(m_form->cbProxyType, m_form->leProxyHostName);
    setTabOrder(m_form->leProxyHostName, m_form->sbProxyPort);
    setTabOrder(m_form->sbProxyPort, m_form->leProxyUserName);
    setTabOrder(m_form->leProxyUserName, m_form->leProxyPassword);
    setTabOrder(m_form->leProxyPassword, m_form->btnTestProxy);

    m_modeGroup = new QButtonGroup(this);
    m_modeGroup->setExclusive(true);
    m_modeGroup->addButton(m_form->rbSystemProxy, ProxySettings::SystemProxy);
    m_modeGroup->addButton(m_form->rbNoProxy, ProxySettings::NoProxy);
    m_modeGroup->addButton(m_form->rbManualProxy, ProxySettings::ManualProxy);
    m_buttonGroup = new QButtonGroup(this);
    // Not exclusive: the group only gathers the clicks of three push buttons into one signal that
    // carries their ids.
    m_buttonGroup->setExclusive(false);
    m_buttonGroup->addButton(m_form->btnTestProxy, TestButton);
    m_buttonGroup->addButton(m_form->btnOkay, OkayButton);
    m_buttonGroup->addButton(m_form->btnCancel, CancelButton);

    connect(m_form->rbManualProxy, &QAbstractButton::toggled, m_form->proxySupport,
        &QWidget::setEnabled);
    // On a change of mode the old radio button emits toggled(false) before the new one emits
    // toggled(true), so both buttons end up enabled.
    for (QAbstractButton *radio : m_modeGroup->buttons()) {
        connect(radio, &QAbstractButton::toggled, m_form->btnTestProxy, &QWidget::setEnabled);
        connect(radio, &QAbstractButton::toggled, m_form->btnOkay, &QWidget::setEnabled);
    }
    connect(m_buttonGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
        &ProxySettingWidget::slotClickedItem);

    m_form->btnOkay->hide();
    m_form->btnCancel->hide();
    m_form->btnOkay->showFocus = true;
    // click() works on a hidden button but does nothing on a disabled one, so these keys apply the
    // page only after a radio button has been toggled since the last reload or apply.
    for (const char *keys : {"Return", "Enter"}) {
        auto *shortcut = new QShortcut(QKeySequence(QLatin1String(keys)), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, m_form->btnOkay, &QAbstractButton::click);
    }

    reload();
    applyStyle();
    retranslate();
}

// Defaulted here, where the form class and ProxyTest are complete types, as their unique_ptr
// members need for deletion.
ProxySettingWidget::~ProxySettingWidget() = default;

ProxyTest *ProxySettingWidget::proxyTest()
{
    if (!m_proxyTest)
        m_proxyTest = std::make_unique<ProxyTest>();
    return m_proxyTest.get();
}

void ProxySettingWidget::showSettings(const ProxySettings *settings)
{
    if (!settings)
        return;
    switch (settings->mode) {
    case ProxySettings::NoProxy: m_form->rbNoProxy->setChecked(true); break;
    case ProxySettings::SystemProxy: m_form->rbSystemProxy->setChecked(true); break;
    case ProxySettings::ManualProxy: m_form->rbManualProxy->setChecked(true); break;
    default: break;
    }
    // Set explicitly because setChecked emits toggled only on a change. An unknown mode leaves the
    // radio buttons alone and disables both the manual fields and the test button.
    m_form->proxySupport->setEnabled(settings->mode == ProxySettings::ManualProxy);
    m_form->btnTestProxy->setEnabled(settings->mode == ProxySettings::SystemProxy
        || settings->mode == ProxySettings::ManualProxy);
    m_form->cbProxyType->setCurrentIndex(settings->type);
    m_form->leProxyHostName->setText(settings->hostName);
    // The port box takes every TCP port (1 to 65535): capped at 10000 it would rewrite a
    // stored port such as 10080 when the page is applied.
    m_form->sbProxyPort->setValue(settings->port);
    m_form->leProxyUserName->setText(settings->userName);
    m_form->leProxyPassword->setText(ProxySettings::unscramble(settings->password));
}

void ProxySettingWidget::reload()
{
    if (ProxyAuthentication *proxy = proxyObject()) {
        showSettings(proxy->settings());
        applyProxySettings(proxy->settings());
    }
    // Must come after showSettings, whose setChecked calls can enable the button through toggled.
    m_form->btnOkay->setEnabled(false);
}

void ProxySettingWidget::applyForm()
{
    ProxyAuthentication *proxy = proxyObject();
    if (!proxy)
        return;
    ProxySettings *s = proxy->settings();
    // Only the mode changes here, so the manual host, port and login stay in the record for a
    // later switch back.
    if (m_form->rbSystemProxy->isChecked()) {
        s->mode = ProxySettings::SystemProxy;
    } else if (m_form->rbNoProxy->isChecked()) {
        s->mode = ProxySettings::NoProxy;
        applyProxySettings(s);
        return;
    } else {
        // Also reached when no radio button is checked. Blanks around the host are cut, but those
        // in the login are kept, as they may belong to it.
        s->mode = ProxySettings::ManualProxy;
        s->type = m_form->cbProxyType->currentIndex();
        s->hostName = m_form->leProxyHostName->text().trimmed();
        s->port = m_form->sbProxyPort->value();
        s->userName = m_form->leProxyUserName->text();
        s->password = ProxySettings::scramble(m_form->leProxyPassword->text());
    }
    proxy->clearDialog();
    applyProxySettings(s);
}

void ProxySettingWidget::retranslate()
{
    m_form->retranslateUi(this);
    // Has to follow retranslateUi, which sets the form's own texts again and would overwrite these
    // captions.
    m_form->btnOkay->setText(tr("Übernehmen"));
    m_form->btnTestProxy->setText(tr("Übernehmen"));
}

void ProxySettingWidget::applyStyle()
{
    MyUI::instance()->styleProxySettingWidget(m_form.get());
}

bool ProxySettingWidget::hostMissing(bool manual)
{
    // Blanks count as no host: in manual mode "  " trims to an empty text, so the user gets the
    // message and the caller stops. Other modes pass whatever the field holds.
    if (!manual || !m_form->leProxyHostName->text().trimmed().isEmpty())
        return false;
    ZRNetworkManager::information(
        tr("Information"), tr("Bitte geben Sie einen gültigen Hostnamen ein."));
    return true;
}

void ProxySettingWidget::slotClickedItem(int id)
{
    switch (id) {
    case TestButton:
        if (hostMissing(m_form->rbManualProxy->isChecked()))
            return;
        // Applied before the test starts, because the test's new network manager takes the proxy
        // in force at that moment. The signal below reports the start, not the result.
        applyForm();
        proxyTest()->start();
        emit signalClickedItem(TestButton);
        break;
    case OkayButton:
        if (hostMissing(m_form->proxySupport->isEnabled()))
            return;
        applyForm();
        emit signalClickedItem(CloseItem);
        // Return and Enter now do nothing until another radio button is chosen.
        m_form->btnOkay->setEnabled(false);
        ZRNetworkManager::information(
            tr("Information"), tr("Die Proxy-Einstellungen wurden übernommen."));
        break;
    // Cancelling leaves the record untouched; unapplied edits stay in the form until the next
    // reload overwrites them.
    case CancelButton:
    case CloseItem: emit signalClickedItem(CloseItem); break;
    default: break;
    }
}

void ProxySettingWidget::showEvent(QShowEvent *event)
{
    reload();
    QWidget::showEvent(event);
}
