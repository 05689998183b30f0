// The map snapshots of a drawing controller: at most four, with copy and close buttons.
#include "drawing/PaintItemBasis.h"

#include "annotation/AbstractContent.h"
#include "annotation/ClickItems.h"
#include "annotation/SnapShotItems.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/ViewScene2.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMessageBox>
#include <QPainter>

namespace {

// addSnapshot compares the list size with this limit before it creates an item, so with four
// snapshots open a fifth request ends in a message.
constexpr int MAX_SNAPSHOTS = 4;
constexpr qreal SNAPSHOT_Z = 840;

} // namespace

// Fills a pixmap member just while it is null, so repeated calls from newSnapshotItem cost two
// checks and the snapshots share the same images.
void PaintItemBasis::ensureSnapshotPixmaps()
{
    if (closePixmap.isNull())
        closePixmap = IconStore::icon(QStringLiteral("close"));
    if (copyPixmap.isNull())
        copyPixmap = createTextPixmap(tr("Kopieren"), skinColor(120), false);
}

// Rebuilds the copy button from the current translation and skin colour, then hands both pixmaps
// to the open snapshots. While copyPixmap is still null nothing is drawn here, because
// ensureSnapshotPixmaps creates it with the first snapshot.
void PaintItemBasis::refreshSnapshotPixmaps()
{
    if (!copyPixmap.isNull())
        copyPixmap = createTextPixmap(tr("Kopieren"), skinColor(120), false);
    for (SnapShotItem *snapshot : qAsConst(snapshots)) {
        snapshot->setButtonPixmaps(copyPixmap, closePixmap);
        snapshot->setToolTips();
    }
}

// Creates the item and connects its buttons but does not enter it in the snapshots list. The
// caller must append it, or the limit, the refresh and clearSnapshots will miss it.
SnapShotItem *PaintItemBasis::newSnapshotItem()
{
    ensureSnapshotPixmaps();
    auto *snapshot = new SnapShotItem;
    if (m_scene)
        m_scene->addItem(snapshot);
    snapshot->setPixelRatio(firstViewPixelRatio(m_scene));
    snapshot->setButtonPixmaps(copyPixmap, closePixmap);
    connect(snapshot, &SnapShotItem::signalItemClicked, this, &PaintItemBasis::slotClickedItem);
    return snapshot;
}

void PaintItemBasis::addSnapshot(const QPointF &topLeft, const QImage &image)
{
    if (snapshots.size() >= MAX_SNAPSHOTS) {
        showMessage(false, firstView(), tr("Information"),
            tr("Die maximale Anzahl von Kartenausschnitten ist erreicht."));
        return;
    }
    SnapShotItem *snapshot = newSnapshotItem();
    snapshot->setImage(image);
    // Shifts the item up and left so that margin and button row lie outside the requested corner.
    // At scale 1, m is 2 and h is 25, so a topLeft of (100, 100) gives the position (98, 73).
    const double s = annotationScale();
    const int m = int(2 * s);
    const int h = int(25 * s);
    snapshot->setPos(topLeft.x() - m, topLeft.y() - m - h);
    snapshot->setZValue(SNAPSHOT_Z);
    snapshots.append(snapshot);
}

void PaintItemBasis::slotClickedItem(int id)
{
    // sender() is set just while a signal is being delivered, so a direct call of this slot
    // returns here without effect.
    auto *snapshot = qobject_cast<SnapShotItem *>(sender());
    if (!snapshot)
        return;
    switch (id) {
    case 0:
        // The pointer leaves the list first, so later loops cannot meet a dying item. deleteLater
        // is needed because the item is still emitting the signal that led here.
        snapshots.removeAll(snapshot);
        if (snapshot->scene())
            snapshot->scene()->removeItem(snapshot);
        snapshot->deleteLater();
        break;
    case 1: {
        if (snapshot->objectName() != QLatin1String("snapshotitem"))
            return;
        const QImage picture = snapshot->picture();
        const QString caption = tr("Quelle: %1, © %2")
                                    .arg(QCoreApplication::applicationName())
                                    .arg(QDate::currentDate().year());
        const QFont font(QStringLiteral("Verdana"), 8);
        // The rectangle starts with height 0: word wrapping depends on the picture's width, and
        // the returned height is what the wrapped caption needs.
        const QRect textRect = QFontMetrics(font).boundingRect(QRect(0, 0, picture.width(), 0),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
        // A QImage without width or height is null and cannot be painted on, hence the minimum of
        // one pixel per side.
        QImage captionImage(
            qMax(1, textRect.width()), qMax(1, textRect.height()), QImage::Format_ARGB32);
        captionImage.fill(Qt::white);
        {
            QPainter p(&captionImage);
            p.setPen(Qt::black);
            p.setFont(font);
            p.drawText(QRect(0, 0, captionImage.width(), captionImage.height()),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
        }
        const int ch = textRect.height();
        // Leaves a black frame of one pixel around picture and caption. A 300 x 200 picture with a
        // caption 13 high gives 302 x 215: the picture covers rows 1 to 200, the white strip rows
        // 201 to 213, and row 214 stays black.
        QImage result(picture.width() + 2, picture.height() + 2 + ch, QImage::Format_ARGB32);
        result.fill(Qt::black);
        {
            QPainter p(&result);
            p.drawImage(1, 1, picture);
            p.fillRect(QRect(QPoint(1, picture.height() + 1),
                           QPoint(picture.width(), picture.height() + ch)),
                Qt::white);
            p.drawImage(1, picture.height() + 1, captionImage);
        }
        QApplication::clipboard()->setImage(result, QClipboard::Clipboard);
        showMessage(false, topWidget(), tr("Information"),
            tr("Der Kartenausschnitt wurde in die Zwischenablage kopiert."));
        break;
    }
    case 2:
        if (snapshot->objectName() != QLatin1String("snapshotitem"))
            return;
        // Resetting the others to 840 before raising the clicked one to 841 keeps the values from
        // climbing with repeated clicks.
        for (SnapShotItem *other : qAsConst(snapshots))
            other->setZValue(SNAPSHOT_Z);
        snapshot->setZValue(SNAPSHOT_Z + 1);
        break;
    default: break;
    }
}

// Deletes the items at once, unlike the close button's branch, which runs inside the item's own
// signal. The list is emptied last, after the loop has finished with its pointers.
void PaintItemBasis::clearSnapshots()
{
    for (SnapShotItem *snapshot : qAsConst(snapshots)) {
        if (snapshot->scene())
            snapshot->scene()->removeItem(snapshot);
        delete snapshot;
    }
    snapshots.clear();
}

void PaintItemBasis::askRestoreSnapshots(bool ask)
{
    if (snapshots.isEmpty())
        return;
    // The snapshots survive just when the question is asked and answered with Yes. With ask false
    // the condition stops early, no message appears and they are discarded.
    if (ask
        && showMessage(true, topWidget(), tr("Kartenausschnitte"),
               tr("Möchten Sie die Kartenausschnitte der letzten geöffneten Karte anzeigen?"))
            == QMessageBox::Yes)
        return;
    clearSnapshots();
}
