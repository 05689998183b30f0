// The map-section tool of the tools panel: a frame the user drags over the map and accepts
// as a map snapshot, and the saving of pictures of the map area.
#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>

class QGraphicsScene;
class QImage;
class QRectF;
class SnapShotFrameItem;

class SnapShot : public QObject
{
    Q_OBJECT
public:
    // Ids of the frame's buttons and of the tools panel.
    enum Id { RemoveFrame = 17, TakeSnapshot = 18, SavePicture = 19 };

    // The owner is the tools panel; reports go to the parent's slotClickedItem(int).
    SnapShot(QObject *owner, QObject *parent);
    ~SnapShot() override;

    SnapShotFrameItem *showFrame();
    SnapShotFrameItem *frameItem() const { return frame; }
    void retranslate();
    bool saveImage(const QString &path, const QImage *picture);

    bool frameShown = false;
    bool thumbnailMode = false;
    QPixmap thumbnail;
    QString lastDirectory;

signals:
    void signalClickedItem(int id);

public slots:
    void slotClickedItem(int id);

private:
    void destroyFrame();
    void takeSnapshot(const QRectF &rect, QGraphicsScene *scene);
    void savePicture();

    SnapShotFrameItem *frame = nullptr;
    QPixmap labelPixmap;
    QPixmap okPixmap;
    QPixmap closePixmap;
    // The frame draws these at its corners; it keeps a pointer to them.
    QList<QPixmap> corners;
};
