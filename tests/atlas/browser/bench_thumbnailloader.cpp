// bench_thumbnailloader [count]: decodes count (500) thumbnail containers through the
// thumbnail loader's thread, and the same JPEG and PNG parts with QImageReader in this thread
// (alpha merged, premultiplied, scaled alike); prints both times and their ratio.
#include "browser/ThumbnailLoader.h"
#include "browser/imagewheel/TSVK_CDataRect.h"
#include "browser/imagewheel/TSVK_CGraflibAlpha.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>

namespace {

// Times two ways of decoding the same generated thumbnails. main first writes count containers and
// collects their paths in a job map, then hands the whole map to the loader and runs the event
// loop until as many images have arrived. The same paths then go one by one through readWithQt,
// which takes the container apart itself and serves as the yardstick.
bool writeThumbnail(const QString &path, int seed)
{
    TSVK_CDataRect image;
    image.width = 256;
    image.height = 181;
    image.bits = 32;
    image.data = new unsigned char[256 * 181 * 4];
    for (int y = 0; y < 181; ++y) {
        for (int x = 0; x < 256; ++x) {
            unsigned char *p = image.data + (y * 256 + x) * 4;
            p[0] = static_cast<unsigned char>(x + seed);
            p[1] = static_cast<unsigned char>(y * 2 + seed);
            p[2] = static_cast<unsigned char>((x ^ y) + seed);
            p[3] = (x > 8 && x < 248 && y > 8 && y < 173) ? 255 : 0;
        }
    }
    const bool ok = TSVK_CGraflibAlpha::Write(image, path.toLocal8Bit().constData());
    image.Free();
    return ok;
}

QImage readWithQt(const QByteArray &file, int side)
{
    // The JPEG length is a little-endian 32-bit number at byte 16, the JPEG starts at byte 32 and
    // the PNG follows it to the end. With a length of 1000 the PNG starts at byte 1032.
    const qint32 jpegLength = qFromLittleEndian<qint32>(file.constData() + 16);
    QByteArray jpeg = file.mid(32, jpegLength);
    QByteArray png = file.mid(32 + jpegLength);
    QBuffer jpegBuffer(&jpeg), pngBuffer(&png);
    QImage colour = QImageReader(&jpegBuffer, "jpeg").read();
    const QImage alpha = QImageReader(&pngBuffer, "png").read();
    colour = colour.convertToFormat(QImage::Format_ARGB32);
    colour.setAlphaChannel(alpha);
    // Premultiplying comes after the merge because it needs the final alpha. A 256 x 181 picture
    // already fits a side of 256 and keeps its size.
    return colour.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? atoi(argv[1]) : 500;
    QTemporaryDir dir;
    StringMap job;
    for (int i = 0; i < count; ++i) {
        const QString path
            = dir.filePath(QStringLiteral("T_%1.ialpha").arg(i, 4, 10, QLatin1Char('0')));
        if (!writeThumbnail(path, i)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        job.insert(QString::number(i), path);
    }

    ThumbnailLoader loader;
    int delivered = 0;
    QObject::connect(&loader, &ThumbnailLoader::signalImageReady,
        [&delivered](
            const QString &, const QImage &image) { delivered += image.isNull() ? 0 : 1; });
    // Building the loader stays outside the measured time; handing over the job is inside it.
    QElapsedTimer timer;
    timer.start();
    loader.load(job);
    while (delivered < count)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 loaderMs = timer.elapsed();

    // Reading each file counts towards this time as well as decoding it.
    timer.restart();
    int decoded = 0;
    for (const QString &path : job) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        decoded += readWithQt(f.readAll(), 256).isNull() ? 0 : 1;
    }
    const qint64 qtMs = timer.elapsed();
    // A ratio below 1 means the loader was faster: 300 ms against 600 ms prints 0.50.
    std::printf("%d thumbnails: loader %lld ms, QImageReader %lld ms (%d decoded), ratio %.2f\n",
        count, static_cast<long long>(loaderMs), static_cast<long long>(qtMs), decoded,
        qtMs > 0 ? double(loaderMs) / double(qtMs) : 0.0);
    return 0;
}
