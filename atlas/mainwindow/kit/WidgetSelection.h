#pragma once

#include "mainwindow/kit/ZRWidget.h"

class QButtonGroup;

namespace Ui {
class WidgetSelection;
}

// Panel chooser: which tool panels of the main window belong to the visible set.
class WidgetSelection : public ZRWidget
{
    Q_OBJECT
public:
    explicit WidgetSelection(QWidget *parent = nullptr);
    ~WidgetSelection() override;

    void loadSelection();
    void saveSelection();
    void updateAllButton();
    void setAllChecked(bool checked);
    void retranslate();
    QButtonGroup *buttonGroup() const { return group; }

    Ui::WidgetSelection *ui;

public slots:
    void slotClickedItem(int id);

private:
    QButtonGroup *group;
};
