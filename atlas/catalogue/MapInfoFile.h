#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <utility>

// The outline of one map on a double page, in pixels of the double page's full image.
struct MapFrame
{
    QString mapKey;
    QString doublePageId;
    QString title;
    bool present = true;
    QRectF bounds;
    QList<QPointF> points;
    float svgWidth = 0;
    float svgHeight = 0;
};

// Readers of the map information file "K_<key>.ini" (TAB-separated lines "SVG", "SCALE",
// "VERSION", "FRAME").
QPointF readSvgSize(const QString &path);
std::pair<float, int> readScale(const QString &path, float factor);
QString readVersionLine(const QString &path);
// The lines of the file without their line ends; false when it cannot be read.
bool readMapInfoLines(const QString &path, QStringList &lines);
