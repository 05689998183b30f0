// The cover-flow wheel drawn for real into an OpenGL framebuffer under Xvfb: which place is
// in front, how the places are filled, how the ring turns and settles, and what ends up on
// screen after a drag.
#include "WheelTestTools.h"

#include "../../TestFolders.h"
#include "browser/imagewheel/TSVK_CImageWheel.h"
#include "browser/imagewheel/TSVK_CWheelSlot.h"

#include <QtTest>

#include <cmath>

namespace {

// The usual size of the shared view. makeWheel sets it again for every wheel, since
// narrowViewShrinksTheRing works with other sizes.
const int kWidth = 400;
const int kHeight = 250;

// Window position of a point of a place's picture rectangle, as it was last drawn.
QPoint onScreen(const TSVK_CWheelSlot *place, float x, float y)
{
    // Uses the projection kept from the last frame, so Display() must have run since the ring last
    // moved. The third value, the depth, is not needed.
    double w[3] = {};
    place->projection.Project({x, y, 0}, w);
    return QPoint(int(w[0]), int(w[1]));
}

// A point of a place's picture: the picture fills the lower half of its square, and the
// control bar covers the lower part of the front pictures.
QPoint pictureMiddle(const TSVK_CWheelSlot *place)
{
    return onScreen(place, 0, -10);
}

} // namespace

// The slots share one OpenGL context, one theme folder and one list of pictures, all made by
// initTestCase. Each wheel is built anew inside a slot, so angle, list and mouse state do not
// carry over, and it is gone before the context is.
class TestImageWheel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void frontAndBackFollowTheAngle_data();
    void frontAndBackFollowTheAngle();
    void placesAreFilledFromTheList_data();
    void placesAreFilledFromTheList();
    void jumpWrapsAnyPositionIntoTheList();
    void onlyJpegAndContainerPathsLoad();
    void dragNeedsTwoEntriesAndNoPlaceholderInFront();
    void ringSettlesOnMultiplesOfTwenty_data();
    void ringSettlesOnMultiplesOfTwenty();
    void heldArrowTurnsFastThenSlow();
    void narrowViewShrinksTheRing();
    void dragShowsTheFrontPictureCentred_data();
    void dragShowsTheFrontPictureCentred();
    void controlBarAndOneClickOnePicture();
    void plainArrowClickAtAnEndSpringsBack_data();
    void plainArrowClickAtAnEndSpringsBack();
    void arrowStepsAfterAJumpReachTheNeighbours_data();
    void arrowStepsAfterAJumpReachTheNeighbours();
    void textureLoadersPadAndKeepTheOldTexture();

private:
    // A wheel over count entries of solid colours, initialised in the context.
    std::unique_ptr<TSVK_CImageWheel> makeWheel(int count);
    // Draws frames until the wheel rests (or the limit passes); the number drawn.
    int runUntilRest(TSVK_CImageWheel &wheel, int limit = 3000);
    // List position whose colour is seen at a window point, the placeholder value, or -100 when no
    // known colour matches.
    int entryAt(const QPoint &p);

    WheelGlContext gl;
    QTemporaryDir dir;
    QString theme;
    QStringList pictures;
};

// Qt Test runs this slot first and skips the others if it fails, so they can rely on the context,
// the theme and the 40 pictures. Each picture has one colour of its own, which lets entryAt
// recognise an entry from a single pixel.
void TestImageWheel::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(gl.create(kWidth, kHeight), "no OpenGL 2.1 context with a framebuffer");
    theme = dir.filePath("theme");
    QVERIFY(writeTheme(theme));
    for (int i = 0; i < 40; ++i) {
        pictures << dir.filePath(QStringLiteral("T_map%1.ialpha").arg(i));
        QVERIFY(writeSolidIalpha(pictures.last(), entryColour(i)));
    }
}

// count may be at most 40, the number of pictures prepared. Folders and entries are set before the
// first Display(), which needs the context and fills the places; after it the arrow rectangles and
// projections can be used.
std::unique_ptr<TSVK_CImageWheel> TestImageWheel::makeWheel(int count)
{
    auto wheel = std::make_unique<TSVK_CImageWheel>();
    wheel->themeFolder = theme.toStdString();
    wheel->fontFolder = testtools::buildPath("Kartovia/data").toStdString();
    for (int i = 0; i < count; ++i)
        wheel->AddImage(pictures[i].toStdString(), QStringLiteral("map%1").arg(i).toStdString());
    gl.resize(kWidth, kHeight);
    wheel->Display();
    return wheel;
}

