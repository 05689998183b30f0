// The position of a placeable scene item that survives zooming, moving and saving: either the
// item's own scene position or a position in map coordinates that the map scene converts
// whenever the map moves. In a scene document it is the element
//   <pos rel="1"><x>0.25</x><y>0.75</y></pos>
// with x and y relative to the scene size, or to the map image size for a map position.
#pragma once

#include <QPointF>

class QDomElement;
class QGraphicsItem;

// Reference sizes handed to every item's XML reader and writer.
struct ItemXmlSizes
{
    double sceneWidth = 1.0;
    double sceneHeight = 1.0;
    int mapWidth = 1;
    int mapHeight = 1;
};

// Second base of every placeable item; items are deleted through their graphics-item base.
class ItemData
{
public:
    explicit ItemData(QGraphicsItem *item);

    virtual bool fromXml(const QDomElement &element, const ItemXmlSizes *sizes);
    virtual void toXml(QDomElement element, const ItemXmlSizes *sizes) const;

    QGraphicsItem *item() const { return m_item; }
    const QPointF &mapPosition() const { return m_mapPosition; }
    void setMapPosition(const QPointF &position) { m_mapPosition = position; }
    bool useMapPosition() const { return m_useMapPosition; }
    void setUseMapPosition(const bool &on) { m_useMapPosition = on; }

    // The first "pos" child of element scaled to the map size (useMapSize) or the scene size
    // truncated to whole units; without rel="1" the numbers are absolute. Missing parts read 0.
    static QPointF readPosElement(
        const QDomElement &element, const ItemXmlSizes *sizes, bool useMapSize);
    // Appends "pos" with already relative x and y.
    static void writePosElement(QDomElement element, double x, double y);

protected:
    ~ItemData() = default;

private:
    QGraphicsItem *m_item;
    QPointF m_mapPosition;
    bool m_useMapPosition = false;
};
