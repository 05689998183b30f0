#pragma once

#include "mainwindow/kit/Button.h"

#include <QObject>

// A button that flips a flag on each click and shows it as a small triangle.
class MinMaxButton : public Button
{
    Q_OBJECT
public:
    explicit MinMaxButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    bool maximized = false;

public slots:
    void slotClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
};