// Returns 0 if the wheel rests already. A result equal to limit means that it was still moving,
// which is why callers ask for less than 3000.
int TestImageWheel::runUntilRest(TSVK_CImageWheel &wheel, int limit)
{
    int frames = 0;
    while (wheel.isAnimating() && frames < limit) {
        wheel.Display();
        ++frames;
    }
    return frames;
}

int TestImageWheel::entryAt(const QPoint &p)
{
    const QColor c = gl.pixel(p.x(), p.y());
    if (nearColour(c, kPlaceholderColour))
        return TSVK_CWheelSlot::ELISTPOS_PLACEHOLDER;
    // Compares with all 40 colours, even when the wheel holds fewer entries, so a picture that
    // should not be there is named too. The first match within a tolerance of 6 wins.
    for (int i = 0; i < pictures.size(); ++i)
        if (nearColour(c, entryColour(i), 6))
            return i;
    // Differs from every list position and from the placeholder, so a wrong pixel cannot pass for
    // either.
    return -100;
}

// 18 places stand 20 degrees apart, and a growing angle brings lower place numbers to the front:
// 340 / 20 = 17 steps lead from place 0 to 18 - 17 = 1. The change comes halfway, so 9.9 still
// shows place 0 and 10.1 already 17. The back is 9 places on: (17 + 9) % 18 = 8.
void TestImageWheel::frontAndBackFollowTheAngle_data()
{
    QTest::addColumn<float>("theta");
    QTest::addColumn<int>("front");
    QTest::addColumn<int>("back");
    QTest::newRow("0") << 0.0f << 0 << 9;
    QTest::newRow("20") << 20.0f << 17 << 8;
    QTest::newRow("9.9") << 9.9f << 0 << 9;
    QTest::newRow("10.1") << 10.1f << 17 << 8;
    QTest::newRow("340") << 340.0f << 1 << 10;
    QTest::newRow("360") << 360.0f << 0 << 9;
}

void TestImageWheel::frontAndBackFollowTheAngle()
{
    QFETCH(float, theta);
    QFETCH(int, front);
    QFETCH(int, back);
    auto wheel = makeWheel(20);
    // Writing theta directly does not go through the mouse or a frame, so UpdateFront() has to
    // derive front and back from it before they are read.
    wheel->theta = theta;
    wheel->UpdateFront();
    QCOMPARE(wheel->frontPlace, front);
    QCOMPARE(wheel->backPlace, back);
    QVERIFY(wheel->Place(front)->isFront);
    QVERIFY(wheel->Place(back)->isBack);
    // Drawn from the back of the ring to the front, every place once.
    QCOMPARE(wheel->DrawingOrder().size(), size_t(18));
    // The front place comes last so that it is painted over its neighbours. Of the 18 places in
    // this order only 7 are drawn.
    QCOMPARE(wheel->DrawingOrder().front(), back);
    QCOMPARE(wheel->DrawingOrder().back(), front);
    QCOMPARE(wheel->DrawnPlaces().size(), size_t(7));
}

void TestImageWheel::placesAreFilledFromTheList_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("positions"); // list position per place after Init
    QList<int> five {0, 1, 2, 3, 4};
    for (int p = 5; p < 18; ++p)
        five << -2;
    QTest::newRow("5 entries: placeholders fill the ring") << 5 << five;
    QList<int> none;
    for (int p = 0; p < 18; ++p)
        none << -2;
    QTest::newRow("0 entries") << 0 << none;
    QList<int> twenty;
    // Places 0 to 8 take the entries from the start and places 9 to 17 those from the end: place 9
    // gets 20 - (18 - 9) = 11 and place 17 gets 19. Entries 9 and 10 have no place until the ring
    // turns.
    for (int p = 0; p < 18; ++p)
        twenty << (p <= 8 ? p : 20 - (18 - p));
    QTest::newRow("20 entries wrap: the last ones stand left of the first") << 20 << twenty;
}

void TestImageWheel::placesAreFilledFromTheList()
{
    QFETCH(int, count);
    QFETCH(QList<int>, positions);
    auto wheel = makeWheel(count);
    for (int p = 0; p < 18; ++p)
        QCOMPARE(wheel->Place(p)->listPosition, positions[p]);
    if (count > 0)
        QCOMPARE(wheel->Place(0)->id, std::string("map0"));
    // Place 17 must have a texture in every row, whether it shows an entry or a placeholder.
    QVERIFY(wheel->Place(17)->name != 0);
}

