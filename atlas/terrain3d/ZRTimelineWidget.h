// The 3D view's time panel: a header without title or buttons over the time line widget.
#pragma once

#include "mainwindow/kit/ZRWidget.h"

class TimelineWidget;

namespace Ui {
class ZRTimelineWidget;
}

class ZRTimelineWidget : public ZRWidget
{
    Q_OBJECT
public:
    explicit ZRTimelineWidget(QWidget *parent = nullptr);
    ~ZRTimelineWidget() override;

    TimelineWidget *timelineWidget() const;
    Ui::ZRTimelineWidget *form() const { return ui; }

    QRect mainWindowRect() const override;
    int topBarHeight() const override;

private:
    Ui::ZRTimelineWidget *ui;
};
