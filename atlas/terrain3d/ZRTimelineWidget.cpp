/*
 * Puts a time line widget under a stripped header and answers the base class's window geometry
 * calls from the 3D map manager when there is one.
 */
#include "terrain3d/ZRTimelineWidget.h"

#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/skin/MyUI.h"
#include "terrain3d/Map3DManager2.h"
#include "terrain3d/TimelineWidget.h"
#include "ui_HeaderWidget.h"
#include "ui_ZRTimelineWidget.h"

ZRTimelineWidget::ZRTimelineWidget(QWidget *parent)
    : ZRWidget(QStringLiteral("map3dtimeline"), parent)
    , ui(new Ui::ZRTimelineWidget)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts(
        {ui->verticalLayout_5, ui->verticalLayout_6, ui->verticalLayout_4, ui->verticalLayout_3});
    ui->header->ui->label->hide();
    ui->header->ui->lblMinimize->hide();
    const QSize tlw = ui->tlw->size();
    // The time line widget fixes its size in its own constructor, which setupUi() has run by now,
    // so widget_2 can take that size here.
    ui->widget_2->setFixedSize(tlw);
    adjustSize();
    MyUI::instance()->styleTimelineWidget(ui);
}

ZRTimelineWidget::~ZRTimelineWidget()
{
    delete ui;
}

TimelineWidget *ZRTimelineWidget::timelineWidget() const
{
    return ui->tlw;
}

QRect ZRTimelineWidget::mainWindowRect() const
{
    // Without a manager the base class answers, as in topBarHeight().
    Map3DManager2 *m = viewControlMap3DManager();
    return m ? m->panelRect() : ZRWidget::mainWindowRect();
}

int ZRTimelineWidget::topBarHeight() const
{
    Map3DManager2 *m = viewControlMap3DManager();
    return m ? m->headerHeight() : ZRWidget::topBarHeight();
}
