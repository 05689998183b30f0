#include "products/ZRHomeWidget.h"
#include "ui_HomeWidget.h"

#include "mainwindow/kit/MainWindowHost.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QSizeGrip>
#include <QStyle>

ZRHomeWidget::ZRHomeWidget(QWidget *parent)
    : HomeWidget(parent)
{
    connect(ui->btnClose, &QAbstractButton::clicked, this, &ZRHomeWidget::slotClose);
    // Shown and hidden with its whole stored geometry; where the user put it, it stays.
    plainVisibility = false;
    freePosition = true;
    storesFullGeometry = true;
    centerWhenUnplaced = true;
    sizeGrip = new QSizeGrip(this);
}

void ZRHomeWidget::slotShowDownloadManager()
{
    showAndRaise();
}

void ZRHomeWidget::showAndRaise()
{
    raise();
    show();
}

void ZRHomeWidget::centerInMainWindow()
{
    const QRect area = mainWindowRect();
    if (area.width() == 0 && area.height() == 0)
        return;
    // Half the main window, but never below what the window's layout needs, nor beyond the
    // main window: the centre then keeps the whole window on a small or strongly scaled screen.
    const QSize size = QSize(area.width() / 2, area.height() / 2)
                           .expandedTo(minimumSizeHint())
                           .expandedTo(minimumSize())
                           .boundedTo(area.size());
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

void ZRHomeWidget::closeWindow()
{
    auto *main = qobject_cast<MainWindowHost *>(ZRWidget::mainWindow());
    if (main) {
        // The top-bar group is exclusive: its checked button lets go only outside it.
        QButtonGroup *group = main->topBarButtons();
        if (QAbstractButton *home = group->button(MainWindowHost::HomeButton)) {
            const bool exclusive = group->exclusive();
            group->setExclusive(false);
            home->setChecked(false);
            group->setExclusive(exclusive);
        }
    }
    close();
    if (main)
        main->showMapIfNoWindowOpen(objectName());
}
