#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Writes a layered 8-bit RGB Photoshop document with an alpha channel per layer.
struct WriterLayer
{
    QByteArray name;
    QImage image; // any format; converted to ARGB32 (not premultiplied)
    int left = 0;
    int top = 0;
    int id = 0;
};

class PsdWriter
{
public:
    enum Compression { Raw = 0, PackBits = 1, Zip = 2 };

    QByteArray write(
        int width, int height, const QList<WriterLayer> &layers, Compression compression) const;
};
