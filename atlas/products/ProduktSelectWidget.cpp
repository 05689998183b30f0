/*
 * Builds the selection window's form and a language menu whose action texts are the language codes
 * themselves. That text is all slotLanguageChanged needs: it puts the code on the button, marks
 * the action as default and passes the code to setLanguage.
 */
#include "products/ProduktSelectWidget.h"

#include "core/Language.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "ui_ProduktSelectWidget.h"

#include <QAction>
#include <QDesktopWidget>
#include <QMenu>

ProduktSelectWidget::ProduktSelectWidget(QWidget *parent)
    : ZRBasisWidget(QStringLiteral("produktauswahlwidget"), parent)
    , ui(std::make_unique<Ui::ProduktSelectWidget>())
    , menu(std::make_unique<QMenu>())
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->verticalLayout_6, ui->verticalLayout_5,
        ui->verticalLayout_4, ui->verticalLayout_3, ui->horizontalLayout, ui->verticalLayout_2,
        ui->verticalLayout_7, ui->horizontalLayout_2, ui->verticalLayout});
    for (QLabel *label : findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TranslucentBackground);
    retranslate();

    menu->setFocusPolicy(Qt::NoFocus);
    menu->setStyleSheet(menuStyle());
    for (const char *code : {"en", "de"}) {
        auto *action = new QAction(QLatin1String(code), this);
        connect(action, &QAction::triggered, this, &ProduktSelectWidget::slotLanguageChanged);
        menu->addAction(action);
        if (qstrcmp(code, "en") == 0)
            menu->setDefaultAction(action);
    }
    ui->btnLang->setText(currentLanguage());
    ui->btnLang->setPopupMode(QToolButton::InstantPopup);
    // The button does not take ownership of the menu; it stays with the unique_ptr.
    ui->btnLang->setMenu(menu.get());
    MyUI::instance()->styleProduktSelectWidget(ui.get());
}

// Defined here because the header only declares the form and QMenu, and unique_ptr needs the
// complete types to delete them.
ProduktSelectWidget::~ProduktSelectWidget() = default;

void ProduktSelectWidget::retranslate()
{
    ui->lblName->setText(QCoreApplication::applicationName());
}

QRect ProduktSelectWidget::mainWindowRect() const
{
    return QApplication::desktop()->screenGeometry(this);
}

void ProduktSelectWidget::slotLanguageChanged()
{
    // sender() is null when the slot is called directly instead of by an action.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const QString code = action->text();
    ui->btnLang->setText(code);
    menu->setDefaultAction(action);
    // Picking the language already in use updates the button and the menu but does not set the
    // language again.
    if (code != currentLanguage())
        setLanguage(code);
}
