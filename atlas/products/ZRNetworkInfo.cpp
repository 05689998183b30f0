/*
 * Builds a frameless notice asking the user to check the internet connection. OK and Cancel end it
 * with the matching dialog result, while the third button passes control to the network manager's
 * settings slot. The constructor sets up the form first, since scaling, connections, styling and
 * texts all work on its widgets.
 */
#include "products/ZRNetworkInfo.h"

#include "mainwindow/kit/DragMoveCharm.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/skin/MyUI.h"
#include "products/ZRNetworkManager.h"
#include "ui_HeaderWidget.h"
#include "ui_ZRNetworkInfo.h"

ZRNetworkInfo::ZRNetworkInfo(QWidget *parent, ZRNetworkManager *manager)
    : QDialog(parent)
    , m_form(std::make_unique<Ui::ZRNetworkInfo>())
{
    m_form->setupUi(this);
    MyUI::instance()->scaleLayouts({m_form->verticalLayout, m_form->verticalLayout_2,
        m_form->verticalLayout_3, m_form->verticalLayout_4, m_form->verticalLayout_5,
        m_form->verticalLayout_6, m_form->horizontalLayout_2, m_form->horizontalLayout});

    // The buttons act when pressed, not when released.
    connect(m_form->btnOkay, &QAbstractButton::pressed, this, &QDialog::accept);
    connect(m_form->btnCancel, &QAbstractButton::pressed, this, &QDialog::reject);
    // Queued, so the settings window does not open inside the press and leave the button down.
    if (manager) {
        // Without a manager the button stays visible but has no effect.
        connect(m_form->btnToNetwork, &QAbstractButton::pressed, manager,
            &ZRNetworkManager::slotNetworkSetting, Qt::QueuedConnection);
    }

    m_form->header->ui->label->show();
    m_form->header->ui->lblMinimize->hide();
    m_form->header->ui->lblClose->hide();

    // Changing window flags hides a visible window, so this is done here, before the dialog is
    // first shown.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    DragMoveCharm::shared("ZRNetworkInfo")->activateOn(this);

    MyUI::instance()->styleNetworkInfo(m_form.get());
    retranslate();
}

// Defined here because deleting the form needs the complete Ui type.
ZRNetworkInfo::~ZRNetworkInfo() = default;

void ZRNetworkInfo::retranslate()
{
    m_form->btnToNetwork->setText(tr("zu den Netzwerkeinstellungen"));
    m_form->btnOkay->setText(tr("OK"));
    m_form->btnCancel->setText(tr("Abbrechen"));
    m_form->header->setTitle(tr("Achtung"));
    // Reads the title back from the header, so the header's must be set first.
    setWindowTitle(m_form->header->title());
    m_form->introLabel->setText(tr("Bitte überprüfen Sie Ihre Internetverbindung."));
}
