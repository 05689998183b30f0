// The thumbnail loader thread: order of delivery, cancelling, jobs queued behind each other,
// delivery in the GUI thread, scaling to the display, and a destructor that does not wait for
// a whole job.
#include "browser/ThumbnailLoader.h"
#include "mainwindow/skin/MyUI.h"

#include "WheelTestTools.h"

#include <QSemaphore>
#include <QtTest>

namespace {

// Feeds a ThumbnailLoader small jobs of keys and paths and checks what signalImageReady brings
// back. initTestCase writes five 64 x 32 pictures that job() hands out, and a Receiver collects
// the deliveries while its waitFor keeps the event loop turning. Two tests add a slot with a
// direct connection, which runs in the loader's thread and so can hold it at a known point. The
// loader's messages end up in g_log, which is guarded by g_logMutex because they can come from
// either thread.
QStringList g_log;
QMutex g_logMutex;

// Runs in whichever thread logs, hence the lock. Messages without the loader's prefix are dropped,
// so the number of entries in g_log can be compared exactly.
void recordLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&g_logMutex);
    if (message.startsWith("'thumbloader'"))
        g_log << message;
}

struct SDelivery
{
    QString id;
    QSize size;
    bool inGuiThread = false;
};

// Collects deliveries in the GUI thread, as the map-title widget does.
class Receiver : public QObject
{
public:
    explicit Receiver(ThumbnailLoader &loader)
    {
        // With this as context the lambda runs in the receiver's thread: a signal from the loader
        // thread is queued and arrives when waitFor processes events. The tests declare the
        // receiver after the loader, so it goes first and takes its connection along.
        connect(&loader, &ThumbnailLoader::signalImageReady, this,
            [this](const QString &id, const QImage &image) {
                deliveries.append({id, image.size(), QThread::currentThread() == qApp->thread()});
            });
    }
    // Returns as soon as count deliveries are in, or false after ms. It does not prove that
    // nothing more follows, which is why tests about missing deliveries queue a marker job.
    bool waitFor(int count, int ms = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (deliveries.size() < count && timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return deliveries.size() >= count;
    }
    QStringList ids() const
    {
        QStringList out;
        for (const SDelivery &d : deliveries)
            out << d.id;
        return out;
    }
    QVector<SDelivery> deliveries;
};

} // namespace

class TestThumbnailLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void emptyJobEmitsNothing();
    void deliversInKeyOrderInTheGuiThread();
    void cancelDuringSecondOfFiveStopsAfterIt();
    void secondLoadWithoutCancelDeliversBothJobsInOrder();
    void loadAfterCancelRunsNormally();
    void scalesToTheDisplay_data();
    void scalesToTheDisplay();
    void missingOrForeignFileGivesNullImage();
    void destructorStopsARunningJob();

private:
    StringMap job(const QStringList &keys);
    QTemporaryDir dir;
};

void TestThumbnailLoader::initTestCase()
{
    qInstallMessageHandler(recordLog);
    for (int i = 0; i < 5; ++i)
        QVERIFY(
            writeSolidIalpha(dir.filePath(QString::number(i) + ".ialpha"), entryColour(i), 64, 32));
}

void TestThumbnailLoader::init()
{
    // scalesToTheDisplay leaves its own scale behind, and the 256 x 128 expected elsewhere holds
    // at 1.0.
    MyUI::setScale(1.0);
    QMutexLocker lock(&g_logMutex);
    g_log.clear();
}

// The picture follows the position in keys, with index 5 wrapping to 0.ialpha, while the loader
// delivers by key order; keys given in sorted order keep the two alike.
StringMap TestThumbnailLoader::job(const QStringList &keys)
{
    StringMap map;
    for (int i = 0; i < keys.size(); ++i)
        map.insert(keys[i], dir.filePath(QString::number(i % 5) + ".ialpha"));
    return map;
}

void TestThumbnailLoader::emptyJobEmitsNothing()
{
    ThumbnailLoader loader;
    Receiver receiver(loader);
    QVERIFY(loader.isCanceled());
    loader.load(StringMap());
    // A new loader starts out cancelled, and load clears that state even for a job without
    // entries.
    QVERIFY(!loader.isCanceled());
    // Jobs run in order: a marker job behind the empty one arrives alone.
    loader.load(job({"marker"}));
    QVERIFY(receiver.waitFor(1));
    QCOMPARE(receiver.ids(), QStringList {"marker"});
}

void TestThumbnailLoader::deliversInKeyOrderInTheGuiThread()
{
    ThumbnailLoader loader;
    Receiver receiver(loader);
    StringMap map;
    map.insert("b", dir.filePath("1.ialpha"));
    map.insert("a", dir.filePath("0.ialpha"));
    map.insert("c", dir.filePath("2.ialpha"));
    loader.load(map);
    QVERIFY(receiver.waitFor(3));
    QCOMPARE(receiver.ids(), (QStringList {"a", "b", "c"}));
    for (const SDelivery &d : receiver.deliveries) {
        QVERIFY(d.inGuiThread);
        QCOMPARE(d.size, QSize(256, 128)); // 64 x 32 fitted into 256 x 256
    }
    // A finished job leaves the loader active until the next cancel.
    QVERIFY(!loader.isCanceled());
}

