/*
 * Puts an AlphanumSortProxyModel between the view and its data and turns header clicks into sort
 * requests on it. Setup takes two calls: setModel() attaches the proxy to the view,
 * setSourceModel() gives the proxy the data. Header clicks sort nothing until
 * setSortingEnabled(true).
 */
#include "mainwindow/kit/MultisortTableView.h"

#include "mainwindow/kit/AlphanumSortProxyModel.h"
#include "mainwindow/kit/QToolTipper.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>

MultisortTableView::MultisortTableView(QWidget *parent)
    : QTableView(parent)
    , proxyModel(new AlphanumSortProxyModel(this))
{
    setSortIcons(
        style()->standardIcon(QStyle::SP_ArrowUp), style()->standardIcon(QStyle::SP_ArrowDown));
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    connect(
        horizontalHeader(), &QHeaderView::sectionClicked, this, &MultisortTableView::headerClicked);
    viewport()->installEventFilter(new QToolTipper(this));
}

void MultisortTableView::setSortIcons(const QIcon &ascending, const QIcon &descending)
{
    proxyModel->setSortIcons(ascending, descending);
}

void MultisortTableView::setModifier(Qt::KeyboardModifiers m)
{
    modifier = m;
}

void MultisortTableView::setSortingEnabled(bool enabled)
{
    sortingEnabled = enabled;
}

void MultisortTableView::setModel(QAbstractItemModel *model)
{
    // The argument is only tested for null; the view gets the proxy, and the rows come from
    // setSourceModel().
    if (model)
        QTableView::setModel(proxyModel);
}

void MultisortTableView::setSourceModel(QAbstractItemModel *model)
{
    if (!model)
        return;
    proxyModel->setObjectName(model->objectName());
    proxyModel->setSourceModel(model);
}

void MultisortTableView::setSortRanks(const QMap<int, int> &ranks)
{
    proxyModel->setSortRanks(ranks);
}

void MultisortTableView::headerClicked(int column)
{
    // With the default Ctrl modifier, a Ctrl+click passes true and a plain click false; with
    // Qt::NoModifier set, the mask is 0 and every click passes false.
    if (sortingEnabled)
        proxyModel->sortByColumn(column, (QApplication::keyboardModifiers() & modifier) != 0);
}

// Acts like a click with the modifier held, whatever the keyboard state.
void MultisortTableView::headerClicked2(int column)
{
    if (sortingEnabled)
        proxyModel->sortByColumn(column, true);
}
