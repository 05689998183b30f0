/*
 * Turns what the map area shows into a single QImage. composeAreaPicture drives it: viewPicture
 * hides the overlay items, renders the scene on white through an OpenGL framebuffer, restores the
 * scene and paints the note windows on top; for a split area the two pictures are then joined with
 * a grey bar between them. Legends widen the result before logo and caption are drawn, because
 * those two are placed by the widths the legends added. The hide functions return what they
 * changed, and that list has to go back to showItems.
 */
#include "mapview/MapPictures.h"

#include "annotation/NotizItem.h"
#include "catalogue/LegendeManager2.h"
#include "catalogue/Map.h"
#include "catalogue/ZRMapManager.h"
#include "core/AppContext.h"
#include "core/ProduktContext.h"
#include "drawing/PaintItemBasis.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapViewTypes.h"
#include "mapview/Massstab2.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRScene.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"

#include <QDate>
#include <QGraphicsView>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QOpenGLWidget>
#include <QPainter>

#include <algorithm>

namespace {

// A new picture of the given size on white with the old content at the offset.
QImage enlarged(const QImage &picture, const QSize &size, const QPoint &offset)
{
    QImage result(size, QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(offset, picture);
    return result;
}

// The live scene is altered for the rendering, so background and overlays are put back right after
// it, whether it worked or not. A view without a ViewScene2 gives a null image.
QImage viewPicture(QGraphicsView *view)
{
    QImage picture;
    auto *scene = view ? qobject_cast<ViewScene2 *>(view->scene()) : nullptr;
    if (!scene)
        return picture;
    const QList<QGraphicsItem *> hidden = hideOverlayItems(scene);
    scene->setBackgroundColour(QColor(255, 255, 255, 255));
    renderSceneToImage(view->viewport(), scene, &picture);
    scene->setBackgroundColour(skinColor(170));
    showItems(hidden);
    // Collected after showItems, so that an item hidden just for the rendering counts as visible
    // again.
    const QList<QWidget *> notes = visibleItemsInStackingOrder(scene);
    if (!notes.isEmpty() && !picture.isNull()) {
        // The picture is in device pixels, window positions are in logical ones. At a ratio of 2 a
        // note at (10, 20) lands at pixel (20, 40). A picture that is not null also proves that
        // the scene has a first view.
        const double d = scene->views().first()->devicePixelRatioF();
        QPainter painter(&picture);
        painter.scale(d, d);
        for (QWidget *window : notes) {
            // The list goes by the note item's visibility, so it can hold windows that are not on
            // screen.
            if (window->isVisible())
                painter.drawPixmap(window->pos(), window->grab());
        }
    }
    return picture;
}

// Null when there is no view or no legend manager; the callers take that as "no legend" and add no
// width.
QImage legendImage(ZRViewObject *view)
{
    QImage image;
    if (view && view->legendeManager())
        view->legendeManager()->renderImage(&image);
    return image;
}

} // namespace

// Returns just the items it changed, so an item that was hidden before stays hidden after
// showItems. Hiding a parent makes its children report invisible too; they are skipped here and
// come back with the parent.
QList<QGraphicsItem *> hideOverlayItems(QGraphicsScene *scene)
{
    QList<QGraphicsItem *> hidden;
    if (!scene)
        return hidden;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        if (!item->isVisible())
            continue;
        if (!PaintItemBasis::isOverlayItem(item))
            continue;
        // The scale bar stays in the picture; only its button goes.
        if (item->type() == ItemKindMassstab)
            static_cast<MassstabItem *>(item)->setButtonVisible(false);
        else
            item->hide();
        hidden.append(item);
    }
    return hidden;
}

