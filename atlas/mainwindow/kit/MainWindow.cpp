/*
 * While interceptClose is set, a close request, also one from Esc or Ctrl+W, emits signalClose()
 * and is ignored, so the window stays open. Once it is cleared, the next request closes the
 * window.
 */
#include "mainwindow/kit/MainWindow.h"

#include <QCloseEvent>

MainWindow::MainWindow(const QString &name, QWidget *parent, Qt::WindowFlags flags)
    : ApplicationWindow(name.isEmpty() ? QStringLiteral("ApplicationWindow") : name, parent, flags)
{
    setObjectName(name);
    addShortcut(QStringLiteral("Esc"), SLOT(close()));
    addShortcut(QStringLiteral("Ctrl+W"), SLOT(close()));
    interceptClose = true;
}

void MainWindow::showWindow()
{
    setVisible(true);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (interceptClose) {
        emit signalClose();
        event->ignore();
        return;
    }
    event->accept();
    ApplicationWindow::closeEvent(event);
}
