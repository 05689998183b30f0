// The widget of the 3D time panel: a graphics view with its own scene, in which the 3D
// manager's time slider draws itself.
#pragma once

#include <QWidget>

class QGraphicsScene;

namespace Ui {
class TimelineWidget;
}

class TimelineWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TimelineWidget(QWidget *parent = nullptr);
    ~TimelineWidget() override;

    QGraphicsScene *scene() const { return m_scene; }
    Ui::TimelineWidget *form() const { return ui; }

public slots:
    void slotResizeView(QSize size);

private:
    Ui::TimelineWidget *ui;
    QGraphicsScene *m_scene;
};
