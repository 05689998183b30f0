/*
 * Sets up a wrapping title list under a heading and scrolls it back to its start on request. The
 * widget creates the model and hands it to the list, so the model must live as long as the list
 * uses it. An event filter swallows plain mouse moves before the list sees them.
 */
#include "browser/TableWidgetUi2.h"

#include "browser/MyListModel.h"
#include "browser/TitelListviewItemDelegate.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "ui_TableWidgetUi2.h"

#include <QMouseEvent>
#include <QScrollBar>

TableWidgetUi2::TableWidgetUi2(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TableWidgetUi2)
{
    ui->setupUi(this);
    ui->lblTitelText->setText(QString());
    MyUI::instance()->scaleLayouts(
        {ui->verticalLayout_2, ui->horizontalLayout, ui->verticalLayout});
    QListView *list = ui->tableWidgetUbersichten;
    list->setFocusPolicy(Qt::NoFocus);
    // Mouse events arrive at the viewport, not at the list itself, so the filter has to sit there.
    list->viewport()->installEventFilter(this);
    // Created without a parent, so the destructor deletes it; the delegate is a child of the list
    // and goes with it.
    model = new MyListModel;
    list->setResizeMode(QListView::Adjust);
    list->setWrapping(true);
    list->setStyleSheet(backgroundColorStyle(170));
    delegate = new TitelListviewItemDelegate(list);
    list->setItemDelegate(delegate);
    list->setModel(model);
    ui->lblTitelText->setText(QString());
    MyUI::instance()->styleTableWidgetUi2(ui);
}

TableWidgetUi2::~TableWidgetUi2()
{
    // The list goes with the widget after the model; it must not keep a dangling pointer.
    ui->tableWidgetUbersichten->setModel(nullptr);
    delete model;
    delete ui;
}

QAbstractScrollArea *TableWidgetUi2::table() const
{
    return ui->tableWidgetUbersichten;
}

void TableWidgetUi2::setTitle(const QString &title)
{
    ui->lblTitelText->setText(title);
}

void TableWidgetUi2::clearTitle()
{
    ui->lblTitelText->clear();
}

void TableWidgetUi2::slotBtnClicked(int id)
{
    // Other ids leave the list where it is.
    if (id == BTN_SCROLL_START || id == BTN_RESET)
        ui->tableWidgetUbersichten->horizontalScrollBar()->setSliderPosition(0);
}

bool TableWidgetUi2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->tableWidgetUbersichten->viewport() && event->type() == QEvent::MouseMove
        && static_cast<QMouseEvent *>(event)->modifiers() == Qt::NoModifier)
        return true;
    return QWidget::eventFilter(watched, event);
}
