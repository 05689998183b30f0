// The quiz's scene items and media: the distance line draws where setLine puts it, the flag
// advances at most one frame per paint after 33 ms and loops, texts take left presses only,
// every picture of ":/rivarur/" is embedded and every sound lies in the program's resources.
#include "../../TestFolders.h"
#include "lessons/RivArurItems.h"
#include "lessons/RivArurManager2.h"
#include "lessons/RivArurSounds.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>

namespace {

// One flat colour per frame lets a single pixel tell which frame was painted. The default 20 x 30
// size fits the (10, 15) offset that the flag tests pass to render().
QPixmap solid(const QColor &colour, int w = 20, int h = 30)
{
    QPixmap p(w, h);
    p.fill(colour);
    return p;
}

// Paints the item alone into an image whose origin lies at the item's origin + offset.
QImage render(QGraphicsItem *item, const QSize &size, const QPointF &offset)
{
    // A new QImage holds undefined pixels, so the fill is needed; white then means "nothing was
    // drawn here".
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.translate(offset);
    // Calling paint() directly gives exactly one paint per call, which the frame counting below
    // depends on. Option and widget are null, so an item's paint() must not dereference them.
    item->paint(&p, nullptr, nullptr);
    return image;
}

// Makes the press handler callable from the test, so no view is needed to deliver events.
struct TextUnderTest : NewTextItem2
{
    using NewTextItem2::mousePressEvent;
    using NewTextItem2::NewTextItem2;
};

} // namespace

class TestRivArurItems : public QObject
{
    Q_OBJECT

private slots:
    void lineDrawsAtItsOwnCoordinates();
    void flagCentresItsFramesAndKeepsThemOnEmptyList();
    void flagAdvancesOneFrameAfter33ms();
    void flagLoopsAndStops();
    void textTakesLeftPressesOnly();
    void picturesAreEmbedded();
    void soundsLieInTheResources();
    void gradeSoundsByGrade_data();
    void gradeSoundsByGrade();
};

void TestRivArurItems::lineDrawsAtItsOwnCoordinates()
{
    QGraphicsScene scene;
    auto &line = *new LineItem(&scene);
    line.linePen = QPen(Qt::red, 3);
    line.setLine(QLineF(10, 10, 90, 10));
    // The rectangle stays empty although the line is 80 pixels long: it says nothing about where
    // the line is drawn.
    QVERIFY(line.contentsRect().isEmpty());
    QCOMPARE(line.contentsRect().topLeft(), QPointF(0, 0));
    const QImage image = render(&line, QSize(100, 40), QPointF(0, 0));
    // The 3 pixel pen is centred on y = 10, so this pixel lies in the middle of the stroke and y =
    // 30 is well clear of it.
    QCOMPARE(image.pixelColor(50, 10), QColor(Qt::red));
    QCOMPARE(image.pixelColor(50, 30), QColor(Qt::white));
    // The line, the flag and the text answer 20, 19 and 18 above UserType; the numbers must stay
    // distinct to tell the items apart by type().
    QCOMPARE(line.type(), int(QGraphicsItem::UserType + 20));
}

void TestRivArurItems::flagCentresItsFramesAndKeepsThemOnEmptyList()
{
    QGraphicsScene scene;
    auto &flag = *new FahneItem(&scene);
    QVERIFY(flag.boundingRect().isEmpty());
    // Without frames nothing is drawn.
    QCOMPARE(render(&flag, QSize(10, 10), QPointF(5, 5)).pixelColor(5, 5), QColor(Qt::white));
    flag.setFrames({solid(Qt::blue, 40, 60), solid(Qt::green, 40, 60)});
    // The frame is centred on the item's origin: a 40 x 60 picture starts at -40/2 = -20 and -60/2
    // = -30.
    QCOMPARE(flag.boundingRect(), QRectF(-20, -30, 40, 60));
    // An empty list is ignored rather than clearing the item, so the two frames and their
    // rectangle remain.
    flag.setFrames({});
    QCOMPARE(flag.frameTotal(), 2);
    QCOMPARE(flag.boundingRect(), QRectF(-20, -30, 40, 60));
    QCOMPARE(flag.type(), int(QGraphicsItem::UserType + 19));
    QVERIFY(!(flag.flags() & QGraphicsItem::ItemIsMovable));
    QVERIFY(!(flag.flags() & QGraphicsItem::ItemIsSelectable));
}

