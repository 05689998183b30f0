/*
 * Shows editions as a wrapping list of covers and can fix its height to a number of rows.
 * setProducts hands the id list to the model, lets the delegate measure the entries and then
 * announces the new layout. The id list stays with the caller and must live as long as it is
 * shown.
 */
#include "browser/ProduktListview.h"

#include "browser/IconCaptionItemDelegate.h"
#include "browser/ProduktListModel.h"
#include "mainwindow/skin/MyUI.h"
#include "ui_ProduktListview.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {
// Used for the height estimate only; the list itself wraps by the width it has.
const float kEditionsPerRow = 7.0f;
}

ProduktListview::ProduktListview(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ProduktListview)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->verticalLayout, ui->verticalLayout_2});
    ui->listView->setFlow(QListView::LeftToRight);
    ui->listView->setResizeMode(QListView::Adjust);
    ui->listView->setWrapping(true);
    delegate = new ProduktListviewItemDelegate;
    ui->listView->setItemDelegate(delegate);
    ui->listView->viewport()->installEventFilter(this);
    ui->listView->installEventFilter(this);
    ui->listView->setFocusPolicy(Qt::NoFocus);
}

ProduktListview::~ProduktListview()
{
    // The view lets go of the model before it is deleted. Model and delegate have no parent and
    // the view does not own them, so both are deleted here.
    ui->listView->setModel(nullptr);
    delete model;
    delete delegate;
    delete ui;
}

// A null list changes nothing. Without a positive maxRows the height limits stay as they are.
void ProduktListview::setProducts(const QStringList *ids, int maxRows)
{
    if (!ids)
        return;
    if (!model) {
        model = new ProduktListModel;
        ui->listView->setModel(model);
    }
    ui->listView->clearSelection();
    model->clear();
    // The delegate remembers the largest size it has measured, so values from the previous list
    // must go first.
    delegate->resetMaxSize();
    model->productIds = ids;
    if (maxRows > 0) {
        const double s = MyUI::scale();
        // Called for its side effect: each measurement feeds the maximum height that is read
        // below.
        for (int i = 0; i < ids->size(); ++i)
            delegate->sizeHint(QStyleOptionViewItem(), model->index(i, 0));
        const int h = delegate->maxHeight();
        QMargins m = ui->verticalLayout->contentsMargins();
        m.setBottom(0);
        ui->verticalLayout->setContentsMargins(m);
        // Fifteen editions give 15 / 7, rounded up to 3 rows; with maxRows 2 the list is made two
        // rows high and the rest is reached by scrolling.
        const int rows = int(std::ceil(float(ids->size()) / kEditionsPerRow));
        ui->listView->setMinimumHeight(int(s * 3 + int(s * 10)) + h * std::min(rows, maxRows));
        setMaximumHeight(m.top() + ui->widget->sizeHint().height() + ui->listView->minimumHeight());
    }
    emit model->layoutChanged();
}

// Blocks plain mouse moves on the viewport and key presses on the list, so the selection changes
// neither by dragging nor by keyboard.
bool ProduktListview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->listView->viewport() && event->type() == QEvent::MouseMove
        && static_cast<QMouseEvent *>(event)->modifiers() == Qt::NoModifier)
        return true;
    if (watched == ui->listView && event->type() == QEvent::KeyPress)
        return true;
    return QWidget::eventFilter(watched, event);
}
