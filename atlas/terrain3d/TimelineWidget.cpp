/*
 * Sets up a fixed-size panel around a graphics view, makes it draggable through a shared charm,
 * and keeps its scene rectangle equal to the view's size.
 */
#include "terrain3d/TimelineWidget.h"

#include "mainwindow/kit/DragMoveCharm.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MyGraphicsView.h"
#include "ui_TimelineWidget.h"

#include <QCoreApplication>
#include <QGraphicsScene>

namespace {

// One charm for every time panel, kept until the program ends.
DragMoveCharm *timelineCharm()
{
    static DragMoveCharm *charm = nullptr;
    if (!charm) {
        charm = new DragMoveCharm;
        // Runs when the application object is destroyed; the null lets a later call build a new
        // charm instead of returning a deleted one.
        qAddPostRoutine([] {
            delete charm;
            charm = nullptr;
        });
    }
    return charm;
}

} // namespace

TimelineWidget::TimelineWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TimelineWidget)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->horizontalLayout});
    timelineCharm()->activateOn(this);
    m_scene = new QGraphicsScene(this);
    ui->gv->setScene(m_scene);
    connect(ui->gv, &MyGraphicsView::signalResizeView, this, &TimelineWidget::slotResizeView);
    const double scale = MyUI::scale();
    // Scale 1 gives 330 x 125; 1.5 gives 495 x 187, the half pixel being cut off.
    setFixedSize(int(330 * scale), int(70 * scale + 30 * scale + 25 * scale));
    adjustSize();
}

TimelineWidget::~TimelineWidget()
{
    delete ui;
}

void TimelineWidget::slotResizeView(QSize size)
{
    if (m_scene)
        m_scene->setSceneRect(0, 0, size.width(), size.height());
}
