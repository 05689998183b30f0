// Decodes map thumbnails (".ialpha" files) off the GUI thread. A job maps the ids under which
// the caller wants the images back to the thumbnail files; the loader decodes them in key
// order in its own thread and delivers each image by signalImageReady, a null image for a
// file that does not read. Jobs queue in the thread's event loop and run one at a time;
// cancel stops the running job before its next file.
#pragma once

#include <QImage>
#include <QMap>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

using StringMap = QMap<QString, QString>;
Q_DECLARE_METATYPE(StringMap)

class ThumbnailLoader : public QObject
{
    Q_OBJECT
public:
    ThumbnailLoader();
    // Cancels a running job and waits for the thread: an owner that goes without cancelling
    // must not wait for a whole job.
    ~ThumbnailLoader() override;

    void load(const StringMap &job);
    void cancel();
    bool isCanceled() const;
    // The picture of one thumbnail file, cropped to its visible part and premultiplied; a
    // null image when the file does not read. Keeps no state: any thread may call it.
    static QImage readThumbnail(const QString &path);

signals:
    void signalImageReady(const QString &id, const QImage &image);

private:
    Q_INVOKABLE void loadImage(const StringMap &absPath);

    QThread thread;
    bool active = false;
    mutable QMutex mutex;
    StringMap job;
};