// Unlike hideOverlayItems this takes away the whole scale bar, not just its button. The list is
// undone by the same showItems.
QList<QGraphicsItem *> hideHelperItems(QGraphicsScene *scene)
{
    QList<QGraphicsItem *> hidden;
    if (!scene)
        return hidden;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        const int type = item->type();
        if (item->isVisible()
            && (type == ItemKindMassstab || type == ItemKindSimpleText || type == ItemKindSnapShot
                || type == ItemKindMesswerkzeug)) {
            item->hide();
            hidden.append(item);
        }
    }
    return hidden;
}

// Undoes both hide functions. A scale bar may have lost its button or be hidden as a whole, so it
// gets the button back and is shown as well; show() on a visible item changes nothing.
void showItems(const QList<QGraphicsItem *> &items)
{
    for (QGraphicsItem *item : items) {
        if (item->type() == ItemKindMassstab)
            static_cast<MassstabItem *>(item)->setButtonVisible(true);
        item->show();
    }
}

QList<QWidget *> visibleItemsInStackingOrder(QGraphicsScene *scene)
{
    // Bottom to top: raising a window moves it to the end of its parent's children. The
    // note item's visibility counts, not the window's: a window on a page not shown is
    // still the note's window, and lessons show the hidden ones again through this list.
    QList<QPair<int, QWidget *>> keyed;
    if (!scene)
        return {};
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        if (item->type() != ItemKindNotiz || !item->isVisible())
            continue;
        QWidget *window = static_cast<NotizItem5 *>(item)->noteWidget();
        if (!window)
            continue;
        const QObject *parent = window->parent();
        // The key is the position among the parent's children: windows at positions 5 and 2 come
        // out as 2, 5, the upper one last. A window without a parent gets 0.
        keyed.append({parent ? int(parent->children().indexOf(window)) : 0, window});
    }
    // Stable: windows of different parents with the same index both stay.
    std::stable_sort(keyed.begin(), keyed.end(),
        [](const QPair<int, QWidget *> &a, const QPair<int, QWidget *> &b) {
            return a.first < b.first;
        });
    QList<QWidget *> windows;
    for (const auto &entry : qAsConst(keyed))
        windows.append(entry.second);
    return windows;
}

// Draws into an offscreen framebuffer in the context of the first view's viewport, which therefore
// must be a QOpenGLWidget that already has a context. On failure it returns false and leaves the
// output image untouched.
bool renderSceneToImage(QWidget *view, QGraphicsScene *scene, QImage *out)
{
    if (!view || !scene || !out || scene->views().isEmpty())
        return false;
    QGraphicsView *first = scene->views().first();
    const double d = first->devicePixelRatioF();
    const QRectF rect = scene->sceneRect();
    // Fractions are cut off: a scene 800.5 wide at a ratio of 1.5 gives 1200 pixels. An empty
    // scene rectangle ends here, before the context is touched.
    const QSize size(int(d * rect.width()), int(d * rect.height()));
    if (size.isEmpty())
        return false;
    // The map's textures live in the view's context; the framebuffer must share them.
    auto *gl = qobject_cast<QOpenGLWidget *>(first->viewport());
    if (!gl || !gl->context())
        return false;
    gl->makeCurrent();
    // QPainter's OpenGL engine needs the stencil buffer for clipping and for filling complex
    // paths.
    QOpenGLFramebufferObject framebuffer(size, QOpenGLFramebufferObject::CombinedDepthStencil);
    framebuffer.bind();
    {
        QOpenGLPaintDevice device(size);
        QPainter painter(&device);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // Null rectangles stand for the whole scene rectangle and the whole device.
        scene->render(&painter, QRectF(), QRectF(), Qt::KeepAspectRatio);
        // Ending the painter flushes its drawing into the framebuffer. Reading the image back must
        // follow this and come before the context is given up.
        painter.end();
    }
    *out = framebuffer.toImage().convertToFormat(QImage::Format_RGB32);
    framebuffer.release();
    gl->doneCurrent();
    return true;
}

