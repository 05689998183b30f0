/*
 * Recomputes the first column's width on creation and at each resize of the tree's viewport, from
 * what the other columns leave over.
 */
#include "products/ColumnFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

FirstColumnYields::FirstColumnYields(
    QTreeView *tree, int firstWidth, int lastWidth, int minimumWidth)
    : QObject(tree)
    , m_tree(tree)
    , m_firstWidth(firstWidth)
    , m_lastWidth(lastWidth)
    , m_minimumWidth(minimumWidth)
{
    // The viewport, not the tree: a vertical scroll bar that comes with more rows narrows it.
    tree->viewport()->installEventFilter(this);
    fit();
}

bool FirstColumnYields::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

void FirstColumnYields::fit()
{
    const QHeaderView *header = m_tree->header();
    const int count = header->count();
    if (count < 2)
        return;
    int middle = 0;
    for (int column = 1; column < count - 1; ++column)
        middle += header->sectionSize(column);
    // With widths 426, 132 and 160 and a middle column of 100, a viewport of 600 leaves 368, which
    // is used; 800 is capped at 426 and 300 is raised to 160.
    const int room = m_tree->viewport()->width() - middle - m_lastWidth;
    const int width = qBound(m_minimumWidth, room, m_firstWidth);
    if (header->sectionSize(0) != width)
        m_tree->setColumnWidth(0, width);
}
