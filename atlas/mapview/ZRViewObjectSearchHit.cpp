/*
 * Draws a search hit's outline at once when it has one, and otherwise leaves it to
 * showHitPosition, keeping the hit if it has to wait for its map.
 */
#include "mapview/ZRViewObject.h"

#include "catalogue/Map.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/PathText.h"
#include "mapview/ZRScene.h"

void ZRViewObject::showSearchHit(const MapObjectInfo &hit, bool defer)
{
    // A new hit replaces one still waiting.
    searchHitPending = false;
    if (!defer && hit.outline.size() > 0 && m_map && m_scene) {
        if (!m_pathText)
            m_pathText = std::make_unique<PathText>(m_scene.get());
        const QSize image = m_map->imageSize();
        const QSize reference = m_map->svgSize();
        m_pathText->setSizes(image.width(), image.height(), reference.width(), reference.height());
        m_pathText->show(hit.outline);
        return;
    }
    showHitPosition(hit, defer);
    // Cleared above, so set here only if showHitPosition deferred the hit.
    if (searchHitPending)
        searchHit = hit;
}

void ZRViewObject::reshowSearchHit()
{
    // A copy, because showSearchHit may assign to searchHit while still reading its argument.
    const MapObjectInfo hit = searchHit;
    showSearchHit(hit, false);
}
