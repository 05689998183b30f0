/*
 * Shows one picture at a time in a label on the scene, with a button to close it and one to
 * restore its size. showPicture() either opens a closed label at once or fades the current picture
 * out first; both ways end in slotFadeLargePicture(), which fits the new picture to the scene,
 * places the buttons and fades everything in. The label is created on first use by labelItem(), so
 * even a query such as isShown() can create it. Clicks arrive in slotClickedItem() and are told
 * apart by number.
 */
#include "annotation/BildItem2.h"

#include "annotation/ClickItems.h"
#include "annotation/LabelItem.h"

#include <QDomElement>
#include <QGraphicsScene>
#include <QPropertyAnimation>

namespace {

void animateOpacity(QObject *target, double from, double to, int ms, QObject *notify = nullptr,
    BildItem2 *viewer = nullptr)
{
    // Animates Qt's own item opacity, which is separate from the contentOpacity property of the
    // annotation items.
    auto *animation = new QPropertyAnimation(target, "opacity", target);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::OutQuad);
    // The slot is looked up by name at run time, so renaming it would not be noticed by the
    // compiler. With the viewer as context, the connection ends when the viewer is destroyed.
    if (notify && viewer)
        QObject::connect(animation, &QAbstractAnimation::finished, viewer,
            [viewer] { QMetaObject::invokeMethod(viewer, "slotFadeLargePicture"); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

BildItem2::BildItem2(QObject *parent)
    : QObject(parent)
{
}

BildItem2::~BildItem2()
{
    // The label belongs to the scene while it is in one.
    if (viewerLabel && !viewerLabel->scene())
        delete viewerLabel.data();
}

BildLabelItem *BildItem2::labelItem()
{
    if (viewerLabel)
        return viewerLabel;
    viewerLabel = new BildLabelItem(QPixmap(), viewerScene, false);
    viewerLabel->hide();
    connect(viewerLabel, &BildLabelItem::signalItemClicked, this, &BildItem2::slotClickedItem);
    viewerLabel->setOpacity(0);
    viewerLabel->setZValue(860);
    viewerLabel->clampToRect = true;
    viewerLabel->setUseMapPosition(false);
    viewerLabel->controlsBelow = true;
    viewerLabel->showControls = true;
    viewerLabel->showSelection = true;
    viewerLabel->rotationHandles = false;
    viewerLabel->disproportional = false;
    viewerLabel->setFlag(QGraphicsItem::ItemIsMovable, true);
    viewerLabel->setFlag(QGraphicsItem::ItemIsSelectable, true);
    const QRectF area = viewerScene ? viewerScene->sceneRect() : QRectF();
    viewerLabel->setPos(float(area.width()) / 2.0f, float(area.height()) / 2.0f);
    // The id is what slotClickedItem() receives, the key selects the pixmap. Buttons start hidden
    // and transparent, slightly above the label.
    auto makeButton = [this](int id, int key) {
        auto *button = new ClickItem2(id, viewerLabel);
        button->pixmap = buttonPixmaps.value(key);
        button->setZValue(viewerLabel->zValue() + 0.1);
        button->hide();
        button->setOpacity(0);
        connect(button, &ClickItem2::signalClicked, this, &BildItem2::slotClickedItem);
        return button;
    };
    closeButton = makeButton(17, 0);
    sizeButton = makeButton(19, 1);
    // The order in this list is the order in the row that layoutControls() builds, from left to
    // right.
    viewerLabel->controls = {closeButton.data(), sizeButton.data()};
    viewerLabel->writeImage = false;
    return viewerLabel;
}

bool BildItem2::isShown()
{
    return !labelItem()->pictureClosed;
}

void BildItem2::clear()
{
    if (viewerLabel) {
        // Taking the label out of the scene first hands its ownership back, so it can be deleted
        // here.
        if (viewerLabel->scene())
            viewerLabel->scene()->removeItem(viewerLabel);
        delete viewerLabel.data();
        viewerLabel = nullptr;
        closeButton = nullptr;
        sizeButton = nullptr;
    }
    pictureName = QStringLiteral("...");
    viewerPicture = QPixmap();
    pictureId.clear();
}

void BildItem2::setLabelZValue(float z)
{
    labelItem()->setZValue(z);
}

void BildItem2::showPicture(const QPixmap &picture, const QString &name, bool fit)
{
    if (!viewerScene || picture.isNull())
        return;
    BildLabelItem *label = labelItem();
    viewerPicture = picture;
    fitToPrevious = fit;
    // Nothing is visible yet, so there is no fade-out to wait for and the picture is loaded
    // directly.
    if (label->pictureClosed) {
        label->pictureClosed = false;
        label->show();
        closeButton->show();
        sizeButton->show();
        if (name == pictureName)
            return;
        // An empty name keeps the previous one, but the picture is still exchanged.
        if (!name.isEmpty())
            pictureName = name;
        slotFadeLargePicture();
        return;
    }
    if (name == pictureName)
        return;
    if (!name.isEmpty())
        pictureName = name;
    // Only this animation reports its end, so the picture is exchanged once, after 200 ms, when
    // the old one can no longer be seen.
    animateOpacity(label, 1, 0, 200, label, this);
    animateOpacity(closeButton.data(), 1, 0, 200);
    animateOpacity(sizeButton.data(), 1, 0, 200);
}

void BildItem2::slotFadeLargePicture()
{
    if (!viewerLabel || !viewerScene)
        return;
    BildLabelItem *label = viewerLabel.data();
    // Read before setPixmap(), so that they describe the previous picture.
    const double w0 = label->contentsRect().width();
    const double h0 = label->contentsRect().height();
    label->setPixmap(viewerPicture);
    bool scaled = false;
    if ((w0 != 0 || h0 != 0) && fitToPrevious) {
        // The longer side of the previous picture decides: after one of 400 by 300, a new picture
        // of 1000 by 500 becomes 400 by 200.
        viewerPicture = h0 < w0 ? viewerPicture.scaledToWidth(int(w0), Qt::SmoothTransformation)
                                : viewerPicture.scaledToHeight(int(h0), Qt::SmoothTransformation);
        scaled = true;
    }
    const double s = annotationScale();
    // Leaves 80 scaled pixels free in each direction. In a scene too small for that the limit is 0
    // or less and is not applied.
    const int maxW = int(qRound(viewerScene->sceneRect().width()) - 80 * s);
    const int maxH = int(qRound(viewerScene->sceneRect().height()) - 80 * s);
    auto resizeLabel = [&] {
        const double pw = viewerPicture.width();
        const double ph = viewerPicture.height();
        label->resizeContents(QRectF(-pw / 2, -ph / 2, pw, ph), false);
    };
    // Width first, then height if it is still too large: with limits of 920 by 520, a picture of
    // 2000 by 1600 becomes 920 by 736 and then 650 by 520.
    if (maxW > 0 && viewerPicture.width() > maxW) {
        viewerPicture = viewerPicture.scaledToWidth(maxW, Qt::SmoothTransformation);
        if (maxH > 0 && viewerPicture.height() > maxH)
            viewerPicture = viewerPicture.scaledToHeight(maxH, Qt::SmoothTransformation);
        resizeLabel();
    } else if (maxH > 0 && viewerPicture.height() > maxH) {
        viewerPicture = viewerPicture.scaledToHeight(maxH, Qt::SmoothTransformation);
        resizeLabel();
    } else if (scaled) {
        resizeLabel();
    }
    const double w = label->contentsRect().width();
    const double h = label->contentsRect().height();
    // The same places layoutControls() would compute. Setting them here matters because that
    // method skips controls still at 0,0; from now on it moves the buttons along when the label is
    // resized.
    closeButton->setPos(-w / 2 + 5 * s, h / 2 + 10 * s);
    if (sizeButton)
        sizeButton->setPos(
            -w / 2 + 5 * s + closeButton->boundingRect().width() + 5 * s, h / 2 + 10 * s);
    if (showCaption)
        label->setCaption(pictureName);
    // Limits follow the picture shown: at scale 1, one of 400 by 300 gets a minimum of 200 by 150
    // and a maximum of 480 by 360.
    label->setMinimumSize(float(w / 2), float(h / 2));
    label->setMaximumSize(float(1.2 * s * w), float(1.2 * s * h));
    animateOpacity(label, 0, 1, 500);
    animateOpacity(closeButton.data(), 0, 1, 500);
    animateOpacity(sizeButton.data(), 0, 1, 500);
}

void BildItem2::slotClickedItem(int id)
{
    switch (id) {
    case 17:
        // Resets the name, so that opening the same picture again is not mistaken for one already
        // on display.
        pictureName = QStringLiteral("...");
        if (viewerLabel) {
            viewerLabel->pictureClosed = true;
            viewerLabel->hide();
        }
        break;
    case 19:
        if (viewerLabel) {
            // The size of the fitted picture, not of the one originally passed to showPicture().
            const double w = viewerPicture.width();
            const double h = viewerPicture.height();
            viewerLabel->resizeContents(QRectF(-w / 2, -h / 2, w, h), false);
            viewerLabel->setRotation(0);
        }
        break;
    case 0: emit signalBildItemClicked(pictureId); break;
    default: break;
    }
}

bool BildItem2::fromXml(const QDomElement &element, const ItemXmlSizes *sizes)
{
    // Creates the label if there is none yet. Its return value is not passed on; the result is
    // true in each case.
    labelItem()->fromXml(element, sizes);
    return true;
}

void BildItem2::toXml(QDomElement element, const ItemXmlSizes *sizes)
{
    element.setAttribute(QStringLiteral("id"), pictureId);
    element.setAttribute(QStringLiteral("name"), pictureName);
    labelItem()->toXml(element, sizes);
}
