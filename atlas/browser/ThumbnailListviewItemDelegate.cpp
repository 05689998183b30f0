/*
 * Draws a thumbnail cell and turns mouse releases in it into signals. cellGeometry() works out
 * where picture and buttons lie from the cell rectangle and the model's roles. paint(),
 * editorEvent() and buttonRect() each call it afresh, so what is drawn and what reacts agree as
 * long as rectangle and data are the same. Gaps and the width of the button column grow with the
 * skin scale.
 */
#include "browser/ThumbnailListviewItemDelegate.h"

#include "browser/ThumbnailListModel.h"
#include "catalogue/ZRMapManager.h"
#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/ShellHooks.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QVector>

namespace {

// They must match the numbers of the icon store, since thumbnailStoreIcon() passes them on
// unchanged.
enum EIcon {
    EICON_3D = 2,
    EICON_BOOKMARK = 3,
    EICON_BOOKMARK_OFF = 4,
    EICON_DOWNLOAD = 16,
    EICON_LESSONS = 17,
    EICON_COACH = 18
};

// The model role doubles as the button's identity: editorEvent() emits it and buttonRect()
// searches by it.
struct SButton
{
    int role;
    QPixmap icon;
    QRect rect;
};

// Where the thumbnail and the buttons of a cell lie; paint and the click test share it.
struct SCellGeometry
{
    QPixmap thumbnail;
    QRect thumbnailRect;
    QVector<SButton> buttons;
};

// Without a store the pixmap is null and measures 0 x 0; the button's rectangle is then empty and
// no click hits it.
QPixmap thumbnailStoreIcon(int id)
{
    IconStore *store = MyUI::iconStore();
    return store ? store->pixmap(id) : QPixmap();
}

SCellGeometry cellGeometry(const QRect &r, const QModelIndex &index)
{
    const double s = MyUI::scale();
    SCellGeometry g;
    const QVariant value = index.data(ThumbnailListModel::ROLE_PIXMAP);
    g.thumbnail = value.canConvert<QPixmap>() ? value.value<QPixmap>() : QPixmap();
    const QPixmap &t = g.thumbnail;
    // Thumbnail, a gap of 5 and a button column of 35 are centred as one block. At scale 1 a 306 x
    // 266 cell with a 256 x 200 thumbnail gives x = (306 - 296) / 2 = 5 and y = 33.
    const int x = int(r.x() + (r.width() - (t.width() + 5 * s + 35 * s)) / 2);
    const int y = int(r.y() + (r.height() - t.height()) / 2.0);
    g.thumbnailRect = QRect(x, y, t.width(), t.height());

    // Bookmark first, then only the buttons the map has; the order never changes.
    g.buttons.append({ThumbnailListModel::ROLE_FAVORITE,
        thumbnailStoreIcon(index.data(ThumbnailListModel::ROLE_FAVORITE).toBool()
                ? EICON_BOOKMARK
                : EICON_BOOKMARK_OFF),
        QRect()});
    if (index.data(ThumbnailListModel::ROLE_3D).toBool())
        g.buttons.append({ThumbnailListModel::ROLE_3D, thumbnailStoreIcon(EICON_3D), QRect()});
    if (index.data(ThumbnailListModel::ROLE_LESSONS).toBool())
        g.buttons.append(
            {ThumbnailListModel::ROLE_LESSONS, thumbnailStoreIcon(EICON_LESSONS), QRect()});
    if (index.data(ThumbnailListModel::ROLE_COACH).toBool())
        g.buttons.append(
            {ThumbnailListModel::ROLE_COACH, thumbnailStoreIcon(EICON_COACH), QRect()});

    // The column is as high as its icons plus a gap of 5 between neighbours: four icons of 30 make
    // 135 at scale 1. The bookmark is appended unconditionally, so first() has an element.
    int columnHeight = g.buttons.first().icon.height();
    for (int i = 1; i < g.buttons.size(); ++i)
        columnHeight = int(columnHeight + 5 * s) + g.buttons[i].icon.height();
    int top = y;
    // A column higher than the picture is centred on it, otherwise it starts level with the
    // picture's top edge. With a thumbnail 100 high at y = 83 and a column of 135, top is int(83 -
    // 17.5) = 65.
    if (columnHeight > t.height())
        top = int(y - (columnHeight - t.height()) / 2.0);
    const int left = int(x + t.width() + 5 * s);
    int iconY = top;
    for (int i = 0; i < g.buttons.size(); ++i) {
        SButton &b = g.buttons[i];
        if (i > 0) {
            const SButton &previous = g.buttons[i - 1];
            // The position builds on the rectangle of the button before, so they must be filled in
            // order: after an icon of 30 at y = 33 the next starts at 68.
            iconY = int(previous.rect.y() + previous.icon.height() + 5 * s);
        }
        b.rect = QRect(
            int(left + (35 * s - b.icon.width()) / 2), iconY, b.icon.width(), b.icon.height());
    }
    return g;
}

} // namespace

ThumbnailListviewItemDelegate::ThumbnailListviewItemDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

