// Cells of the thumbnail strip: the thumbnail centred, with a column of small buttons on its
// right (bookmark, 3D, lessons, coach), and for maps whose material is missing a half
// transparent thumbnail with a download mark. A release on the thumbnail or a button emits
// signalButtonClicked with the part's role; a release anywhere on a map the catalogue does
// not list shows an information box instead.
#pragma once

#include <QItemDelegate>

class ThumbnailListviewItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit ThumbnailListviewItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;
    // Where the button of a role lies in a cell (null when the map has no such button).
    static QRect buttonRect(const QRect &cell, const QModelIndex &index, int role);

signals:
    void signalButtonClicked(int role, const QModelIndex &index);
};
