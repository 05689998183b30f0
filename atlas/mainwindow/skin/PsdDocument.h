#pragma once

#include <QByteArray>
#include <QVector>
#include <cstdint>

// Our own reader of layered Photoshop documents, limited to what the skin file needs:
// 8-bit RGB(A) documents with raw, PackBits or zip channel data. Every length is checked
// against the bytes that are really there; anything else is refused with a negative code.
struct PsdLayer
{
    QByteArray name;
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    int width = 0;
    int height = 0;
    int layerId = 0;
    QVector<uint32_t> pixels; // width * height values 0xAARRGGBB, row order
};

class PsdDocument
{
public:
    enum Status {
        Ok = 0,
        OpenFailed = -1,
        BadSignature = -2,
        Unsupported = -3,
        Truncated = -4,
        BadLayerData = -5,
    };

    int load(const QString &path);
    int loadFromData(const QByteArray &data);

    int width() const { return documentWidth; }
    int height() const { return documentHeight; }
    const QVector<PsdLayer> &layers() const { return layerList; }

private:
    int documentWidth = 0;
    int documentHeight = 0;
    QVector<PsdLayer> layerList;
};
