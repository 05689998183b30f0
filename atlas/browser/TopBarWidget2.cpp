/*
 * Shows a catalogue's topics as cells in a list and fits the bar's height to them. Each setter
 * creates its model on first use and gives it to the list, then sets the catalogue and calls
 * fitToRows(), which measures through the model the list has by then. layoutChanged() follows the
 * measuring, so the view is told once the new height is set.
 */
#include "browser/TopBarWidget2.h"

#include "browser/IconCaptionItemDelegate.h"
#include "browser/TopicListModels.h"
#include "catalogue/SGCatalog.h"
#include "catalogue/VZCatalog.h"
#include "mainwindow/skin/MyUI.h"
#include "ui_TopBarWidget2.h"

#include <QMouseEvent>

TopBarWidget2::TopBarWidget2(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TopBarWidget2)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->horizontalLayout});
    ui->lv->setFlow(QListView::LeftToRight);
    ui->lv->setResizeMode(QListView::Adjust);
    ui->lv->setWrapping(true);
    delegate = new SGListviewItemDelegate;
    ui->lv->setItemDelegate(delegate);
    ui->lv->viewport()->installEventFilter(this);
    ui->lv->installEventFilter(this);
}

TopBarWidget2::~TopBarWidget2()
{
    // The list is a child widget and outlives this body, so it lets go of model and delegate
    // before they are deleted.
    ui->lv->setModel(nullptr);
    ui->lv->setItemDelegate(nullptr);
    delete vzModel;
    delete sgModel;
    delete delegate;
    delete ui;
}

void TopBarWidget2::setVZCatalogue(const VZCatalog *catalogue)
{
    if (!catalogue)
        return;
    if (!vzModel) {
        vzModel = new VZListModel;
        ui->lv->setModel(vzModel);
    }
    vzModel->setCatalogue(catalogue);
    fitToRows(int(catalogue->entries().size()));
    emit vzModel->layoutChanged();
}

void TopBarWidget2::setSGCatalogue(const SGCatalog *catalogue)
{
    if (!catalogue)
        return;
    if (!sgModel) {
        sgModel = new SGListModel;
        ui->lv->maxRows = 1;
        ui->lv->setModel(sgModel);
        ui->lv->setFlow(QListView::TopToBottom);
    }
    sgModel->setCatalogue(catalogue);
    fitToRows(int(catalogue->entries().size()));
    emit sgModel->layoutChanged();
    updateGeometry();
}

void TopBarWidget2::fitToRows(int rows)
{
    const double s = MyUI::scale();
    ui->lv->clearSelection();
    delegate->resetMaxSize();
    QAbstractItemModel *model = ui->lv->model();
    // Called for its effect on the delegate, whose largest height is read below; the returned size
    // is not used.
    for (int i = 0; i < rows; ++i)
        delegate->sizeHint(QStyleOptionViewItem(), model->index(i, 0));
    QMargins m = ui->horizontalLayout->contentsMargins();
    m.setBottom(0);
    ui->horizontalLayout->setContentsMargins(m);
    // At scale 1 a largest cell of 60 gives 60 + 13 = 73, and with a top margin of 5 the bar is at
    // most 78 high.
    ui->lv->setMinimumHeight(delegate->maxHeight() + int(s * 3 + int(s * 10)));
    setMaximumHeight(m.top() + ui->lv->minimumHeight());
}

bool TopBarWidget2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->lv->viewport() && event->type() == QEvent::MouseMove
        && static_cast<QMouseEvent *>(event)->modifiers() == Qt::NoModifier)
        return true;
    if (watched == ui->lv && event->type() == QEvent::KeyPress)
        return true;
    return QWidget::eventFilter(watched, event);
}
