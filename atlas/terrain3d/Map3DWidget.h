// The 3D window: a floating panel with a header (maximise and close) over the graphics view
// that shows the terrain scene.
#pragma once

#include "mainwindow/kit/ZRWidget.h"

#include <QRect>

class MainGraphicsView;
class QTimer;

namespace Ui {
class Map3DWidget;
}

class Map3DWidget : public ZRWidget
{
    Q_OBJECT
public:
    explicit Map3DWidget(QWidget *parent = nullptr);
    ~Map3DWidget() override;

    void retranslate();
    void toggleMaximized();
    bool isMaximized() const { return m_maximized; }
    MainGraphicsView *view() const;
    int headerHeight() const;
    Ui::Map3DWidget *form() const { return ui; }
    // The form's own size, scaled: the window opens at it, not at the view's small hint.
    QSize sizeHint() const override;

signals:
    void signalClickedItem(int id);

public slots:
    void slotClickedItem(int id);
    void slotResizeWidget();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Ui::Map3DWidget *ui;
    QRect m_savedGeometry;
    bool m_maximized = false;
    QTimer *m_resizeTimer;
    QSize m_openSize;
};