// Widens the picture and keeps its height. A taller addition is scaled down: a 300 x 1200 legend
// beside a 1000 x 600 picture becomes 150 x 600, and the result is 1150 x 600. A lower one sits at
// the top with white below it. If either image is null, nothing changes.
void appendImage(QImage *picture, const QImage *addition, bool atRight)
{
    if (!picture || !addition || picture->isNull() || addition->isNull())
        return;
    QImage add = *addition;
    if (add.height() > picture->height())
        add = add.scaledToHeight(picture->height(), Qt::SmoothTransformation);
    const int oldWidth = picture->width();
    const QSize size(oldWidth + add.width(), picture->height());
    // With the addition at the left, the old content moves right by the width of the addition.
    QImage result = enlarged(*picture, size, atRight ? QPoint(0, 0) : QPoint(add.width(), 0));
    QPainter painter(&result);
    painter.drawImage(atRight ? QPoint(oldWidth, 0) : QPoint(0, 0), add);
    painter.end();
    *picture = result;
}

// Places the logo in the bottom right corner, moved inwards by the margin: in a picture 1000 wide,
// a logo 120 wide with margin 20 starts at x = 860.
bool drawLogo(QImage *picture, QPoint margin)
{
    if (!picture || picture->isNull())
        return false;
    ProduktContext *p = AppContext::currentProdukt();
    // Without a product the pixmap is null and has no size; drawing it does nothing, and the
    // result is still true.
    const QPixmap logo = p ? p->iconStore()->pixmap(0) : QPixmap();
    QPainter painter(picture);
    painter.drawPixmap(picture->width() - logo.width() - margin.x(),
        picture->height() - logo.height() - margin.y(), logo);
    return true;
}

QStringList captionLines(const QString &title)
{
    // The caption names the year and the program, then the map.
    return {QStringLiteral("%1 %2").arg(
                QCoreApplication::applicationName(), QString::number(QDate::currentDate().year())),
        QStringLiteral("\"%1\"").arg(title)};
}

// Here x is the left edge of the text box, which lets the caller start it beside a legend on the
// left.
bool drawCaption(QImage *picture, const QString &title, int x)
{
    if (!picture || picture->isNull())
        return false;
    const QStringList lines = captionLines(title);
    QPainter painter(picture);
    const QFont font(QStringLiteral("Verdana"), 8);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QRect r1 = metrics.boundingRect(lines.at(0));
    const QRect r2 = metrics.boundingRect(lines.at(1));
    painter.setPen(Qt::white);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.drawRect(QRect(x, 0, qMax(r1.width(), r2.width()) + 4, r1.height() + r2.height() + 4));
    painter.setPen(Qt::black);
    painter.drawText(QRect(x + 2, 1, r1.width() + 2, r1.height()), Qt::AlignLeft, lines.at(0));
    painter.drawText(
        QRect(x + 2, r1.height() + 2, r2.width() + 2, r2.height()), Qt::AlignLeft, lines.at(1));
    return true;
}

