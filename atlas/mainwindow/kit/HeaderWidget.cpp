/*
 * Wraps the generated form of a title bar and leaves its state to the owner. Construction hides
 * the title and the close label, so an owner that wants them shows them through the public ui
 * pointer. Clicks on both labels go to one slot of the owner. setFolded() and setMaximized()
 * switch the picture and tip of the same fold label, so the later call wins.
 */
#include "mainwindow/kit/HeaderWidget.h"

#include "mainwindow/skin/MyUI.h"
#include "ui_HeaderWidget.h"

#include <QEvent>

HeaderWidget::HeaderWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::HeaderWidget)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts(
        {ui->verticalLayout, ui->horizontalLayout, ui->horizontalLayout_2});
    ui->lblClose->hide();
    ui->label->hide();
    ui->lblMinimize->id = 4;
    ui->lblClose->id = 5;
}

HeaderWidget::~HeaderWidget()
{
    delete ui;
}

void HeaderWidget::updateStyle()
{
    MyUI::instance()->styleHeaderWidget(ui);
}

void HeaderWidget::retranslate()
{
    ui->lblMinimize->setToolTip(tr("Minimieren"));
    ui->lblClose->setToolTip(tr("Beenden"));
}

void HeaderWidget::changeEvent(QEvent *event)
{
    // Most owners never retranslate their header; the close label's tip depends on no state of
    // theirs, so a language switch renews it here. The fold label's tip is the owner's.
    if (event->type() == QEvent::LanguageChange)
        ui->lblClose->setToolTip(tr("Beenden"));
    QWidget::changeEvent(event);
}

void HeaderWidget::connectClicked(QObject *receiver)
{
    // Connected by name, so the receiver needs no common base class, only a slot
    // slotClickedItem(int); a missing slot shows up at run time, not at compile time.
    connect(ui->lblMinimize, SIGNAL(signalClicked(int)), receiver, SLOT(slotClickedItem(int)));
    connect(ui->lblClose, SIGNAL(signalClicked(int)), receiver, SLOT(slotClickedItem(int)));
}

void HeaderWidget::setTitle(const QString &title)
{
    ui->label->setText(title);
}

QString HeaderWidget::title() const
{
    return ui->label->text();
}

void HeaderWidget::setFolded(bool folded)
{
    MyUI::instance()->setLabelPixmap(ui->lblMinimize, folded ? 7 : 5);
    ui->lblMinimize->setToolTip(folded ? tr("Maximieren") : tr("Minimieren"));
}

void HeaderWidget::setMaximized(bool maximized)
{
    MyUI::instance()->setLabelPixmap(ui->lblMinimize, maximized ? 6 : 8);
    ui->lblMinimize->setToolTip(maximized ? tr("Verkleinern") : tr("Vergrößern"));
}
