#pragma once

#include <QWidget>

class Button;

namespace Ui {
class UtilsItem;
}

// One square skinned button; the cell of the tool bars and tool panels.
class UtilsItem : public QWidget
{
    Q_OBJECT
public:
    explicit UtilsItem(QWidget *parent = nullptr);
    ~UtilsItem() override;

    Button *button() const;

private:
    Ui::UtilsItem *ui;
};