// Without a product or its skin manager the result is a null image. The normal page gives one map,
// any other page the two split views.
QImage composeAreaPicture(bool withLegends)
{
    ProduktContext *p = AppContext::currentProdukt();
    if (!p || !p->hasSkinManager())
        return QImage();
    MainWindowHost *window = p->skinManager();
    ZRViewControl *control = p->viewControl();
    ZRViewObject *first = control->viewOne();
    auto titleOf
        = [](ZRViewObject *view) { return view && view->map() ? view->map()->title() : QString(); };
    if (window->isNormalViewPage()) {
        QImage picture = viewPicture(window->mapView());
        int legendWidth = 0;
        if (withLegends) {
            const QImage legend = legendImage(first);
            if (!legend.isNull()) {
                // A legend taller than the map went in scaled down: its width in the picture
                // is what it added.
                const int before = picture.width();
                appendImage(&picture, &legend, false);
                legendWidth = picture.width() - before;
            }
        }
        drawLogo(&picture, QPoint(20, 0));
        drawCaption(&picture, titleOf(first), legendWidth);
        return picture;
    }

    ZRViewObject *second = control->viewTwo();
    QGraphicsView *views[2] = {window->splitGraphicsView1(), window->splitGraphicsView2()};
    QStringList ids;
    for (QGraphicsView *v : views) {
        auto *scene = v ? qobject_cast<ZRScene *>(v->scene()) : nullptr;
        QString id = scene ? scene->mapName() : QString();
        ZRViewObject *owner = scene ? scene->viewObject() : nullptr;
        // A blendable map goes by its legend id instead of its map name, because the ids collected
        // here are compared with legend ids when the legends are placed.
        if (owner && owner->map() && owner->map()->isBlendable())
            id = owner->legendeManager()->legendId();
        ids.append(id);
    }
    auto *secondScene = views[1] ? qobject_cast<ZRScene *>(views[1]->scene()) : nullptr;
    const bool sameMap = first && first->scene() && secondScene
        && first->scene()->mapName() == secondScene->mapName();
    QImage picture1 = viewPicture(views[0]);
    const QImage picture2 = viewPicture(views[1]);
    // There is nothing to join to without the first picture. A null second one merely adds no size
    // of its own.
    if (picture1.isNull())
        return picture1;
    const int mode = control->splitMode();
    // The bar between the maps takes 6 pixels: two pictures of 800 x 600 side by side give 1606 x
    // 600, stacked 800 x 1206. The other dimension comes from the first picture.
    const QSize joined = mode == ZRViewControl::Stacked
        ? QSize(picture1.width(), picture1.height() + 6 + picture2.height())
        : QSize(picture1.width() + 6 + picture2.width(), picture1.height());
    // Kept before picture1 is replaced by the enlarged one, since bar and second picture are
    // placed by the old size.
    const int w1 = picture1.width();
    const int h1 = picture1.height();
    picture1 = enlarged(picture1, joined, QPoint(0, 0));
    {
        // The block ends this painter before appendImage replaces picture1.
        QPainter painter(&picture1);
        if (mode == ZRViewControl::SideBySide) {
            painter.fillRect(QRect(w1, 0, 6, h1), Qt::gray);
            painter.drawImage(QPoint(w1 + 6, 0), picture2);
        } else if (mode == ZRViewControl::Stacked) {
            painter.fillRect(QRect(0, h1, w1, 6), Qt::gray);
            painter.drawImage(QPoint(0, h1 + 6), picture2);
        }
    }
    int leftWidth = 0;
    int rightWidth = 0;
    if (withLegends) {
        // Adds one view's legend on the side of its map and notes the width gained there, measured
        // on the picture because a tall legend is scaled down.
        auto append = [&](ZRViewObject *view) {
            const QImage legend = legendImage(view);
            if (legend.isNull())
                return;
            // The left side is for the legend whose id matches the first pane; any other goes
            // right. The view is not null here, or its legend would have been.
            const bool left = view->legendeManager()->legendId() == ids.value(0);
            const int before = picture1.width();
            appendImage(&picture1, &legend, !left);
            (left ? leftWidth : rightWidth) = picture1.width() - before;
        };
        append(first);
        ZRMapManager *maps = ZRMapManager::current();
        // With the same map in both panes the first id stands for both. The second legend is added
        // only if the map manager has an entry for that id.
        const QString secondId = sameMap ? ids.value(0) : ids.value(1);
        if (second && maps && maps->mapEntry(secondId))
            append(second);
    }
    // A legend at the right pushes the logo inwards, so that it stays on the map: one 150 wide
    // gives a margin of 170.
    drawLogo(&picture1, QPoint(20 + rightWidth, 0));
    // captionLines puts the outer quotes around the title, so only the inner ones are written
    // here: A and B become "A" und "B".
    const QString title = sameMap ? titleOf(second) + QStringLiteral("\" und \"") + titleOf(first)
                                  : titleOf(first) + QStringLiteral("\" und \"") + titleOf(second);
    drawCaption(&picture1, title, leftWidth);
    return picture1;
}
