// A plain graphics view that reports its size changes.
#pragma once

#include <QGraphicsView>

class MyGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit MyGraphicsView(QWidget *parent = nullptr);

signals:
    void signalResizeView(QSize size);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
