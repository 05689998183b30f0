// One map frame on an atlas double page: which map, its title, whether it is installed and
// where it lies on the page picture. A plain value, copied in and out of maps by map id.
#pragma once

#include "core/FloatRect.h"

#include <QList>
#include <QMap>
#include <QString>

struct MapFrame;

struct PageFrame
{
    PageFrame() = default;
    PageFrame(const QString &mapId, const QString &title, const FloatRect &rect);

    // The catalogue's record of a "FRAME" line.
    static PageFrame fromMapFrame(const MapFrame &frame);
    static QMap<QString, PageFrame> fromMapFrames(const QMap<QString, MapFrame> &frames);

    QString mapId;
    QString pageId;
    QString title;
    bool hovered = false;
    bool installed = true;
    FloatRect rectangle;
    QList<Vector2> outline;
};
