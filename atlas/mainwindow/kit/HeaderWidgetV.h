#pragma once

#include <QWidget>

namespace Ui {
class HeaderWidgetV;
}

// Vertical title strip at the left end of a tool bar; only a fold label.
class HeaderWidgetV : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderWidgetV(QWidget *parent = nullptr);
    ~HeaderWidgetV() override;

    void updateStyle();
    void connectClicked(QObject *receiver);
    void setFolded(bool folded);

    Ui::HeaderWidgetV *ui;
};
