// The top bar of a list page: one row of topic cells from the contents index or from the
// subject groups, sized to one row of its largest cell. Plain mouse moves and key presses
// never reach the list; scrolling is the page's kinetic scrolling.
#pragma once

#include <QWidget>

class SGCatalog;
class SGListModel;
class SGListviewItemDelegate;
class VZCatalog;
class VZListModel;

namespace Ui {
class TopBarWidget2;
}

class TopBarWidget2 : public QWidget
{
    Q_OBJECT
public:
    explicit TopBarWidget2(QWidget *parent = nullptr);
    ~TopBarWidget2() override;

    // Show the catalogue's topics and fit the bar to them; nothing for null. The catalogue
    // stays the caller's.
    void setVZCatalogue(const VZCatalog *catalogue);
    void setSGCatalogue(const SGCatalog *catalogue);
    bool eventFilter(QObject *watched, QEvent *event) override;

    Ui::TopBarWidget2 *ui;
    VZListModel *vzModel = nullptr;
    SGListModel *sgModel = nullptr;
    SGListviewItemDelegate *delegate;

private:
    // Measures every row with the delegate and caps the bar at one row of cells.
    void fitToRows(int rows);
};