void TestImageWheel::jumpWrapsAnyPositionIntoTheList()
{
    auto wheel = makeWheel(20);
    // Positions wrap both ways in a list of 20: 60 is three full rounds and lands on 0, and -3
    // counts back from the end to 17.
    wheel->JumpTo(60);
    QCOMPARE(wheel->GetFrontListIndex(), 0);
    wheel->JumpTo(-3);
    QCOMPARE(wheel->GetFrontListIndex(), 17);
    wheel->Keyboard('b');
    QCOMPARE(wheel->GetFrontListIndex(), 10);
}

// An entry whose path is not loaded still takes its place in the list, with texture name 0, and
// does not stop the entries after it from loading.
void TestImageWheel::onlyJpegAndContainerPathsLoad()
{
    auto wheel = std::make_unique<TSVK_CImageWheel>();
    wheel->themeFolder = theme.toStdString();
    wheel->AddImage((theme + "/platzhalter_thumbnail.JPG").toStdString(), "a");
    wheel->AddImage((theme + "/tableau.png").toStdString(), "b");
    wheel->AddImage(pictures[2].toStdString(), "c");
    wheel->Display();
    QCOMPARE(wheel->Place(0)->name, 0u);
    QCOMPARE(wheel->Place(0)->listPosition, 0);
    QCOMPARE(wheel->Place(1)->name, 0u);
    QVERIFY(wheel->Place(2)->name != 0);
}

void TestImageWheel::dragNeedsTwoEntriesAndNoPlaceholderInFront()
{
    // With no entry or a single one there is nothing to turn to, so the drag must leave the angle
    // at 0.
    for (const int count : {0, 1}) {
        auto wheel = makeWheel(count);
        wheel->MouseLeftDown(400, 250);
        wheel->MouseMove(300, 250);
        QCOMPARE(wheel->theta, 0.0f);
    }
    auto wheel = makeWheel(5);
    wheel->MouseLeftDown(400, 250);
    wheel->MouseMove(370, 250);
    QVERIFY(wheel->theta != 0.0f);
    // 100 / 20 = 5 steps bring place 18 - 5 = 13 to the front, and the five entries fill only
    // places 0 to 4. The next frame notices this and starts the bounce.
    wheel->theta = 100; // place 13, a placeholder, in front
    wheel->Display();
    QVERIFY(wheel->bouncing);
    // While the ring bounces the mouse has no hold on it, although the button is still down. The
    // bounce then has to end on one of the five entries.
    const float before = wheel->theta;
    wheel->MouseMove(300, 250);
    QCOMPARE(wheel->theta, before);
    wheel->MouseLeftUp();
    runUntilRest(*wheel);
    QVERIFY(!wheel->bouncing);
    QVERIFY(wheel->GetFrontListIndex() >= 0 && wheel->GetFrontListIndex() < 5);
}

void TestImageWheel::ringSettlesOnMultiplesOfTwenty_data()
{
    // The ring goes to the nearest multiple of 20: 49.0 is 9 away from 40 and 11 from 60, while
    // 50.5 is 9.5 away from 60 and 10.5 from 40.
    QTest::addColumn<float>("theta");
    QTest::addColumn<float>("rest");
    QTest::newRow("40.3 falls back") << 40.3f << 40.0f;
    QTest::newRow("39.5 climbs") << 39.5f << 40.0f;
    QTest::newRow("49.0 falls to 40") << 49.0f << 40.0f;
    QTest::newRow("50.5 climbs to 60") << 50.5f << 60.0f;
}

void TestImageWheel::ringSettlesOnMultiplesOfTwenty()
{
    QFETCH(float, theta);
    QFETCH(float, rest);
    auto wheel = makeWheel(20);
    wheel->theta = theta;
    // runUntilRest draws only while the wheel says that it is animating, so the wheel is told
    // about the angle set from outside.
    wheel->Invalidate();
    QVERIFY(runUntilRest(*wheel) < 3000);
    // The final angle must be the multiple itself. A rest just beside it would add up over many
    // turns and push the front picture off the centre.
    QCOMPARE(wheel->theta, rest);
}

