/*
 * Reads and scales thumbnails in a worker thread in which the loader object itself lives. load()
 * raises the active flag and queues loadImage() there; cancel() lowers the flag from the caller's
 * thread, and loadImage() looks at it before each entry. Results leave by a signal, one per entry
 * processed.
 */
#include "browser/ThumbnailLoader.h"

#include "browser/imagewheel/TSVK_CDataRect.h"
#include "browser/imagewheel/TSVK_CGraflibAlpha.h"
#include "mainwindow/skin/MyUI.h"

#include <QDebug>
#include <QMutexLocker>

ThumbnailLoader::ThumbnailLoader()
{
    // A call queued to another thread needs its argument type registered under the name it is
    // invoked with.
    qRegisterMetaType<StringMap>("StringMap");
    moveToThread(&thread);
    thread.start(QThread::InheritPriority);
}

ThumbnailLoader::~ThumbnailLoader()
{
    // The owner is going: a running job stops at its next entry instead of decoding the rest.
    cancel();
    thread.quit();
    // A QThread must not be destroyed while it runs, so the destructor blocks until the current
    // file is done.
    thread.wait();
}

void ThumbnailLoader::load(const StringMap &newJob)
{
    {
        QMutexLocker lock(&mutex);
        active = true;
    }
    job = newJob;
    QMetaObject::invokeMethod(this, "loadImage", Qt::AutoConnection, Q_ARG(StringMap, newJob));
}

void ThumbnailLoader::cancel()
{
    QMutexLocker lock(&mutex);
    qDebug() << "'thumbloader' cancel";
    active = false;
}

bool ThumbnailLoader::isCanceled() const
{
    QMutexLocker lock(&mutex);
    return !active;
}

void ThumbnailLoader::loadImage(const StringMap &absPath)
{
    const int side = int(256 * MyUI::scale());
    for (auto it = absPath.constBegin(); it != absPath.constEnd(); ++it) {
        if (isCanceled()) {
            qDebug() << "'thumbloader' canceled:" << it.value();
            return;
        }
        QImage image = readThumbnail(it.value());
        if (!image.isNull())
            image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
        emit signalImageReady(it.key(), image);
    }
}

QImage ThumbnailLoader::readThumbnail(const QString &path)
{
    TSVK_CDataRect buffer;
    if (!TSVK_CGraflibAlpha::Read(buffer, path.toLocal8Bit().constData()))
        return QImage();
    buffer.swapRedBlue();
    buffer.cropToOpaque();
    QImage result;
    if (buffer.data && buffer.bits == 32) {
        const QImage wrapped(
            buffer.data, buffer.width, buffer.height, buffer.width * 4, QImage::Format_ARGB32);
        // wrapped only borrows buffer.data; the conversion makes pixels of its own, so it has to
        // come before Free().
        result = wrapped.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    buffer.Free();
    return result;
}
