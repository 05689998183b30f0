#pragma once

#include "products/HomeWidget.h"

// The home window as the main window shows it: closed by its button, resizable, placed
// in the middle of the main window the first time and where the user left it afterwards.
class ZRHomeWidget : public HomeWidget
{
    Q_OBJECT
public:
    explicit ZRHomeWidget(QWidget *parent = nullptr);

    // Shows the window on the tab it was left on.
    void showAndRaise();
    void centerInMainWindow() override;

public slots:
    void slotShowDownloadManager();

protected:
    void closeWindow() override;
};
