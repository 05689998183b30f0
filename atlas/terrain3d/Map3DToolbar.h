// The 3D view's floating toolbar: a folding vertical header and twelve buttons that send the
// scene's command ids.
#pragma once

#include "mainwindow/kit/ZRWidget.h"

#include <memory>

class Button;
class QButtonGroup;

namespace Ui {
class Map3DToolbar;
}

class Map3DToolbar : public ZRWidget
{
    Q_OBJECT
public:
    explicit Map3DToolbar(QWidget *parent = nullptr);
    ~Map3DToolbar() override;

    void retranslate();
    void resetToolTips();
    void resetButtons();
    void setFolded(bool fold);
    void toggleFolded();
    // The button of a command id (2 to 15), or null.
    Button *button(int id) const;
    Ui::Map3DToolbar *form() const { return ui; }

    QRect mainWindowRect() const override;
    int topBarHeight() const override;

signals:
    void signalClickedItem(int id);

public slots:
    void slotClickedItem(int id);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setButtonToolTip(int id, const QString &text);

    Ui::Map3DToolbar *ui;
    std::unique_ptr<QButtonGroup> m_commandGroup;
    std::unique_ptr<QButtonGroup> m_modeGroup;
    int m_unfoldedWidth = 0;
    int m_unfoldedHeightSaved = 0;
    int m_unfoldedMinimumWidth = 0;
};