void TestRivArurItems::flagAdvancesOneFrameAfter33ms()
{
    QGraphicsScene scene;
    auto &flag = *new FahneItem(&scene);
    flag.setFrames({solid(Qt::blue), solid(Qt::green), solid(Qt::red)});
    flag.start();
    // The frame clock started with the item: wait it out, so the first paint moves on.
    QTest::qWait(40);
    // A paint draws the current frame first and moves on afterwards: the image shows blue, frame
    // 0, while the index already reads 1. The offset is half the frame size, so the frame fills
    // the image.
    QImage image = render(&flag, QSize(20, 30), QPointF(10, 15));
    QCOMPARE(image.pixelColor(10, 15), QColor(Qt::blue));
    QCOMPARE(flag.currentFrameIndex(), 1);
    // A paint within 33 ms of the change draws the same frame and does not advance.
    QElapsedTimer clock;
    // Started just after the frame change, so the limit of 30 ms used below leaves a small margin
    // to the real 33 ms.
    clock.start();
    image = render(&flag, QSize(20, 30), QPointF(10, 15));
    QCOMPARE(image.pixelColor(10, 15), QColor(Qt::green));
    // On a slow machine the second paint may rightly advance, so the index is checked only if it
    // came in time. The green pixel holds either way, since drawing precedes advancing.
    if (clock.elapsed() < 30)
        QCOMPARE(flag.currentFrameIndex(), 1);
}

void TestRivArurItems::flagLoopsAndStops()
{
    QGraphicsScene scene;
    auto &flag = *new FahneItem(&scene);
    flag.setFrames({solid(Qt::blue), solid(Qt::green)});
    flag.start();
    QVERIFY(flag.isRunning());
    QList<int> seen;
    for (int i = 0; i < 3; ++i) {
        // 40 ms exceeds the 33 ms limit, so each of the three paints moves one frame: 0 to 1, back
        // to 0, then 1.
        QTest::qWait(40);
        render(&flag, QSize(20, 30), QPointF(10, 15));
        seen << flag.currentFrameIndex();
    }
    QCOMPARE(seen, (QList<int> {1, 0, 1}));
    flag.stop();
    QVERIFY(!flag.isRunning());
    // The index stood at 1 when the flag was stopped, so reading 0 shows that a restart begins
    // with the first frame.
    flag.start();
    QCOMPARE(flag.currentFrameIndex(), 0);
}

void TestRivArurItems::textTakesLeftPressesOnly()
{
    QGraphicsScene scene;
    auto *text = new TextUnderTest(QStringLiteral("Wo liegt"), nullptr, &scene);
    // The constructor puts the item into the scene, which then owns and deletes it; the test must
    // not.
    QCOMPARE(text->scene(), &scene);
    QCOMPARE(text->font().pointSize(), 11);
    QCOMPARE(text->type(), int(QGraphicsItem::UserType + 18));
    QVERIFY(!(text->flags()
        & (QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable
            | QGraphicsItem::ItemIsFocusable)));
    QSignalSpy pressed(text, &NewTextItem2::mousePressed);
    QGraphicsSceneMouseEvent right(QEvent::GraphicsSceneMousePress);
    right.setButton(Qt::RightButton);
    text->mousePressEvent(&right);
    QCOMPARE(pressed.count(), 0);
    QGraphicsSceneMouseEvent left(QEvent::GraphicsSceneMousePress);
    left.setButton(Qt::LeftButton);
    // Events start out accepted; clearing the mark first makes the later check prove that the
    // handler accepted this one.
    left.setAccepted(false);
    text->mousePressEvent(&left);
    QCOMPARE(pressed.count(), 1);
    QVERIFY(left.isAccepted());
    // The quiz's fades drive the "opacity" property.
    QVERIFY(text->setProperty("opacity", 0.25));
    // Reading back through the item's getter shows that the property reaches the opacity used for
    // drawing. For an undeclared property setProperty() would have returned false.
    QCOMPARE(text->opacity(), 0.25);
    QFont big;
    big.setPointSize(19);
    text->setPointSizeOf(big);
    QCOMPARE(text->font().pointSize(), 19);
}

