// Drags a floating panel by its header as the user does, for the panel tests.
#pragma once

#include <QCoreApplication>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace paneltest {

// Presses the left button on the panel's header, moves the pointer by the offset in steps and
// lets go; the events go through the panel's window as the window system's do.
inline void dragHeader(QWidget *panel, QWidget *header, const QPoint &by, int steps)
{
    QWindow *window = panel->windowHandle();
    QPoint at = header->mapToGlobal(QPoint(header->width() / 3, header->height() / 2));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, panel->mapFromGlobal(at));
    for (int i = 1; i <= steps; ++i) {
        const QPoint next = at + by * i / steps - by * (i - 1) / steps;
        QTest::mouseMove(window, panel->mapFromGlobal(next));
        at = next;
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, panel->mapFromGlobal(at));
    QCoreApplication::processEvents();
}

} // namespace paneltest
