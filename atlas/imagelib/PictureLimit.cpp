#include "imagelib/PictureLimit.h"

#include <QIODevice>
#include <QImage>
#include <QImageReader>

#include <atomic>

namespace {
std::atomic<int> gMaxSide {PictureLimit::kDefaultMaxSide};
// Two-bit codes for a 258-byte match: deflate's best case.
constexpr uint64_t kDeflateMaxRatio = 1032;

// libjpeg's warnings reach Qt's JPEG reader only as log lines.
QtMessageHandler gLogBefore = nullptr;
thread_local bool tJpegDamaged = false;

void watchJpegWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg
        && (message.startsWith(QLatin1String("Corrupt JPEG data"))
            || message.startsWith(QLatin1String("Premature end of JPEG file"))))
        tJpegDamaged = true;
    if (gLogBefore)
        gLogBefore(type, context, message);
}
} // namespace

namespace PictureLimit {

void setMaxSide(int pixels)
{
    gMaxSide = pixels > 0 ? pixels : kDefaultMaxSide;
}

int maxSide()
{
    return gMaxSide;
}

bool allows(int64_t width, int64_t height)
{
    const int64_t limit = gMaxSide;
    return width >= 1 && height >= 1 && width <= limit && height <= limit;
}

bool jpegDataSuffices(uint64_t blocks, uint64_t bytes)
{
    return blocks <= bytes * 8;
}

bool pngDataSuffices(uint64_t rawBytes, uint64_t bytes)
{
    return rawBytes <= bytes * kDeflateMaxRatio;
}

uint64_t pngRawBytes(uint64_t width, uint64_t height, int pixelBits)
{
    // Every row carries a filter byte (an interlaced picture has at least as many pass rows).
    return width * height * uint64_t(pixelBits > 0 ? pixelBits : 1) / 8 + height;
}

int64_t seekAndMeasure(FILE *file, long offset)
{
    long end = -1;
    if (offset < 0 || fseek(file, 0, SEEK_END) != 0 || (end = ftell(file)) < offset
        || fseek(file, offset, SEEK_SET) != 0)
        return -1;
    return int64_t(end - offset);
}

bool readImage(QIODevice *device, QImage *image, const char *format)
{
    if (!device || !image || (!device->isOpen() && !device->open(QIODevice::ReadOnly)))
        return false;
    const qint64 bytes
        = device->isSequential() ? device->bytesAvailable() : device->size() - device->pos();
    // The floors go by the content, whatever format the caller names.
    const QByteArray head = device->peek(4);
    QImageReader reader(device, format ? QByteArray(format) : QByteArray());
    const QSize size = reader.size();
    if (bytes <= 0 || !allows(size.width(), size.height()))
        return false;
    // The floors of the smallest layout the header may stand for: one grey component for a
    // JPEG, one bit per pixel for a PNG.
    const auto width = uint64_t(size.width());
    const auto height = uint64_t(size.height());
    if (head.startsWith("\x89PNG")
        && !pngDataSuffices(pngRawBytes(width, height, 1), uint64_t(bytes)))
        return false;
    if (head.startsWith("\xff\xd8")
        && !jpegDataSuffices(((width + 7) / 8) * ((height + 7) / 8), uint64_t(bytes)))
        return false;
    QImage read;
    if (!reader.read(&read))
        return false;
    *image = read;
    return true;
}

bool readWholeImage(QIODevice *device, QImage *image)
{
    tJpegDamaged = false;
    gLogBefore = qInstallMessageHandler(watchJpegWarnings);
    QImage read;
    const bool ok = readImage(device, &read);
    qInstallMessageHandler(gLogBefore);
    gLogBefore = nullptr;
    if (!ok || tJpegDamaged)
        return false;
    *image = read;
    return true;
}

} // namespace PictureLimit
