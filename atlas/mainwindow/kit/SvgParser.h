#pragma once

#include <QColor>
#include <QDomDocument>
#include <QPainterPath>

class QIODevice;

// Reads the path and polyline shapes of a small SVG document into one painter path with
// one stroke colour and width (those of the last shape's group).
class SvgParser
{
public:
    SvgParser();
    ~SvgParser();

    bool read(QIODevice *device);
    bool readDocument(QDomDocument &document, QString &errorText);
    void readGroups(const QDomElement &root);
    void readGroup(const QDomElement &element);
    bool readPath(const QDomElement &element);
    void readPolyline(const QDomElement &element);

    QPainterPath path() const { return shapes; }
    QColor color() const { return colour; }
    int width() const { return strokeWidth; }

    static bool parsePathData(const QString &data, QPainterPath &path);
    static QColor parseColor(const QString &text);

private:
    void takeStyle(const QDomElement &shape);

    QDomDocument document;
    QPainterPath shapes;
    QColor colour;
    int strokeWidth = 1;
};
