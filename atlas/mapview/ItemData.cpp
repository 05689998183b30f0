/*
 * Moves an item's position between its XML form and either the graphics item or the stored map
 * position. The map-position flag decides which of the two is read or written and which reference
 * size scales it, so it must be set before fromXml or toXml runs. Both directions share the static
 * helpers, which hold the element's format.
 */
#include "mapview/ItemData.h"

#include <QDomDocument>
#include <QDomElement>
#include <QGraphicsItem>

namespace {

// Six significant digits are kept: a third is stored as 0.333333, which on a map 6000 wide reads
// back as 1999.998.
QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

ItemData::ItemData(QGraphicsItem *item)
    : m_item(item)
{
}

bool ItemData::fromXml(const QDomElement &element, const ItemXmlSizes *sizes)
{
    const QPointF p = readPosElement(element, sizes, m_useMapPosition);
    if (m_useMapPosition)
        m_mapPosition = p;
    else if (m_item)
        m_item->setPos(p);
    return true;
}

void ItemData::toXml(QDomElement element, const ItemXmlSizes *sizes) const
{
    // Without sizes every divisor is 1, so the position is written unscaled.
    const ItemXmlSizes none;
    const ItemXmlSizes &z = sizes ? *sizes : none;
    double x;
    double y;
    if (m_useMapPosition) {
        x = m_mapPosition.x() / z.mapWidth;
        y = m_mapPosition.y() / z.mapHeight;
    } else {
        const QPointF p = m_item ? m_item->pos() : QPointF();
        x = p.x() / z.sceneWidth;
        y = p.y() / z.sceneHeight;
    }
    writePosElement(element, x, y);
}

QPointF ItemData::readPosElement(
    const QDomElement &element, const ItemXmlSizes *sizes, bool useMapSize)
{
    const ItemXmlSizes none;
    const ItemXmlSizes &z = sizes ? *sizes : none;
    const QDomElement pos = element.firstChildElement(QStringLiteral("pos"));
    const QString rel = pos.attribute(QStringLiteral("rel"));
    double fx = 1;
    double fy = 1;
    bool isNumber = false;
    // Only the number 1 switches scaling on. With it, x = 0.25 on a map 4000 wide gives 1000;
    // without it, x stays 0.25.
    if (!rel.isEmpty() && rel.toInt(&isNumber, 10) == 1 && isNumber) {
        if (useMapSize) {
            fx = z.mapWidth;
            fy = z.mapHeight;
        } else {
            fx = int(z.sceneWidth);
            fy = int(z.sceneHeight);
        }
    }
    // Text that is not a number reads 0.
    const float x = pos.firstChildElement(QStringLiteral("x")).text().toFloat();
    const float y = pos.firstChildElement(QStringLiteral("y")).text().toFloat();
    return QPointF(fx * x, fy * y);
}

void ItemData::writePosElement(QDomElement element, double x, double y)
{
    // A QDomElement is a handle to a shared node, so the copy passed in still changes the caller's
    // document. An older "pos" is not removed, and readPosElement takes the first one, so the
    // element should arrive without any.
    QDomDocument document = element.ownerDocument();
    QDomElement pos = document.createElement(QStringLiteral("pos"));
    pos.setAttribute(QStringLiteral("rel"), QStringLiteral("1"));
    element.appendChild(pos);
    QDomElement ex = document.createElement(QStringLiteral("x"));
    QDomElement ey = document.createElement(QStringLiteral("y"));
    ex.appendChild(document.createTextNode(numberText(x)));
    ey.appendChild(document.createTextNode(numberText(y)));
    pos.appendChild(ex);
    pos.appendChild(ey);
}