// Holding the left arrow raises theta by 0.8 a frame until another place is in front, and by 0.4 a
// frame from then on.
void TestImageWheel::heldArrowTurnsFastThenSlow()
{
    auto wheel = makeWheel(20);
    wheel->Display();
    const TSVK_CFloatRect left = wheel->LeftArrowRect();
    QVERIFY(left.x1 > left.x0);
    wheel->MouseLeftDown(int((left.x0 + left.x1) / 2), int((left.y0 + left.y1) / 2));
    QVERIFY(wheel->holdLeft);
    // The place in front when the button went down; the slower speed begins once the ring has left
    // it.
    const int target = wheel->frontPlace;
    float before = wheel->theta;
    wheel->Display();
    QVERIFY(qAbs(wheel->theta - before - 0.8f) < 1e-3f);
    // The front changes past 10 degrees, so at 0.8 a frame this takes 13 frames: 12 reach 9.6 and
    // the next one 10.4.
    while (wheel->frontPlace == target)
        wheel->Display();
    before = wheel->theta;
    wheel->Display();
    QVERIFY(qAbs(wheel->theta - before - 0.4f) < 1e-3f);
    wheel->MouseLeftUp();
    QVERIFY(!wheel->holdLeft && !wheel->holdRight);
}

// A view 1200 wide gets the scale 1.15. At 800 it is half the width over 500 and 1.2, thus 400 /
// 500 / 1.2 = 0.667, and lowering the height from 500 to 200 does not change it.
void TestImageWheel::narrowViewShrinksTheRing()
{
    TSVK_CImageWheel wheel;
    wheel.themeFolder = theme.toStdString();
    gl.resize(1200, 600);
    wheel.Display();
    QCOMPARE(wheel.wheelScale, 1.15f);
    gl.resize(800, 500);
    wheel.Display();
    QVERIFY(qAbs(wheel.wheelScale - 400.0f / 500.0f / 1.2f) < 1e-6f);
    gl.resize(800, 200);
    wheel.Display();
    QVERIFY(qAbs(wheel.wheelScale - 400.0f / 500.0f / 1.2f) < 1e-6f);
    // The context is shared, so the usual size is put back.
    gl.resize(kWidth, kHeight);
}

void TestImageWheel::dragShowsTheFrontPictureCentred_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("3 entries") << 3;
    QTest::newRow("18 entries") << 18;
    QTest::newRow("40 entries") << 40;
}

void TestImageWheel::dragShowsTheFrontPictureCentred()
{
    QFETCH(int, count);
    auto wheel = makeWheel(count);
    // Drag to the left: higher list positions come to the front.
    wheel->MouseLeftDown(600, 250);
    // 30 moves of 10 each with a frame after every one, so the ring turns and refills its places
    // during the drag as it does for a user.
    for (int x = 590; x >= 300; x -= 10) {
        wheel->MouseMove(x, 250);
        wheel->Display();
    }
    wheel->MouseLeftUp();
    QVERIFY(runUntilRest(*wheel) < 3000);
    QCOMPARE(std::fmod(wheel->theta, 20.0f), 0.0f);

    const int front = wheel->GetFrontListIndex();
    // The drag must have left entry 0. With 3 entries it may run past the end of the list, and
    // then the ring has to come back to a real entry.
    QVERIFY2(front >= 1 && front < count, qPrintable(QString::number(front)));
    const TSVK_CWheelSlot *frontPlace = wheel->Place(wheel->frontPlace);
    const QPoint middle = pictureMiddle(frontPlace);
    // Projected positions are cut to whole pixels, hence the 2 pixels of play.
    QVERIFY2(qAbs(middle.x() - kWidth / 2) <= 2, qPrintable(QString::number(middle.x())));
    QCOMPARE(entryAt(middle), front);

    // The neighbours: further entries, or the placeholder once the list has ended.
    for (const int side : {-1, 1}) {
        // Adding 18 keeps the sum from going negative when place 0 is in front: (0 + 18 - 1) % 18
        // = 17.
        const TSVK_CWheelSlot *place = wheel->Place((wheel->frontPlace + 18 + side) % 18);
        const int shown = entryAt(pictureMiddle(place));
        const int next = front + side;
        int expected = next;
        // A list shorter than the ring ends in placeholders, while a longer or equal one closes to
        // a circle: with 18 entries and 17 in front, the right neighbour is (18 + 18) % 18 = 0.
        if (count < 18 && (next < 0 || next >= count))
            expected = TSVK_CWheelSlot::ELISTPOS_PLACEHOLDER;
        else if (count >= 18)
            expected = (next + count) % count;
        // The pixel and the wheel's own record are checked separately, since a place could hold
        // the right number and still show an old texture.
        QCOMPARE(shown, expected);
        QCOMPARE(place->listPosition, expected);
    }
}

