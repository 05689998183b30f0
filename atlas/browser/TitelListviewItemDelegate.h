// Rows of the title lists: a small icon, then the title wrapped into a row of fixed width.
#pragma once

#include <QFont>
#include <QItemDelegate>

class TitelListviewItemDelegate : public QItemDelegate
{
public:
    explicit TitelListviewItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    QFont font;
};
