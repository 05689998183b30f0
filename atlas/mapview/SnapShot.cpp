/*
 * Puts a movable frame on the map scene and turns the area under it into a picture placed among
 * the drawings, or saves a picture of the map area as a PNG file. The frame's buttons and the
 * caller both arrive in slotClickedItem, which removes the frame, does the work and then reports
 * the id to the parent. The frame holds pointers to pixmaps kept in this object, so it has to go
 * before they do. saveImage can also be called directly with a finished picture.
 */
#include "mapview/SnapShot.h"

#include "annotation/SnapShotItems.h"
#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/ProduktContext.h"
#include "core/SafeSave.h"
#include "core/ShellHooks.h"
#include "drawing/PaintItemBasis.h"
#include "mainwindow/kit/FileDialog.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/IconStore.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapPictures.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRScene.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QImage>
#include <QSaveFile>
#include <cmath>

namespace {

// In front of the drawings and snapshots.
constexpr double frameZ = 830;

QWidget *snapShotTopWidget()
{
    return ShellHooks::topWidget();
}

} // namespace

// The first argument is not used. The connection to the parent is made by name at run time, so the
// parent needs a slot slotClickedItem(int).
SnapShot::SnapShot(QObject *, QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("snapshot"));
    if (parent)
        connect(this, SIGNAL(signalClickedItem(int)), parent, SLOT(slotClickedItem(int)));
}

SnapShot::~SnapShot()
{
    destroyFrame();
}

SnapShotFrameItem *SnapShot::showFrame()
{
    // A second call returns the frame already on the map, with its position unchanged.
    if (frame)
        return frame;
    AppContext *a = AppContext::instance();
    ZRViewObject *view = a ? a->produkt()->viewControl()->viewOne() : nullptr;
    ViewScene2 *scene = view ? view->scene() : nullptr;
    if (!scene)
        return nullptr;
    const QRectF rect = scene->sceneRect();
    const double w = rect.width();
    const double h = rect.height();
    // The margin on each side is 80 percent of half the scene, which leaves a fifth of each
    // dimension: a scene of 1000 by 600 has margins of 400 and 240 and gets a frame of 200 by 120.
    const float mx = 0.8f * float(0.5 * w);
    const float my = 0.8f * float(0.5 * h);
    frame = new SnapShotFrameItem(QSizeF(w - 2.0 * mx, h - 2.0 * my));
    connect(frame, &SnapShotFrameItem::signalClicked, this, &SnapShot::slotClickedItem);
    frame->setZValue(frameZ);
    frame->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    const QRectF f = frame->frame();
    frame->setPos(0.5 * w - 0.5 * f.width(), 0.5 * h - 0.5 * f.height());
    if (labelPixmap.isNull())
        labelPixmap = createTextPixmap(tr("Screenshot"), QColor(), true);
    if (okPixmap.isNull())
        okPixmap = createTextPixmap(tr("OK"), QColor(), true);
    if (closePixmap.isNull())
        closePixmap = createTextPixmap(tr("X"), QColor(), true);
    corners = a->produkt()->iconStore()->cornerPixmaps();
    // Only addresses are handed over, so the three members must stay in place as long as the frame
    // exists.
    frame->setButtonPixmaps(&okPixmap, &closePixmap, &corners);
    scene->addItem(frame);
    frameShown = true;
    return frame;
}

void SnapShot::destroyFrame()
{
    delete frame;
    frame = nullptr;
}

// Handles the ids of both the frame and the tools panel. An id other than the two handled ones, or
// TakeSnapshot without a frame, just removes the frame.
void SnapShot::slotClickedItem(int id)
{
    frameShown = false;
    if (id == TakeSnapshot && frame) {
        // The area and the scene are read first because destroyFrame deletes the item that knows
        // them. The frame is gone before rendering, so it does not appear in the picture.
        const QRectF rect = frame->mapRectToScene(frame->boundingRect());
        QGraphicsScene *scene = frame->scene();
        destroyFrame();
        takeSnapshot(rect, scene);
    } else if (id == SavePicture) {
        destroyFrame();
        savePicture();
    } else {
        destroyFrame();
    }
    emit signalClickedItem(id);
}