void TestImageWheel::controlBarAndOneClickOnePicture()
{
    auto wheel = makeWheel(20);
    wheel->Display();
    const TSVK_CFloatRect left = wheel->LeftArrowRect();
    const TSVK_CFloatRect right = wheel->RightArrowRect();
    QVERIFY(nearColour(
        gl.pixel(int((left.x0 + left.x1) / 2), int((left.y0 + left.y1) / 2)), kArrowColour, 20));
    // The bar lies 150 units of t below the arrows and is 114 units high.
    const float t = kHeight / 500.0f * wheel->wheelScale;
    // 57 is half the height of 114, so the probe hits the middle of the bar, 150 - 57 = 93 units
    // of t below the lower edge of the arrows.
    QVERIFY(nearColour(gl.pixel(kWidth / 2, int(left.y0 - 150 * t + 57 * t)), kBarColour, 20));
    QVERIFY(right.x1 > kWidth / 2 && left.x0 < kWidth / 2);

    const int before = wheel->GetFrontListIndex();
    wheel->MouseLeftDown(int((right.x0 + right.x1) / 2), int((right.y0 + right.y1) / 2));
    wheel->Display();
    // While the right arrow is held, the left one shows its pressed picture.
    QVERIFY(nearColour(gl.pixel(int((left.x0 + left.x1) / 2), int((left.y0 + left.y1) / 2)),
        kPressedArrowColour, 20));
    wheel->MouseLeftUp();
    QVERIFY(runUntilRest(*wheel) < 3000);
    // One frame ran while the arrow was down, yet the click must move the ring by exactly one
    // entry and not let it coast further.
    QCOMPARE(wheel->GetFrontListIndex(), before + 1);
    QCOMPARE(std::fmod(wheel->theta, 20.0f), 0.0f);
}

void TestImageWheel::plainArrowClickAtAnEndSpringsBack_data()
{
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("rightArrow");
    QTest::newRow("last entry, right arrow") << 3 << true;
    QTest::newRow("first entry, left arrow") << 0 << false;
}

// A click on an arrow that ends before any frame runs (a quick tap) turns towards the free
// places past the list's end; the ring springs back and rests on the end entry again.
void TestImageWheel::plainArrowClickAtAnEndSpringsBack()
{
    QFETCH(int, end);
    QFETCH(bool, rightArrow);
    auto wheel = makeWheel(4);
    const TSVK_CFloatRect left = wheel->LeftArrowRect();
    const TSVK_CFloatRect right = wheel->RightArrowRect();
    // held: frames run while the arrow is down, as when the user holds it.
    const auto click = [&wheel](const TSVK_CFloatRect &arrow, bool held) {
        wheel->MouseLeftDown(int((arrow.x0 + arrow.x1) / 2), int((arrow.y0 + arrow.y1) / 2));
        if (held)
            wheel->Display();
        wheel->MouseLeftUp();
    };
    // The last turn went the other way, so the wheel's remembered direction points away from
    // this end.
    wheel->JumpTo(rightArrow ? 2 : 1);
    QVERIFY(runUntilRest(*wheel) < 3000);
    click(rightArrow ? left : right, true);
    QVERIFY(runUntilRest(*wheel) < 3000);
    wheel->JumpTo(end);
    QVERIFY(runUntilRest(*wheel) < 3000);
    QCOMPARE(wheel->GetFrontListIndex(), end);

    click(rightArrow ? right : left, false);
    QVERIFY2(runUntilRest(*wheel) < 3000, "the ring drifts on through the free places");
    QCOMPARE(wheel->GetFrontListIndex(), end);
}

void TestImageWheel::arrowStepsAfterAJumpReachTheNeighbours_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<float>("angle"); // where earlier turns left the ring when the jump comes
    QTest::addColumn<int>("jump");
    QTest::addColumn<bool>("rightArrow");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("held"); // one frame runs while the arrow is down
    QTest::newRow("40 entries, at 0, jump 30, left") << 40 << 0.0f << 30 << false << 6 << false;
    QTest::newRow("40 entries, at 40, jump 20, left") << 40 << 40.0f << 20 << false << 3 << false;
    QTest::newRow("40 entries, at 100, jump 5, left held")
        << 40 << 100.0f << 5 << false << 5 << true;
    QTest::newRow("40 entries, at 0, jump 30, right") << 40 << 0.0f << 30 << true << 6 << false;
    QTest::newRow("40 entries, at 100, jump 10, right") << 40 << 100.0f << 10 << true << 6 << false;
    // The steps pass the start of the list: from 1 to 0, 19, 18 and 17.
    QTest::newRow("20 entries, at 340, jump 1, left past the first")
        << 20 << 340.0f << 1 << false << 4 << false;
    // Ten entries do not fill the ring, so this row and the next stop exactly at an end, where the
    // following step would meet a placeholder.
    QTest::newRow("10 entries, at 0, jump 9, left to the first")
        << 10 << 0.0f << 9 << false << 9 << false;
    QTest::newRow("10 entries, at 60, jump 0, right to the last")
        << 10 << 60.0f << 0 << true << 9 << false;
}

