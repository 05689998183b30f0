// The lesson window of a running game: title bar with the game's name, the game's side view
// and a footer with the lesson buttons on two pages. Buttons are reported as LessonItemId.
#pragma once

#include "mainwindow/kit/ZRWidget.h"

class MyGraphicsView;
class QButtonGroup;

namespace Ui {
class LektionWidget;
}

class LektionWidget : public ZRWidget
{
    Q_OBJECT
public:
    LektionWidget(const QString &gameName, QWidget *parent = nullptr);
    ~LektionWidget() override;

    void showFirstPage();
    int footerPage() const;
    void adjustHeight();
    MyGraphicsView *view() const;
    void setSolutionButtonVisible(bool visible);
    void retranslate();
    void updateStyle();

    Ui::LektionWidget *ui;

signals:
    void signalItemClicked(int id);

public slots:
    void slotClickedItem(int id);

private:
    QButtonGroup *m_buttons;
};
