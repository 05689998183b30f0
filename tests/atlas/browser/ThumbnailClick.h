// Where a click opens a map in the browser's thumbnail list.
#pragma once

#include "browser/ThumbnailListModel.h"
#include "mainwindow/skin/MyUI.h"

#include <QListView>
#include <QPixmap>
#include <QPoint>

// The middle of a map's thumbnail, as its delegate lays the cell out: the picture, then 40
// scaled pixels of buttons, centred together. The picture must be loaded.
inline QPoint thumbnailCentre(QListView *thumbs, const QModelIndex &index)
{
    const QPixmap picture = index.data(ThumbnailListModel::ROLE_PIXMAP).value<QPixmap>();
    const QRect cell = thumbs->visualRect(index);
    const int left = int(cell.x() + (cell.width() - (picture.width() + 40 * MyUI::scale())) / 2);
    return QPoint(left + picture.width() / 2, cell.center().y());
}
