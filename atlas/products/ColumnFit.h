#pragma once

#include <QObject>

class QTreeView;

// Keeps a tree's right-hand columns whole on a narrow screen: the first column has its width
// while there is room and gives way, down to a least width, when the view is narrower than
// all columns together. The last column keeps stretching over what is left.
class FirstColumnYields : public QObject
{
public:
    // firstWidth: the first column's width given room; lastWidth: the least width of the last
    // column; minimumWidth: the first column's least width.
    FirstColumnYields(QTreeView *tree, int firstWidth, int lastWidth, int minimumWidth);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void fit();

private:
    QTreeView *m_tree;
    int m_firstWidth;
    int m_lastWidth;
    int m_minimumWidth;
};