void TestRivArurItems::picturesAreEmbedded()
{
    QStringList names {QStringLiteral("RivArur_landscape"), QStringLiteral("rivarur_zielscheibe"),
        QStringLiteral("gz01_phase_01"), QStringLiteral("gz01_phase_02"),
        QStringLiteral("weiter_phase_01"), QStringLiteral("weiter_phase_02")};
    const QStringList frames = RivArurManager2::flagFrameNames();
    QCOMPARE(frames.size(), 30);
    QCOMPARE(frames.at(0), QStringLiteral("Fahne/fahne0000"));
    // Frames 9 and 10 sit where the number gains a digit, so they pin the padding to four places.
    QCOMPARE(frames.at(9), QStringLiteral("Fahne/fahne0009"));
    QCOMPARE(frames.at(10), QStringLiteral("Fahne/fahne0010"));
    QCOMPARE(frames.at(29), QStringLiteral("Fahne/fahne0029"));
    names << frames;
    QImage first;
    for (const QString &name : qAsConst(names)) {
        const QImage image(QStringLiteral(":/rivarur/") + name + QStringLiteral(".png"));
        QVERIFY2(!image.isNull(), qPrintable(name));
        QVERIFY(image.hasAlphaChannel());
        if (name.startsWith(QLatin1String("Fahne/"))) {
            // The frames follow in order, so this is fahne0000: the size for all the others, and
            // after the loop the picture that fahne0001 must differ from.
            if (first.isNull())
                first = image;
            QCOMPARE(image.size(), first.size());
        }
    }
    // The flag frames wave: neighbouring frames differ.
    QVERIFY(QImage(QStringLiteral(":/rivarur/Fahne/fahne0001.png")) != first);
}

void TestRivArurItems::soundsLieInTheResources()
{
    RivArurSounds sounds;
    sounds.setFolder(testtools::buildPath("Kartovia/Ressourcen/"));
    // Walks the enum as integers, so its values must stay contiguous with Start and Question as
    // the ends; one added after Question would go unchecked.
    for (int s = RivArurSounds::Start; s <= RivArurSounds::Question; ++s) {
        QFile file(sounds.folder() + RivArurSounds::fileName(RivArurSounds::Sound(s)));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray head = file.read(44);
        QVERIFY(head.startsWith("RIFF"));
        // Bytes 4 to 7 of a RIFF file hold its length, which varies, so the comparison skips them.
        QCOMPARE(head.mid(8, 8), QByteArray("WAVEfmt "));
        QVERIFY(file.size() > 1000);
    }
}

void TestRivArurItems::gradeSoundsByGrade_data()
{
    QTest::addColumn<uint>("grade");
    QTest::addColumn<QString>("file");
    // Grades 0 and 7 lie just outside 1 to 6; the empty file name stands for "nothing is played".
    QTest::newRow("0") << 0u << QString();
    QTest::newRow("1") << 1u << "sounds/07_Note_1.wav";
    QTest::newRow("3") << 3u << "sounds/09_Note_3.wav";
    QTest::newRow("6") << 6u << "sounds/12_Note_6.wav";
    QTest::newRow("7") << 7u << QString();
}

void TestRivArurItems::gradeSoundsByGrade()
{
    QFETCH(uint, grade);
    QFETCH(QString, file);
    RivArurSounds sounds;
    // The folder need not exist: the signal carries the path asked for, so the test runs without
    // sound files.
    sounds.setFolder(QStringLiteral("/nonexistent/Ressourcen/"));
    QSignalSpy playing(&sounds, &RivArurSounds::signalPlaying);
    sounds.playGrade(grade);
    if (file.isEmpty()) {
        QCOMPARE(playing.count(), 0);
    } else {
        QCOMPARE(playing.count(), 1);
        QCOMPARE(playing.at(0).at(0).toString(), QStringLiteral("/nonexistent/Ressourcen/") + file);
    }
}

// QPixmap needs a GUI application, so the guiless main would not do here.
QTEST_MAIN(TestRivArurItems)
#include "tst_rivaruritems.moc"
