// The row of view buttons of a list page: list (0), cover flow (1), double-page preview (2)
// and detailed double-page preview (3). The ids are the view modes of the list pages; the
// group's buttonClicked(int) is the widget's only output. No mode is checked after
// construction, and the two preview buttons stay hidden until a page shows them.
#pragma once

#include <QWidget>

class QButtonGroup;

namespace Ui {
class ViewSelection;
}

class ViewSelection : public QWidget
{
    Q_OBJECT
public:
    enum EMode { MODE_LIST = 0, MODE_COVERFLOW = 1, MODE_PREVIEW_LARGE = 2, MODE_PREVIEW = 3 };

    explicit ViewSelection(QWidget *parent = nullptr);
    ~ViewSelection() override;

    // Clicks the button of the id (a hidden one too); an id without a button does nothing.
    void setMode(int id);
    // The checked id, -1 when none is checked.
    int mode() const;
    void retranslate();

    Ui::ViewSelection *ui;
    QButtonGroup *buttonGroup;
};