// The user picks an entry in the table (a jump, the ring does not turn) and clicks an arrow
// again and again: every click brings the next neighbour to the front, wherever the ring
// stood.
void TestImageWheel::arrowStepsAfterAJumpReachTheNeighbours()
{
    QFETCH(int, count);
    QFETCH(float, angle);
    QFETCH(int, jump);
    QFETCH(bool, rightArrow);
    QFETCH(int, steps);
    QFETCH(bool, held);
    auto wheel = makeWheel(count);
    // A multiple of 20 is a place of rest. The jump then has to lay the list around the place that
    // stands in front: at 40 degrees, entry 20 belongs to place 18 - 2 = 16.
    wheel->theta = angle;
    wheel->UpdateFront();
    wheel->JumpTo(jump);
    QVERIFY(runUntilRest(*wheel) < 3000);
    QCOMPARE(wheel->theta, angle);
    QCOMPARE(wheel->GetFrontListIndex(), jump);
    const TSVK_CFloatRect arrow = rightArrow ? wheel->RightArrowRect() : wheel->LeftArrowRect();
    for (int step = 1; step <= steps; ++step) {
        const float from = wheel->theta;
        wheel->MouseLeftDown(int((arrow.x0 + arrow.x1) / 2), int((arrow.y0 + arrow.y1) / 2));
        if (held)
            wheel->Display();
        wheel->MouseLeftUp();
        QVERIFY(runUntilRest(*wheel) < 3000);
        // The remainder of a negative number is negative in C++, so count is added and the
        // remainder taken again: 1 - 4 = -3 gives -3 + 20 = 17.
        const int expected = ((jump + (rightArrow ? step : -step)) % count + count) % count;
        QVERIFY2(wheel->GetFrontListIndex() == expected,
            qPrintable(QStringLiteral("step %1 from %2 degrees: entry %3 in front, not %4")
                           .arg(step)
                           .arg(double(from))
                           .arg(wheel->GetFrontListIndex())
                           .arg(expected)));
        QCOMPARE(std::fmod(wheel->theta, 20.0f), 0.0f);
    }
}

void TestImageWheel::textureLoadersPadAndKeepTheOldTexture()
{
    TSVK_CGL_Texture texture;
    LoadIalphaTexture(texture, pictures[0].toLocal8Bit().constData());
    QVERIFY(texture.name != 0);
    QCOMPARE(texture.width, 512);
    QCOMPARE(texture.height, 512);
    QCOMPARE(texture.bits, 32);
    const unsigned int name = texture.name;
    // A file that cannot be read must not cost the texture its picture, so the old name has to
    // stay valid.
    LoadJpegTexture(texture, dir.filePath("missing.jpg").toLocal8Bit().constData());
    QCOMPARE(texture.name, name);
    // A JPEG loses its black to transparency.
    LoadJpegTexture(texture, (theme + "/platzhalter_thumbnail.jpg").toLocal8Bit().constData());
    QVERIFY(texture.name != 0);
    QCOMPARE(texture.bits, 32);
    QVERIFY(texture.LoadPng((theme + "/tableau.png").toLocal8Bit().constData()));
    QCOMPARE(texture.width, 1024);
    TSVK_CFloatRect region;
    // The texture coordinates divide by the texture size, here 256 rows, and swap top and bottom:
    // y0 comes from pixel row 229 and y1 from row 115.
    texture.PixelRectToTexRect({0, 115, 1023, 229}, region);
    QCOMPARE(region.y0, 229.0f / 256.0f);
    QCOMPARE(region.y1, 115.0f / 256.0f);
    // Resets the name to 0, so the record no longer points to a texture that is gone.
    texture.Delete();
    QCOMPARE(texture.name, 0u);
}

QTEST_MAIN(TestImageWheel)
#include "tst_imagewheel.moc"
