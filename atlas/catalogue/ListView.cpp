#include "catalogue/ListView.h"

#include "mainwindow/skin/MyUI.h"

ListView::ListView(QWidget *parent)
    : QListView(parent)
{
}

QSize ListView::sizeHint() const
{
    if (!model())
        return QAbstractScrollArea::sizeHint();
    const int count = model()->rowCount(rootIndex());
    if (count == 0)
        return QSize(width(), 0);
    const int rows = qMin(maxRows, count);
    // The rows of these lists are alike; the last one stands for all.
    const int rowHeight = sizeHintForRow(count - 1);
    return QSize(width(), int(rowHeight * rows + 10 * MyUI::scale()));
}