// Renders the whole viewport, cuts the framed part out and hands it to the scene's drawing
// controller. A scene that is no ZRScene, or has no controller, gets no snapshot.
void SnapShot::takeSnapshot(const QRectF &rect, QGraphicsScene *scene)
{
    if (!scene || scene->views().isEmpty())
        return;
    QGraphicsView *view = scene->views().first();
    // The hidden items are collected so that exactly these are shown again after rendering.
    QList<QGraphicsItem *> hidden = hideOverlayItems(scene);
    hidden += hideHelperItems(scene);
    QImage picture;
    renderSceneToImage(view->viewport(), scene, &picture);
    showItems(hidden);
    const double d = view->devicePixelRatioF();
    // Scene units are taken as logical pixels and scaled to device pixels, rounding halves up: at
    // a ratio of 1.5, 101 becomes 151.5 and then 152.
    auto round = [d](double v) { return int(std::floor(v * d + 0.5)); };
    const QImage part
        = picture.copy(round(rect.x()), round(rect.y()), round(rect.width()), round(rect.height()));
    auto *zrScene = qobject_cast<ZRScene *>(scene);
    PaintItemBasis *controller = zrScene ? zrScene->drawingController() : nullptr;
    if (!part.isNull() && controller)
        controller->addSnapshot(rect.topLeft(), part);
}

void SnapShot::savePicture()
{
    const QImage picture = composeAreaPicture(!thumbnailMode);
    if (thumbnailMode) {
        // The shorter side becomes 256 and the longer one may exceed it: 1024 by 512 gives 512 by
        // 256. The mode holds for one picture and is then switched off.
        thumbnail = QPixmap::fromImage(
            picture.scaled(256, 256, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        thumbnailMode = false;
        return;
    }
    AppContext *a = AppContext::instance();
    if (!a)
        return;
    if (lastDirectory.isEmpty())
        lastDirectory = a->produkt()->userFolder(QStringLiteral("Screenshots"));
    // The dialog adds ".png" to a bare name, so its question about replacing a file is
    // about the file written.
    QString file
        = askSaveFileName(a->produkt()->skinManager(), tr("Screenshot speichern unter ..."),
            lastDirectory, tr("Bilder (*.png)"), QStringLiteral("png"));
    // Cancelling the dialog also forgets the folder, so the next save starts in the Screenshots
    // folder again. saveImage then returns at once on the empty path.
    lastDirectory = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
    // A chosen path keeps its folder; only the picture suffix is added when it is missing.
    if (!file.isEmpty() && !file.contains(QLatin1String(".png")))
        file += QStringLiteral(".png");
    saveImage(file, &picture);
}

void SnapShot::retranslate()
{
    if (!frame)
        return;
    frame->setToolTips();
    if (!labelPixmap.isNull()) {
        labelPixmap = createTextPixmap(tr("Screenshot"), QColor(), true);
        frame->setButtonPixmaps(&okPixmap, &closePixmap, &corners);
    }
}

// A path containing ".png" is used as given, without a question about overwriting. Anything else
// is a bare name for the Screenshots folder: "Alps" becomes Alps.png there, and an existing file
// is replaced only after a Yes.
bool SnapShot::saveImage(const QString &givenPath, const QImage *picture)
{
    if (!picture || picture->isNull() || givenPath.isEmpty())
        return false;
    QString path = givenPath;
    AppContext *a = AppContext::instance();
    if (!path.contains(QLatin1String(".png"))) {
        if (!a)
            return false;
        path = QDir::toNativeSeparators(a->produkt()->userFolder(QStringLiteral("Screenshots"))
            + QDir::separator() + path + QStringLiteral(".png"));
        const QFileInfo info(path);
        if (info.exists()
            && Messages::shared()->question(snapShotTopWidget(), tr("Warnung"),
                   tr("Es existiert bereits eine Datei mit dem Namen \"%1\" im Verzeichnis "
                      "\"%2\". Möchten Sie diese überschreiben?")
                       .arg(info.fileName(), info.absolutePath()),
                   QMessageBox::Yes | QMessageBox::No)
                != QMessageBox::Yes)
            return false;
    }
    // Encoded in memory first: Qt's PNG writer leaks its row table when a write into the file
    // fails half-way (a full disk), and the file gets the whole picture or nothing.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The picture format follows from the suffix of the path.
    const bool encoded = buffer.open(QIODevice::WriteOnly)
        && picture->save(&buffer, QFileInfo(path).suffix().toLatin1().constData());
    QSaveFile file(path);
    // Cancelling makes the commit fail, so a failed encoding or a short write leaves an existing
    // file as it was.
    if (file.open(QIODevice::WriteOnly) && (!encoded || file.write(bytes) != bytes.size()))
        file.cancelWriting();
    const bool saved = commitSaveFile(file);
    if (!saved && a)
        Messages::shared()->critical(snapShotTopWidget(), tr("Fehler"),
            tr("Fehler beim Speichern des Screenshots: \"%1\"").arg(path), QMessageBox::Ok);
    return saved;
}
