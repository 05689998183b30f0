// Shows one legend picture large on a map scene, with a close and a natural-size button.
#pragma once

#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include "annotation/ClickItems.h"
#include "annotation/LabelItem.h"
class QDomElement;
class QGraphicsScene;
struct ItemXmlSizes;

class BildItem2 : public QObject
{
    Q_OBJECT
public:
    explicit BildItem2(QObject *parent);
    ~BildItem2() override;

    BildLabelItem *labelItem();
    void showPicture(const QPixmap &picture, const QString &name, bool fit);
    bool isShown();
    void clear();
    void setLabelZValue(float z);
    bool fromXml(const QDomElement &element, const ItemXmlSizes *sizes);
    // QDomElement is a handle to shared data, so taking it by value still lets changes made here
    // reach the caller's document.
    void toXml(QDomElement element, const ItemXmlSizes *sizes);
    QPixmap picture() const { return viewerPicture; }
    QString name() const { return pictureName; }

    QGraphicsScene *viewerScene = nullptr;
    QMap<int, QPixmap> buttonPixmaps;
    QString pictureId;
    bool fitToPrevious = false;
    bool showCaption = false;

signals:
    void signalBildItemClicked(QString fileid);

public slots:
    // Has the signature of ClickItem2::signalClicked, whose argument is the id given to the
    // button.
    void slotClickedItem(int id);

private slots:
    void slotFadeLargePicture();

private:
    QPointer<BildLabelItem> viewerLabel; // the scene deletes it with itself
    QPixmap viewerPicture;
    // QPointer turns null when the button is destroyed, for instance together with a parent item,
    // so each use has to test it first.
    QPointer<ClickItem2> closeButton;
    QPointer<ClickItem2> sizeButton;
    // Until another name is assigned, name() returns these three dots and not an empty string.
    QString pictureName = QStringLiteral("...");
};
