// The edition list of the atlas page: a title over a wrapping list of edition covers. Mouse
// moves without a modifier key and key presses never reach the list.
#pragma once

#include <QWidget>

class ProduktListModel;
class ProduktListviewItemDelegate;

namespace Ui {
class ProduktListview;
}

class ProduktListview : public QWidget
{
    Q_OBJECT
public:
    explicit ProduktListview(QWidget *parent = nullptr);
    ~ProduktListview() override;

    // Shows the editions of the list (which stays the caller's); for maxRows > 0 the widget
    // is at most maxRows rows of seven editions high. Nothing for a null list.
    void setProducts(const QStringList *ids, int maxRows);
    bool eventFilter(QObject *watched, QEvent *event) override;

    Ui::ProduktListview *ui;
    ProduktListModel *model = nullptr;
    ProduktListviewItemDelegate *delegate;
};
