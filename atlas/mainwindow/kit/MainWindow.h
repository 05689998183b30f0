#pragma once

#include "mainwindow/kit/ApplicationWindow.h"

// Top-level window under the atlas main window: while the program runs, every close request
// becomes signalClose() and the receiver decides.
class MainWindow : public ApplicationWindow
{
    Q_OBJECT
public:
    explicit MainWindow(
        const QString &name, QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void showWindow() override;

    bool interceptClose = true;

signals:
    void signalClose();

protected:
    void closeEvent(QCloseEvent *event) override;
};
