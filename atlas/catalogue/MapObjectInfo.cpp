/*
 * Compares map objects field by field and derives the quiz's default label box from an object's
 * position.
 */
#include "catalogue/MapObjectInfo.h"

#include <cmath>

bool MapObjectInfo::operator==(const MapObjectInfo &o) const
{
    if (outline.size() != o.outline.size())
        return false;
    for (int i = 0; i < outline.size(); ++i) {
        if (outline[i] != o.outline[i])
            return false;
    }
    // x and y may differ by up to 1e-12; a NaN in either makes an object unequal even to itself.
    return id == o.id && text == o.text && name == o.name && categoryId == o.categoryId
        && categoryName == o.categoryName && categoryThumbnail == o.categoryThumbnail
        && categoryPicture == o.categoryPicture && mapId == o.mapId && hasCategory == o.hasCategory
        && categoryComplete == o.categoryComplete && hasAnchor == o.hasAnchor
        && labelBoxGiven == o.labelBoxGiven && labelBoxDefault == o.labelBoxDefault
        && std::fabs(x - o.x) <= 1e-12 && std::fabs(y - o.y) <= 1e-12 && anchorEnd == o.anchorEnd
        && anchorStart == o.anchorStart && labelTopLeft == o.labelTopLeft
        && labelBottomRight == o.labelBottomRight && value1 == o.value1 && value2 == o.value2;
}

// The corners follow from x and y at the time of the call: x = 100, y = 50 gives (80, 30) and
// (200, 60).
void MapObjectInfo::setDefaultLabelBox()
{
    labelBoxDefault = 1;
    labelTopLeft = QPointF(x - 20, y - 20);
    labelBottomRight = QPointF(x - 20 + 120, y - 20 + 30);
}
