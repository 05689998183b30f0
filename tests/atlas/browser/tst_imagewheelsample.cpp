// The cover flow over the generated sample edition: its file list, thumbnails, placeholder,
// control bar and label font, drawn under Xvfb; leaves the screenshot
// build/tests/imagewheel-sample.png.
#include "WheelTestTools.h"

#include "../../TestFolders.h"
#include "browser/imagewheel/TSVK_CImageWheel.h"
#include "browser/imagewheel/TSVK_CWheelSlot.h"

#include <QtTest>

class TestImageWheelSample : public QObject
{
    Q_OBJECT

private slots:
    void drawsTheSampleThumbnailsAndControlBar();
};

void TestImageWheelSample::drawsTheSampleThumbnailsAndControlBar()
{
    const QString data = testtools::buildPath("sampledata");
    const QString theme = data + "/Theme/900100";
    QVERIFY2(QFile::exists(theme + "/files.txt"), "generate the sample edition first");
    WheelGlContext gl;
    // Wide enough for the whole control bar at the ring's full size.
    QVERIFY(gl.create(1400, 560));

    // The file list names the thumbnails relative to the data folder. The edition ships them
    // packed; the program unpacks them at edition start, here 7za does.
    QTemporaryDir unpacked;
    QVERIFY(unpacked.isValid());
    QProcess unzip;
    unzip.start(QStringLiteral("7za"),
        {QStringLiteral("x"), QStringLiteral("-y"), "-o" + unpacked.filePath("Material"),
            QStringLiteral("--"), data + "/Material/Thumbnails.zip"});
    QVERIFY(unzip.waitForFinished(60000));
    QCOMPARE(unzip.exitCode(), 0);
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(unpacked.path()));
    TSVK_CImageWheel wheel;
    wheel.themeFolder = theme.toStdString();
    wheel.fontFolder = testtools::buildPath("Kartovia/data").toStdString();
    wheel.LoadFileList();
    QCOMPARE(int(wheel.Paths().size()), 6);
    QCOMPARE(wheel.Ids().front(), std::string("900100_004_01_01"));
    const unsigned char top[3] = {60, 150, 90};
    const unsigned char bottom[3] = {20, 40, 30};
    wheel.SetColours(top, bottom);
    wheel.Display();
    wheel.MouseLeftDown(900, 300);
    for (int x = 890; x >= 800; x -= 10) {
        wheel.MouseMove(x, 300);
        wheel.Display();
    }
    wheel.MouseLeftUp();
    for (int frames = 0; wheel.isAnimating() && frames < 3000; ++frames)
        wheel.Display();
    QDir::setCurrent(before);
    QVERIFY(!wheel.isAnimating());

    const QImage shot = gl.image();
    QVERIFY(shot.save(testtools::buildPath("tests/imagewheel-sample.png")));
    const int front = wheel.GetFrontListIndex();
    QVERIFY(front >= 0 && front < 6);
    const TSVK_CWheelSlot *place = wheel.Place(wheel.frontPlace);
    QVERIFY(place->name != 0);
    // A map is drawn where the front picture stands, not the background gradient.
    double w[3] = {};
    place->projection.Project({0, -10, 0}, w);
    QVERIFY(qAbs(int(w[0]) - 700) <= 2);
    const QColor background = gl.pixel(5, int(w[1]));
    QVERIFY(!nearColour(gl.pixel(int(w[0]), int(w[1])), background, 8));
    // The bar is drawn over the lower half of the front picture: the sample's bar only shades
    // it, so the picture stays in sight.
    const QImage bar = QImage(theme + "/tableau.png").convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!bar.isNull());
    qint64 alpha = 0;
    for (int y = 117; y < 229; ++y)
        for (int x = 0; x < bar.width(); ++x)
            alpha += qAlpha(bar.pixel(x, y));
    QVERIFY2(alpha / (112 * bar.width()) < 64, "the control bar hides the front picture");
    const TSVK_CFloatRect left = wheel.LeftArrowRect();
    QVERIFY(left.x0 >= 0 && left.x1 > left.x0 && left.y1 > left.y0);
    QVERIFY(!nearColour(gl.pixel(int(left.x0 + 3), int((left.y0 + left.y1) / 2)),
        gl.pixel(int(left.x0 + 3), int(left.y1 + 10)), 8));
}

QTEST_MAIN(TestImageWheelSample)
#include "tst_imagewheelsample.moc"
