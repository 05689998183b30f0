/*
 * Draws the quiz's distance line, its fading texts and its animated flag. Line and flag leave the
 * painter set-up to AbstractContent::paint and supply the drawing in drawContent. The flag's timer
 * asks for repaints, while a separate clock decides inside the paint whether the next frame is
 * due.
 */
#include "lessons/RivArurItems.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
// A frame stays at least this long, whatever the repaint rate.
constexpr qint64 frameMilliseconds = 33;
} // namespace

// --- LineItem

LineItem::LineItem(QGraphicsScene *scene)
    : AbstractContent(scene, false, false, nullptr)
{
}

void LineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    AbstractContent::paint(painter, option, widget);
}

QString LineItem::contentName() const
{
    return QStringLiteral("LineItem");
}

void LineItem::drawContent(QPainter *painter, const QRect &, bool)
{
    painter->setPen(linePen);
    painter->drawLine(m_line);
}

int LineItem::type() const
{
    return ItemKindLineItem;
}

// --- NewTextItem2

NewTextItem2::NewTextItem2(const QString &text, QGraphicsItem *parent, QGraphicsScene *scene)
    : QObject(nullptr)
    , QGraphicsSimpleTextItem(text, parent)
{
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsFocusable, false);
    setFlag(ItemClipsChildrenToShape, true);
    QFont f = font();
    f.setPointSize(11);
    setFont(f);
    if (scene)
        scene->addItem(this);
}

// Takes over the point size and nothing else of the given font, so family and weight stay.
void NewTextItem2::setPointSizeOf(const QFont &font)
{
    QFont f = this->font();
    f.setPointSize(font.pointSize());
    setFont(f);
}

int NewTextItem2::type() const
{
    return ItemKindNewTextItem2;
}

void NewTextItem2::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    emit mousePressed();
}

// --- FahneItem

FahneItem::FahneItem(QGraphicsScene *scene)
    : AbstractContent(scene, false, true, nullptr)
    , frameTimer(std::make_unique<QTimer>())
{
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsFocusable, true);
    setFlag(ItemClipsChildrenToShape, true);
    connect(frameTimer.get(), &QTimer::timeout, this, &FahneItem::updateFrame);
    frameTimer->setInterval(frameInterval);
    frameClock.start();
}

FahneItem::~FahneItem()
{
    // The timer goes first, so no timeout can ask for a repaint once the frames are cleared.
    frameTimer.reset();
    frames.clear();
}

void FahneItem::setFrames(const QList<QPixmap> &list)
{
    if (list.isEmpty())
        return;
    frames = list;
    frameCount = frames.size();
    // A shorter list must not leave the index past its end: frame 20 of 30 becomes frame 9 when 10
    // frames are set.
    currentFrame = qBound(0, currentFrame, frameCount - 1);
    // The first frame sets the size for the whole list; a frame of another size is stretched to it
    // in drawContent.
    const double w = frames.first().width();
    const double h = frames.first().height();
    resizeContents(QRectF(-w / 2, -h / 2, w, h), false);
}

// Begins at the first frame again, also when the timer is already running.
void FahneItem::start()
{
    currentFrame = 0;
    frameTimer->start();
}

void FahneItem::stop()
{
    frameTimer->stop();
}

bool FahneItem::isRunning() const
{
    return frameTimer->isActive();
}

void FahneItem::updateFrame()
{
    update();
}

void FahneItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    AbstractContent::paint(painter, option, widget);
}

QString FahneItem::contentName() const
{
    return QStringLiteral("FahneItem");
}

void FahneItem::drawContent(QPainter *painter, const QRect &r, bool)
{
    if (frames.isEmpty())
        return;
    // The index is valid here because setFrames bounds it and the advance below wraps it.
    const QPixmap &frame = frames.at(currentFrame);
    // Smoothing only at the enlarged scale; plain drawing is faster at every other scale.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, scale() == 1.2);
    painter->drawPixmap(QRect(qRound(double(r.x())), qRound(double(r.y())),
                            qRound(double(r.width())), qRound(double(r.height()))),
        frame);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The current frame is drawn before the index moves. A repaint 20 ms after the last advance,
    // caused by a moved map for example, shows the same frame again; one after 40 ms moves on by
    // one. With 30 frames, index 29 is followed by 0.
    if (frameClock.elapsed() > frameMilliseconds) {
        if (++currentFrame >= frameCount)
            currentFrame = 0;
        frameClock.restart();
    }
}

int FahneItem::type() const
{
    return ItemKindFahne;
}
