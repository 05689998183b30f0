// The drawing controller that every map view creates: the base controller with the legend
// pictures shown large on the map.
#pragma once

#include "drawing/PaintItemBasis.h"

class BildItem2;

class PaintItemManager : public PaintItemBasis
{
    Q_OBJECT
public:
    PaintItemManager();
    ~PaintItemManager() override;

    BildItem2 *pictureFor(const QString &id);
    void showPicture(const QString &id, const QPixmap &pixmap, const QString &name);
    void clearPictures();
    QList<BildItem2 *> pictureList() const { return pictures; }
    void saveSection(QDomElement element, const ItemXmlSizes &sizes) override;
    bool loadSection(const QDomElement &element, const ItemXmlSizes &sizes) override;

public slots:
    void slotBildItemClicked(QString fileid);

private:
    QList<BildItem2 *> pictures;
};