void TestThumbnailLoader::cancelDuringSecondOfFiveStopsAfterIt()
{
    ThumbnailLoader loader;
    Receiver receiver(loader);
    // Holds the loader thread inside the delivery of the second entry until cancelled.
    QSemaphore inSecond, cancelled;
    // Counted in the loader thread by the direct slot below. The receiver was connected first, so
    // k1 is already queued for it when this slot blocks.
    int seen = 0;
    connect(
        &loader, &ThumbnailLoader::signalImageReady, &loader,
        [&](const QString &, const QImage &) {
            if (++seen == 2) {
                inSecond.release();
                cancelled.acquire();
            }
        },
        Qt::DirectConnection);
    const StringMap map = job({"k0", "k1", "k2", "k3", "k4"});
    loader.load(map);
    QVERIFY(inSecond.tryAcquire(1, 10000));
    // The loader is still inside the delivery of k1 here, so the cancel is in place before it can
    // go on to k2. Releasing first could let k2 slip through.
    loader.cancel();
    cancelled.release();
    auto logged = [] {
        QMutexLocker lock(&g_logMutex);
        return g_log;
    };
    QTRY_COMPARE(logged().size(), 2);
    QCOMPARE(logged().value(0), QStringLiteral("'thumbloader' cancel"));
    QCOMPARE(
        logged().value(1), QStringLiteral("'thumbloader' canceled: \"%1\"").arg(map.value("k2")));
    // The job has ended: a marker job behind it arrives right after the first two images.
    loader.load(job({"marker"}));
    QVERIFY(receiver.waitFor(3));
    QCOMPARE(receiver.ids(), (QStringList {"k0", "k1", "marker"}));
}

void TestThumbnailLoader::secondLoadWithoutCancelDeliversBothJobsInOrder()
{
    ThumbnailLoader loader;
    Receiver receiver(loader);
    loader.load(job({"a1", "a2", "a3", "a4"}));
    loader.load(job({"b1", "b2", "b3"}));
    QVERIFY(receiver.waitFor(7));
    QCOMPARE(receiver.ids(), (QStringList {"a1", "a2", "a3", "a4", "b1", "b2", "b3"}));
}

void TestThumbnailLoader::loadAfterCancelRunsNormally()
{
    ThumbnailLoader loader;
    Receiver receiver(loader);
    loader.cancel();
    QVERIFY(loader.isCanceled());
    loader.load(job({"x", "y"}));
    QVERIFY(receiver.waitFor(2));
    QCOMPARE(receiver.ids(), (QStringList {"x", "y"}));
}

void TestThumbnailLoader::scalesToTheDisplay_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("96 dpi") << 1.0 << QSize(256, 128);
    // The box of 256 grows with the scale: 256 * 1.5 = 384, and a 2:1 picture fits into it as 384
    // x 192.
    QTest::newRow("144 dpi") << 1.5 << QSize(384, 192);
}

void TestThumbnailLoader::scalesToTheDisplay()
{
    QFETCH(double, scale);
    QFETCH(QSize, expected);
    // 600 x 300 with a transparent border: cropped to 512 x 256 before scaling.
    TSVK_CDataRect image;
    image.width = 600;
    image.height = 300;
    image.bits = 32;
    // The trailing () zeroes the buffer, so the border is transparent. The loop sets just the
    // fourth byte, alpha, for columns 40 to 551 and rows 20 to 275, which is 512 x 256.
    image.data = new unsigned char[600 * 300 * 4]();
    for (int y = 20; y < 276; ++y)
        for (int x = 40; x < 552; ++x)
            image.data[(y * 600 + x) * 4 + 3] = 255;
    const QString path = dir.filePath("wide.ialpha");
    QVERIFY(TSVK_CGraflibAlpha::Write(image, path.toLocal8Bit().constData()));
    image.Free();
    // Cropped but not yet scaled; the fit to the display shows in the delivered size.
    QCOMPARE(ThumbnailLoader::readThumbnail(path).size(), QSize(512, 256));
    QCOMPARE(ThumbnailLoader::readThumbnail(path).format(), QImage::Format_ARGB32_Premultiplied);

    MyUI::setScale(scale);
    ThumbnailLoader loader;
    Receiver receiver(loader);
    loader.load({{"wide", path}});
    QVERIFY(receiver.waitFor(1));
    QCOMPARE(receiver.deliveries[0].size, expected);
}

void TestThumbnailLoader::missingOrForeignFileGivesNullImage()
{
    const QString foreign = dir.filePath("foreign.ialpha");
    // A valid PNG under the loader's extension: it must fail like the missing file, and both still
    // emit, so the receiver gets an answer for either key.
    QImage png(4, 4, QImage::Format_ARGB32);
    png.fill(Qt::red);
    QVERIFY(png.save(foreign, "PNG"));
    ThumbnailLoader loader;
    Receiver receiver(loader);
    loader.load({{"gone", dir.filePath("missing.ialpha")}, {"png", foreign}});
    QVERIFY(receiver.waitFor(2));
    QCOMPARE(receiver.ids(), (QStringList {"gone", "png"}));
    QVERIFY(receiver.deliveries[0].size.isEmpty());
    QVERIFY(receiver.deliveries[1].size.isEmpty());
}

void TestThumbnailLoader::destructorStopsARunningJob()
{
    // The map-title widget destroys its loader without cancelling it first.
    auto *loader = new ThumbnailLoader;
    QSemaphore running;
    // Counted in the loader thread and read here. The sleep keeps the loader in its first delivery
    // while delete runs; if the job ran to its end, the count would be 5.
    QAtomicInt delivered = 0;
    connect(
        loader, &ThumbnailLoader::signalImageReady, loader,
        [&](const QString &, const QImage &) {
            if (++delivered == 1)
                running.release();
            QThread::msleep(200);
        },
        Qt::DirectConnection);
    loader->load(job({"a", "b", "c", "d", "e"}));
    QVERIFY(running.tryAcquire(1, 10000));
    delete loader;
    QCOMPARE(int(delivered), 1);
}

QTEST_MAIN(TestThumbnailLoader)
#include "tst_thumbnailloader.moc"
