/*
 * Sets up the home window's form and routes its buttons by id. Clicking a tab goes through
 * m_tabGroup to slotTopBarButtonClicked, which switches the page stack, so selecting a tab from
 * code is done with click() and keeps button and page in step. The close button has a group of its
 * own that ends in slotLoginButtonClicked.
 */
#include "products/HomeWidget.h"
#include "ui_HomeWidget.h"

#include "core/AppContext.h"
#include "mainwindow/skin/MyUI.h"
#include "products/KartenDLWidget3.h"
#include "products/ZROptionen.h"

#include <QButtonGroup>

HomeWidget::HomeWidget(QWidget *parent)
    : ZRBasisWidget(QStringLiteral("homewidget"), parent)
    , ui(std::make_unique<Ui::HomeWidget>())
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->verticalLayout_14, ui->verticalLayout_12,
        ui->verticalLayout_11, ui->verticalLayout, ui->horizontalLayout, ui->verticalLayout_9,
        ui->horizontalLayout_2, ui->verticalLayout_8, ui->verticalLayout_6, ui->horizontalLayout_3,
        ui->horizontalLayout_5, ui->verticalLayout_2, ui->verticalLayout_5, ui->verticalLayout_13,
        ui->verticalLayout_7, ui->verticalLayout_15});
    m_closeGroup = std::make_unique<QButtonGroup>();
    m_closeGroup->addButton(ui->btnClose, CloseButton);
    connect(
        m_closeGroup.get(), &QButtonGroup::idClicked, this, &HomeWidget::slotLoginButtonClicked);
    m_tabGroup = std::make_unique<QButtonGroup>();
    m_tabGroup->setExclusive(true);
    m_tabGroup->addButton(ui->btnKartenManager, DownloadTab);
    m_tabGroup->addButton(ui->btnOptionen, OptionsTab);
    connect(m_tabGroup.get(), &QButtonGroup::idClicked, this, &HomeWidget::slotTopBarButtonClicked);
    ui->btnKartenManager->hideUncheckedIndicator = true;
    AppContext *app = AppContext::instance();
    // Comes after the connection above, because the click it makes is what sets the page. Without
    // an application context the window opens on the downloads.
    selectStartTab(app && app->isClientMode());
    retranslate();
    MyUI::instance()->styleHomeWidget(ui.get());
}

// Defined here because deleting the form needs its complete type, which the header only declares.
HomeWidget::~HomeWidget() = default;

ZROptionen *HomeWidget::optionenPage() const
{
    return ui->optionenwidget;
}

KartenDLWidget3 *HomeWidget::downloadPage() const
{
    return ui->kartendlwidget;
}

void HomeWidget::selectStartTab(bool clientMode)
{
    if (clientMode)
        ui->btnOptionen->click();
    else
        ui->btnKartenManager->click();
}

void HomeWidget::slotTopBarButtonClicked(int id)
{
    if (id == DownloadTab)
        ui->stackedWidget->setCurrentIndex(DownloadPage);
    else if (id == OptionsTab)
        ui->stackedWidget->setCurrentIndex(OptionsPage);
}

void HomeWidget::slotLoginButtonClicked(int id)
{
    // The options page picks its network settings before the tab shows it; other ids close the
    // window.
    if (id == NetworkSettings) {
        optionenPage()->showPage(NetworkSettings);
        ui->btnOptionen->click();
        return;
    }
    close();
}

void HomeWidget::retranslate()
{
    // retranslateUi writes the form's own texts back, so the texts set in code have to follow it.
    ui->retranslateUi(this);
    ui->label_5->clear();
    ui->lblName->setText(QCoreApplication::applicationName());
    ui->btnKartenManager->setText(tr("Downloads"));
    ui->btnOptionen->setText(tr("Optionen"));
    optionenPage()->retranslate();
    downloadPage()->retranslate();
}

void HomeWidget::setButtonEnabled(int id, bool enabled)
{
    // Looks in the close group alone: a tab's id finds no button and changes nothing.
    if (QAbstractButton *button = m_closeGroup->button(id))
        button->setEnabled(enabled);
}
