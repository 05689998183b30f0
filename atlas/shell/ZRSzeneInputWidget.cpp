/*
 * Fixes the form's placement and look once at construction and clears its three texts before each
 * close through the slot.
 */
#include "shell/ZRSzeneInputWidget.h"

#include "mainwindow/skin/StyleSheets.h"
#include "shell/ZRSkinManager.h"

ZRSzeneInputWidget::ZRSzeneInputWidget(QWidget *parent)
    : SzeneInputWidget2(parent, Qt::WindowFlags())
{
    centerWhenUnplaced = true;
    plainVisibility = false;
    setAutoFillBackground(false);
    setStyleSheet(backgroundColorStyle(103));
    adjustSize();
}

void ZRSzeneInputWidget::slotClose()
{
    setName(QString());
    setTitle(QString());
    setDescription(QString());
    close();
    // With a main window of another class the cast gives null and the map step is skipped.
    if (auto *window = qobject_cast<ZRSkinManager *>(ZRWidget::mainWindow()))
        window->showMapIfNoWindowOpen(objectName());
}
