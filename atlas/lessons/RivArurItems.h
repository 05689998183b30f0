// The scene items of the RivArur quiz: the red distance line between the pupil's target and the
// true place, the animated flag planted on the true place, and the plain texts of the lesson
// window (question, comment, deviation, progress, points) whose opacity the quiz animates.
#pragma once

#include "annotation/AbstractContent.h"

#include <QElapsedTimer>
#include <QGraphicsSimpleTextItem>
#include <QLineF>
#include <QList>
#include <QPen>
#include <QPixmap>

#include <memory>

class QTimer;

// QGraphicsItem::type numbers; the flag shares the number of the picture labels.
enum RivArurItemKind {
    ItemKindNewTextItem2 = QGraphicsItem::UserType + 18,
    ItemKindFahne = QGraphicsItem::UserType + 19,
    ItemKindLineItem = QGraphicsItem::UserType + 20,
};

// A straight line in item coordinates. The contents rectangle stays empty, so the base's paint
// (which moves the painter to that rectangle's corner) draws the line where setLine put it.
class LineItem : public AbstractContent
{
    Q_OBJECT
public:
    explicit LineItem(QGraphicsScene *scene);

    void setLine(const QLineF &line)
    {
        m_line = line;
        update();
    }
    QLineF line() const { return m_line; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    QString contentName() const override;
    void drawContent(QPainter *painter, const QRect &target, bool flag) override;
    int type() const override;

    QPen linePen;

private:
    QLineF m_line;
};

// A plain text whose opacity is a Qt property (for the quiz's fades); reports left presses.
class NewTextItem2 : public QObject, public QGraphicsSimpleTextItem
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
public:
    NewTextItem2(
        const QString &text, QGraphicsItem *parent = nullptr, QGraphicsScene *scene = nullptr);

    void setPointSizeOf(const QFont &font);
    double opacity() const { return QGraphicsSimpleTextItem::opacity(); }
    void setOpacity(double opacity) { QGraphicsSimpleTextItem::setOpacity(opacity); }
    int type() const override;

signals:
    void mousePressed();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};

// The flag: cycles through its frames while started. The timer only asks for repaints; the
// frame advances inside the paint, at most one frame per paint and only after 33 ms.
class FahneItem : public AbstractContent
{
    Q_OBJECT
public:
    explicit FahneItem(QGraphicsScene *scene);
    ~FahneItem() override;

    // An empty list keeps the previous frames. The contents are centred on the origin.
    void setFrames(const QList<QPixmap> &frames);
    void start();
    void stop();
    bool isRunning() const;
    int currentFrameIndex() const { return currentFrame; }
    int frameTotal() const { return frameCount; }
    QPixmap frame(int index) const { return frames.value(index); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    QString contentName() const override;
    void drawContent(QPainter *painter, const QRect &target, bool flag) override;
    int type() const override;

public slots:
    void updateFrame();

private:
    std::unique_ptr<QTimer> frameTimer;
    QList<QPixmap> frames;
    int currentFrame = 0;
    int frameCount = 0;
    int frameInterval = 33;
    QElapsedTimer frameClock;
};