QSize ThumbnailListviewItemDelegate::sizeHint(
    const QStyleOptionViewItem &, const QModelIndex &) const
{
    const double s = MyUI::scale();
    // Room for a 256 square thumbnail with its button column, 306 x 266 at scale 1. The index is
    // ignored, so every cell has the same size whatever its picture.
    return QSize(int(5 * s + 256 * s + 5 * s + 35 * s + 5 * s), int(5 * s + 256 * s + 5 * s));
}

void ThumbnailListviewItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant value = index.data(ThumbnailListModel::ROLE_PIXMAP);
    // Until the page has set a picture the cell stays blank, buttons included.
    if (!value.canConvert<QPixmap>() || value.value<QPixmap>().isNull())
        return;
    const double s = MyUI::scale();
    const bool missing = index.data(ThumbnailListModel::ROLE_MISSING).toBool();
    painter->save();
    const SCellGeometry g = cellGeometry(option.rect, index);
    const QRect &t = g.thumbnailRect;
    if (missing)
        painter->setOpacity(0.5);
    // The cell colour goes under the thumbnail and the selection frame over it: filled over
    // the thumbnail, an opaque cell colour would hide every picture.
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(skinColor(103)));
    painter->drawRects(&t, 1);
    painter->drawPixmap(t.topLeft(), g.thumbnail);
    if (option.state & QStyle::State_Selected) {
        painter->setBrush(Qt::NoBrush);
        // Drawn while the opacity is still reduced, so the frame of a missing map is half
        // transparent too.
        painter->setPen(QPen(QBrush(missing ? Qt::black : Qt::red), 2 * s, Qt::SolidLine,
            Qt::SquareCap, Qt::MiterJoin));
        painter->drawRects(&t, 1);
    }
    // Back to full opacity here, so that the download mark and the buttons are not faded with the
    // picture.
    painter->setOpacity(1.0);

    if (missing && index.data(ThumbnailListModel::ROLE_LISTED).toBool()) {
        const QPixmap mark = thumbnailStoreIcon(EICON_DOWNLOAD);
        const int boxWidth = int(mark.width() + 10 * s);
        const int boxHeight = int(mark.height() + 10 * s);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(255, 255, 255, 128));
        painter->drawRect(int(t.x() + (t.width() - boxWidth) / 2.0),
            int(t.y() + (t.height() - boxHeight) / 2.0), boxWidth, boxHeight);
        painter->drawPixmap(int(t.x() + (t.width() - mark.width()) / 2.0),
            int(t.y() + (t.height() - mark.height()) / 2.0), mark);
    }
    for (const SButton &b : g.buttons)
        painter->drawPixmap(b.rect.topLeft(), b.icon);
    painter->restore();
}

QRect ThumbnailListviewItemDelegate::buttonRect(
    const QRect &cell, const QModelIndex &index, int role)
{
    for (const SButton &b : cellGeometry(cell, index).buttons) {
        if (b.role == role)
            return b.rect;
    }
    return QRect();
}

bool ThumbnailListviewItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Every event is reported as handled and the base class is not called; only a release has an
    // effect.
    if (event->type() != QEvent::MouseButtonRelease)
        return true;
    const QString mapId = index.data(ThumbnailListModel::ROLE_MAPID).toString();
    // Tested before the position, so on an unlisted map neither the picture nor a button emits a
    // signal.
    if (!index.data(ThumbnailListModel::ROLE_LISTED).toBool()) {
        const ZRMapManager *catalogue = ZRMapManager::current();
        const QString title = catalogue ? catalogue->mapTitle(mapId) : QString();
        auto *application = AppContext::instance();
        if (application && Messages::shared())
            Messages::shared()->information(ShellHooks::topWidget(), tr("Information"),
                tr("Für die Karte \"%1\" steht leider kein Download zur Verfügung.").arg(title),
                QMessageBox::Ok);
        return true;
    }
    const QPoint p = static_cast<QMouseEvent *>(event)->localPos().toPoint();
    const SCellGeometry g = cellGeometry(option.rect, index);
    if (g.thumbnailRect.contains(p)) {
        qDebug() << "'thumbitem' click 'thumb'";
        emit signalButtonClicked(ThumbnailListModel::ROLE_PIXMAP, index);
        return true;
    }
    // A release in the gaps between the parts falls through the loop and emits nothing.
    for (const SButton &b : g.buttons) {
        if (!b.rect.contains(p))
            continue;
        switch (b.role) {
        case ThumbnailListModel::ROLE_FAVORITE: qDebug() << "'thumbitem' click 'bookmark'"; break;
        case ThumbnailListModel::ROLE_3D: qDebug() << "'thumbitem' click '3D'"; break;
        case ThumbnailListModel::ROLE_LESSONS: qDebug() << "'thumbitem' click 'Aufgabe'"; break;
        case ThumbnailListModel::ROLE_COACH: qDebug() << "'thumbitem' click 'Coach'"; break;
        default: break;
        }
        emit signalButtonClicked(b.role, index);
        return true;
    }
    return true;
}
