/*
 * Routes both closing shortcuts through slotClose to closeWindow, so a subclass can override
 * either step.
 */
#include "mainwindow/kit/ZRBasisWidget.h"

#include <QShortcut>

ZRBasisWidget::ZRBasisWidget(const QString &name, QWidget *parent, Qt::WindowFlags flags)
    : ZRWidget(name, parent, flags)
{
    for (const char *keys : {"Esc", "Ctrl+W"}) {
        auto *shortcut = new QShortcut(QKeySequence(QLatin1String(keys)), this);
        // Works whichever child has the focus, as long as this window is active.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &ZRBasisWidget::slotClose);
    }
}

void ZRBasisWidget::slotClose()
{
    closeWindow();
}

void ZRBasisWidget::closeWindow()
{
    close();
}
