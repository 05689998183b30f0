/*
 * Puts the four view buttons into one exclusive group whose ids are the view modes, so the group
 * itself holds the current mode and no copy has to be kept in step.
 */
#include "browser/ViewSelection.h"

#include "mainwindow/skin/MyUI.h"
#include "ui_ViewSelection.h"

#include <QAbstractButton>
#include <QButtonGroup>

ViewSelection::ViewSelection(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ViewSelection)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->horizontalLayout});
    ui->btnShowPreview->hide();
    ui->btnShowPreviewLarge->hide();
    buttonGroup = new QButtonGroup(this);
    buttonGroup->setExclusive(true);
    buttonGroup->addButton(ui->btnShowList, MODE_LIST);
    buttonGroup->addButton(ui->btnShowCoverflow, MODE_COVERFLOW);
    buttonGroup->addButton(ui->btnShowPreview, MODE_PREVIEW);
    buttonGroup->addButton(ui->btnShowPreviewLarge, MODE_PREVIEW_LARGE);
    MyUI::instance()->styleViewSelection(ui);
}

ViewSelection::~ViewSelection()
{
    delete ui;
}

void ViewSelection::setMode(int id)
{
    // A click instead of setChecked makes the group report the id, even when that mode is already
    // checked.
    if (QAbstractButton *button = buttonGroup->button(id))
        button->click();
}

int ViewSelection::mode() const
{
    return buttonGroup->checkedId();
}

void ViewSelection::retranslate()
{
    ui->retranslateUi(this);
}
