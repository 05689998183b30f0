// The start screen of a client installation: the message moves up to make room for the
// edition's progress tile, which must stay whole on the picture whatever its shape.
#include "mainwindow/skin/MyUI.h"
#include "shell/BasisApplication.h"
#include "shell/ZRSplashScreen.h"

#include <QDesktopWidget>
#include <QDir>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

class tst_ClientSplash : public QObject
{
    Q_OBJECT

private slots:
    void progressTileStaysOnThePicture_data()
    {
        QTest::addColumn<int>("widthPerHeight");
        QTest::addColumn<bool>("atItsPlace");
        // The sample edition's start picture is twice as wide as high; a four times wider one
        // gives a splash too low for the tile below the message.
        QTest::newRow("twice as wide") << 2 << true;
        QTest::newRow("four times as wide") << 4 << false;
    }

    void progressTileStaysOnThePicture()
    {
        QFETCH(int, widthPerHeight);
        QFETCH(bool, atItsPlace);
        const QRect screen = QApplication::desktop()->screenGeometry();
        QPixmap picture(screen.width(), screen.width() / widthPerHeight);
        picture.fill(QColor(30, 60, 120));
        ZRSplashScreen splash;
        splash.setPixmap(picture);
        QWidget *tile = splash.productView();
        QVERIFY(tile);
        QCOMPARE(splash.productView(), tile);
        splash.showMessage("Version 2\nClient Modus\nBitte warten");
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));

        const int w = splash.width();
        const int h = splash.height();
        if (atItsPlace)
            QCOMPARE(tile->pos(), QPoint(int(w * 0.292), int(h * 0.74)));
        auto *frame = tile->findChild<QWidget *>("widget");
        auto *bar = tile->findChild<QProgressBar *>("progressBar");
        QVERIFY(frame && bar);
        bar->show();
        QCOMPARE(frame->size(), QSize(160, 61));
        const QRect frameOnSplash(frame->mapTo(&splash, QPoint(0, 0)), frame->size());
        const QRect barOnSplash(bar->mapTo(&splash, QPoint(0, 0)), bar->size());
        QVERIFY2(splash.rect().contains(frameOnSplash),
            qPrintable(QString("frame %1,%2 %3x%4 on a splash of %5x%6")
                           .arg(frameOnSplash.x())
                           .arg(frameOnSplash.y())
                           .arg(frameOnSplash.width())
                           .arg(frameOnSplash.height())
                           .arg(w)
                           .arg(h)));
        QVERIFY(splash.rect().contains(barOnSplash));

        // The white message starts 7.4 % of the height above its place outside client mode.
        const QImage shown = splash.grab().toImage();
        int firstWhiteRow = -1;
        for (int y = 0; y < h && firstWhiteRow < 0; ++y) {
            for (int x = int(w * 0.292); x < w; ++x) {
                if (shown.pixelColor(x, y) == Qt::white) {
                    firstWhiteRow = y;
                    break;
                }
            }
        }
        const int top = int(int(h * 0.75) - h * 0.074);
        QVERIFY2(firstWhiteRow >= top && firstWhiteRow < top + 10,
            qPrintable(
                QString("first white row %1, rectangle top %2").arg(firstWhiteRow).arg(top)));
    }
};

int main(int argc, char **argv)
{
    // The single-instance block and server of this run only.
    QTemporaryDir folders;
    if (!folders.isValid())
        return 1;
    for (const char *name : {"home", "tmp", "runtime"})
        QDir().mkpath(folders.filePath(name));
    QFile::setPermissions(folders.filePath("runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", folders.filePath("home").toLocal8Bit());
    qputenv("TMPDIR", folders.filePath("tmp").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", folders.filePath("runtime").toLocal8Bit());
    qputenv("QT_FONT_DPI", "96");
    BasisApplication app(QStringList(), argc, argv);
    app.clientMode = true;
    tst_ClientSplash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clientsplash.moc"
