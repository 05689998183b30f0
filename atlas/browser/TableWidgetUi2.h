// The table block of a list page: a title label over a list of map titles that wraps into
// columns and scrolls sideways. The pages fill its model directly; mouse moves without a
// modifier key never reach the list, so dragging scrolls (kinetic scrolling of the page)
// instead of selecting.
#pragma once

#include <QWidget>

class MyListModel;
class QAbstractScrollArea;
class TitelListviewItemDelegate;

namespace Ui {
class TableWidgetUi2;
}

class TableWidgetUi2 : public QWidget
{
    Q_OBJECT
public:
    enum EButton { BTN_SCROLL_START = 22, BTN_RESET = 23 };

    explicit TableWidgetUi2(QWidget *parent = nullptr);
    ~TableWidgetUi2() override;

    QAbstractScrollArea *table() const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void setTitle(const QString &title);
    void clearTitle();

    Ui::TableWidgetUi2 *ui;
    MyListModel *model;
    TitelListviewItemDelegate *delegate;

public slots:
    // 22 and 23 move the list back to its start.
    void slotBtnClicked(int id);
};
