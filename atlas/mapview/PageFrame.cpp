/*
 * Turns map frames of the catalogue into page frames, singly or as a whole map that keeps its
 * keys, narrowing the coordinates to float.
 */
#include "mapview/PageFrame.h"

#include "catalogue/MapInfoFile.h"

// A frame built this way counts as installed and has no page id and no outline.
PageFrame::PageFrame(const QString &mapId_, const QString &title_, const FloatRect &rect)
    : mapId(mapId_)
    , title(title_)
    , rectangle(rect)
{
}

PageFrame PageFrame::fromMapFrame(const MapFrame &frame)
{
    // The hovered flag is not copied and keeps its default, false.
    PageFrame record;
    record.mapId = frame.mapKey;
    record.pageId = frame.doublePageId;
    record.title = frame.title;
    record.installed = frame.present;
    record.rectangle = FloatRect(float(frame.bounds.x()), float(frame.bounds.y()),
        float(frame.bounds.width()), float(frame.bounds.height()));
    for (const QPointF &p : frame.points)
        record.outline.append(Vector2(float(p.x()), float(p.y())));
    return record;
}

QMap<QString, PageFrame> PageFrame::fromMapFrames(const QMap<QString, MapFrame> &frames)
{
    QMap<QString, PageFrame> records;
    for (auto it = frames.begin(); it != frames.end(); ++it)
        records.insert(it.key(), fromMapFrame(it.value()));
    return records;
}
