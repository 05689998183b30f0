/*
 * Sets up one square button cell from its form: colours from the skin, then a fixed side that
 * follows the interface scale.
 */
#include "mainwindow/kit/UtilsItem.h"

#include "mainwindow/kit/Button.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "ui_UtilsItem.h"

UtilsItem::UtilsItem(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::UtilsItem)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->verticalLayout});
    ui->btn->checkedPixmapBackgroundColor = skinColor(60);
    ui->btn->disabledColor = QColor(0, 0, 0);
    ui->btn->disabledColor.setAlphaF(0.3);
    ui->btn->indicatorColor = skinColor(90);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A newly built policy has this flag off, so it is carried over from the form's.
    policy.setHeightForWidth(ui->btn->sizePolicy().hasHeightForWidth());
    ui->btn->setSizePolicy(policy);
    // The cast rounds down: a scale of 1.5 gives 52.
    const int side = int(35 * MyUI::scale());
    ui->btn->setMinimumSize(side, side);
    ui->btn->setMaximumSize(side, side);
}

UtilsItem::~UtilsItem()
{
    delete ui;
}

Button *UtilsItem::button() const
{
    return ui->btn;
}
