/*
 * Loads the board bridge as a shared library, feeds events into a simulated board driver and
 * checks the messages that a poll returns. The function pointers are bound once, and the driver
 * state is set back before each test. A test that expects messages first calls mInit with the
 * window, then queues events, then polls with the registered message id, since the bridge ignores
 * other ids. The test and the loaded library work on the same driver and window state, which is
 * how queued events reach the bridge. The global allocation operators are replaced as well, so
 * that one test can see which blocks a poll releases.
 */
#include "SmartBoardSdk.h"
#include "SmartBoardSdkControl.h"
#include "SmartboardMessage.h"
#include "Tafelbrug.h"
#include "WindowServices.h"

#include "../TestFolders.h"

#include <QtTest>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <limits>
#include <new>
#include <set>

// Records frees while watching, to see what the bridge releases on a poll.
namespace {
// On only around a single poll, because the operators below serve the whole test program.
bool gWatchFrees = false;
// A plain array, since a container would itself allocate and free inside operator delete and so
// call back into the recording.
void *gFreed[256];
int gFreedCount = 0;

// Keeps the address only. Null pointers are skipped, and frees beyond the 256th are not recorded.
void noteFree(void *p)
{
    if (gWatchFrees && p && gFreedCount < 256)
        gFreed[gFreedCount++] = p;
}
} // namespace

// Replaced together with delete so that both sides use malloc and free. Zero bytes become one,
// because malloc(0) may return null while new must return a valid pointer.
void *operator new(std::size_t size)
{
    if (void *p = std::malloc(size ? size : 1))
        return p;
    // Operator new reports failure by throwing; callers don't check for null.
    throw std::bad_alloc();
}
void *operator new[](std::size_t size)
{
    return operator new(size);
}
// The array and sized forms below all end up here, so each release is recorded exactly once. The
// address is noted before the block is given back.
void operator delete(void *p) noexcept
{
    noteFree(p);
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    operator delete(p);
}
// The size is not needed, as free finds the block by its address alone.
void operator delete(void *p, std::size_t) noexcept
{
    operator delete(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    operator delete(p);
}

using namespace SmartBoardSdkControl;

class TestTafelbrug : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void exportsResolveByName();
    void noBoardFailsCleanly();
    void boardZeroOfflineStillInitialises();
    void penStrokeGivesDownMoveUp();
    void toolsAndButtons();
    void feedLines_data();
    void feedLines();
    void desktopContactsBecomeClientPositions();
    void contactPositionsFromTheDriver_data();
    void contactPositionsFromTheDriver();
    void gestureAtExtremes();
    void gestures_data();
    void gestures();
    void pollWithForeignIdLeavesQueue();
    void emptyPollReleasesPreviousArray();

private:
    // Copies the messages out of the bridge's array, because the next poll releases both the array
    // and its entries. A null array, meaning no messages, gives an empty list.
    QList<SSmartboardMessage> poll(unsigned id);

    void *mLib = nullptr;
    InitSmartboardFn mInit = nullptr;
    GetSmartboardMessageFn mGet = nullptr;
    GetMessageNrFn mNr = nullptr;
    unsigned mBoardMessage = 0;
    // An arbitrary handle; the tests only pass it on and compare it.
    WindowHandle mWindow = reinterpret_cast<WindowHandle>(0x4711);
};

void TestTafelbrug::initTestCase()
{
    // Loaded by file name, the way the globe binds it.
    mLib = dlopen(
        QFile::encodeName(testtools::buildPath(TAFELBRUG_FILE)).constData(), RTLD_NOW | RTLD_LOCAL);
    // A failure in initTestCase makes Qt Test skip the test functions, so none of them calls into
    // a library that did not load.
    QVERIFY2(mLib, dlerror());
    // dlsym gives null for a name it can't find. That is not checked here but in
    // exportsResolveByName.
    mInit = reinterpret_cast<InitSmartboardFn>(dlsym(mLib, "InitSmartboard"));
    mGet = reinterpret_cast<GetSmartboardMessageFn>(dlsym(mLib, "GetSmartboardMessage"));
    mNr = reinterpret_cast<GetMessageNrFn>(dlsym(mLib, "GetMessageNr"));
    // Registering the same name again gives the same id, so this matches the one the bridge
    // answers to.
    mBoardMessage = WindowServices::registerWindowMessage("SBSDK_NEW_MESSAGE");
    // Windows gives registered window messages the ids 0xC000 to 0xFFFF.
    QVERIFY(mBoardMessage >= 0xC000 && mBoardMessage <= 0xFFFF);
}

void TestTafelbrug::init()
{
    // Comes first, so that the board settings below are made on a cleared driver.
    reset();
    setConnectedBoardCount(1);
    setBoardConnected(true);
    // Tests that move the client origin need not put it back, since it is set to zero here before
    // the next one.
    WindowServices::setClientOrigin(mWindow, 0, 0);
}

QList<SSmartboardMessage> TestTafelbrug::poll(unsigned id)
{
    QList<SSmartboardMessage> out;
    SSmartboardMessage **array = mGet(0, id);
    // The array has no count; a null entry marks its end.
    for (int i = 0; array && array[i]; ++i)
        out << *array[i];
    return out;
}

void TestTafelbrug::exportsResolveByName()
{
    QVERIFY(mInit);
    QVERIFY(mGet);
    QVERIFY(mNr);
    QCOMPARE(mNr(), 0);
    // Only the plain C names are exported. The mangled C++ member name must not be found.
    QVERIFY(!dlsym(mLib, "_ZN20CSmartBoardInterface14InitSmartBoardEPv"));
}

void TestTafelbrug::noBoardFailsCleanly()
{
    setConnectedBoardCount(0);
    queueContactDown(1, 2, 3);
    QVERIFY(!mInit(mWindow));
    // Even the right id gives nothing without a board. The driver's queue is not processed either,
    // so the event queued above is still pending afterwards.
    QVERIFY(!mGet(0, mBoardMessage));
    QCOMPARE(processDataCalls(), 0);
    QCOMPARE(pendingEvents(), 1);
}

void TestTafelbrug::boardZeroOfflineStillInitialises()
{
    // The board is counted but not connected. Initialising still succeeds and attaches the window,
    // but gestures are not registered and multi-pointer mode stays off.
    setBoardConnected(false);
    QVERIFY(mInit(mWindow));
    QCOMPARE(attachedWindow(), mWindow);
    QCOMPARE(gestureRegistrations(), 0);
    QVERIFY(!multiPointerMode());

    reset();
    setConnectedBoardCount(2);
    setBoardConnected(true);
    setGestureRegistrationResult(-5); // a refusal changes nothing
    QVERIFY(mInit(mWindow));
    // One registration for each of the two boards. The refused result neither stops the second one
    // nor keeps the modes below from being switched on.
    QCOMPARE(gestureRegistrations(), 2);
    QVERIFY(multiPointerMode());
    QVERIFY(multiPointContacts());
    queueContactDown(3, 4, 1);
    QCOMPARE(poll(mBoardMessage).size(), 1);
}

void TestTafelbrug::penStrokeGivesDownMoveUp()
{
    QVERIFY(mInit(mWindow));
    // The colour belongs to the pointer, here 7, and must be set before the contacts that should
    // carry it.
    setToolColor(7, 0x0000FFu);
    queueContactDown(10, 20, 7);
    queueContactMove(15, 26, 7);
    queueContactUp(16, 27, 7);

    // Calls the export directly instead of poll(), because the end mark and the raw bytes are what
    // is checked.
    SSmartboardMessage **array = mGet(0, mBoardMessage);
    QVERIFY(array);
    QVERIFY(array[0] && array[1] && array[2]);
    QVERIFY(!array[3]);

    // The globe's layout: pointer, status, type, x, y, colour, value, little-endian.
    const int32_t expected[3][7] = {
        {7, 0, 1, 10, 20, 0xFF, 0},
        {7, 0, 3, 15, 26, 0xFF, 0},
        {7, 0, 2, 16, 27, 0, 0},
    };
    for (int i = 0; i < 3; ++i) {
        // Seven fields of four bytes make 28. Both sides are compared as hex text, so a failure
        // prints readable bytes. The last row has colour 0: lifting the pen carries no colour.
        QByteArray bytes(28, '\0');
        for (int field = 0; field < 7; ++field)
            qToLittleEndian<int32_t>(expected[i][field], bytes.data() + 4 * field);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(array[i]), 28).toHex(), bytes.toHex());
    }
}

void TestTafelbrug::toolsAndButtons()
{
    QVERIFY(mInit(mWindow));
    // Only pointer 2 gets a colour, and only the pen message is expected to carry one.
    setToolColor(2, 0x00FF00u);
    queueToolPickUp(Tool::Pen, 2);
    queueToolPickUp(Tool::Eraser, 3);
    queueToolPickUp(Tool::None, 4);
    // A button has no pointer, so its number 16 arrives in status and pointer stays 0.
    queueBoardButton(16);

    const QList<SSmartboardMessage> got = poll(mBoardMessage);
    QCOMPARE(got.size(), 4);
    QCOMPARE(got[0].type, int(ESMARTBMSG_PEN));
    QCOMPARE(got[0].pointer, 2);
    QCOMPARE(got[0].color, 0x00FF00);
    QCOMPARE(got[1].type, int(ESMARTBMSG_ERASER));
    QCOMPARE(got[1].pointer, 3);
    QCOMPARE(got[1].color, 0);
    QCOMPARE(got[2].type, int(ESMARTBMSG_NOTOOL));
    QCOMPARE(got[2].pointer, 4);
    QCOMPARE(got[3].type, int(ESMARTBMSG_BOARD_BUTTON));
    QCOMPARE(got[3].status, 16);
    QCOMPARE(got[3].pointer, 0);
}

void TestTafelbrug::feedLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("accepted");
    // type, x, y, colour of the one message; no message when type is 0.
    QTest::addColumn<QList<int>>("message");
    QTest::newRow("pen") << QByteArray("pen 0xff00ff") << true
                         << QList<int> {ESMARTBMSG_PEN, 0, 0, 0xFF00FF};
    // A pen without a colour is accepted and counts as black.
    QTest::newRow("black pen") << QByteArray("pen") << true << QList<int> {ESMARTBMSG_PEN, 0, 0, 0};
    QTest::newRow("eraser") << QByteArray("eraser") << true
                            << QList<int> {ESMARTBMSG_ERASER, 0, 0, 0};
    // A trailing carriage return is ignored, as lines with Windows endings have one.
    QTest::newRow("notool") << QByteArray("notool\r") << true
                            << QList<int> {ESMARTBMSG_NOTOOL, 0, 0, 0};
    QTest::newRow("down") << QByteArray("down 760 540") << true
                          << QList<int> {ESMARTBMSG_DOWN, 760, 540, 0};
    // Tabs and repeated blanks separate words, and numbers may be negative or hexadecimal: 0x10 is
    // 16.
    QTest::newRow("move, tabs") << QByteArray("\tmove\t-3  0x10") << true
                                << QList<int> {ESMARTBMSG_MOVE, -3, 16, 0};
    QTest::newRow("up") << QByteArray("up 1 2") << true << QList<int> {ESMARTBMSG_UP, 1, 2, 0};
    // Comments and empty lines are accepted but queue nothing, whereas the refused lines further
    // down return false.
    QTest::newRow("comment") << QByteArray("# stroke") << true << QList<int> {0};
    QTest::newRow("empty") << QByteArray("  ") << true << QList<int> {0};
    QTest::newRow("unknown") << QByteArray("wave 1 2") << false << QList<int> {0};
    QTest::newRow("one number") << QByteArray("down 1") << false << QList<int> {0};
    QTest::newRow("three numbers") << QByteArray("move 1 2 3") << false << QList<int> {0};
    QTest::newRow("not a number") << QByteArray("up 1 2x") << false << QList<int> {0};
    // 99999999999 does not fit a 32-bit integer.
    QTest::newRow("far off") << QByteArray("down 1 99999999999") << false << QList<int> {0};
    // One above 0xFFFFFF, the largest colour of 24 bits.
    QTest::newRow("colour too large") << QByteArray("pen 0x1000000") << false << QList<int> {0};
    QTest::newRow("eraser with words") << QByteArray("eraser now") << false << QList<int> {0};
}

// The lines tools/boardfeed writes into the test feed, each queued as the board's event.
void TestTafelbrug::feedLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, accepted);
    QFETCH(QList<int>, message);
    QVERIFY(mInit(mWindow));
    QCOMPARE(queueFeedLine(line.toStdString()), accepted);
    const QList<SSmartboardMessage> got = poll(mBoardMessage);
    // Type 0 stands for both cases without a message: lines that were refused and accepted lines
    // with no content.
    if (message[0] == 0) {
        QVERIFY(got.isEmpty());
        return;
    }
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].type, message[0]);
    QCOMPARE(got[0].x, message[1]);
    QCOMPARE(got[0].y, message[2]);
    QCOMPARE(got[0].color, message[3]);
    // Lines from the feed name no pointer; their events use pointer 1.
    QCOMPARE(got[0].pointer, 1);
}

void TestTafelbrug::desktopContactsBecomeClientPositions()
{
    QVERIFY(mInit(mWindow));
    // Set after mInit, so the bridge has to look up the origin when it converts a position, not
    // when it initialises.
    WindowServices::setClientOrigin(mWindow, 100, 50);
    setToolColor(9, 0x123456u);
    WindowHandle other = reinterpret_cast<WindowHandle>(0x99);
    // A null window means desktop coordinates. Of these six contacts only down, move and up on the
    // desktop give messages; the one of another window and the hover and none states are dropped.
    queueContacts({
        CSBSDKContact(nullptr, SB_CONTACT_DOWN, 9, 480.0f, 290.0f),
        CSBSDKContact(nullptr, SB_CONTACT_MOVE, 9, 500.7f, 300.2f),
        CSBSDKContact(other, SB_CONTACT_MOVE, 9, 500.0f, 300.0f), // another window's contact
        CSBSDKContact(nullptr, SB_CONTACT_HOVER, 9, 1.0f, 1.0f),
        CSBSDKContact(nullptr, SB_CONTACT_NONE, 9, 1.0f, 1.0f),
        CSBSDKContact(nullptr, SB_CONTACT_UP, 9, 510.0f, 310.0f),
    });

    const QList<SSmartboardMessage> got = poll(mBoardMessage);
    QCOMPARE(got.size(), 3);
    QCOMPARE(got[0].type, int(ESMARTBMSG_DOWN));
    QCOMPARE(got[1].type, int(ESMARTBMSG_MOVE));
    // 500.7 loses its fraction and becomes 500, then 500 - 100 = 400. In the same way 300.2 gives
    // 300 - 50 = 250.
    QCOMPARE(got[1].x, 400);
    QCOMPARE(got[1].y, 250);
    QCOMPARE(got[1].color, 0x123456);
    QCOMPARE(got[2].type, int(ESMARTBMSG_UP));
    QCOMPARE(got[2].x, 410);
    QCOMPARE(got[2].y, 260);
}

void TestTafelbrug::contactPositionsFromTheDriver_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<int>("clientX"); // origin (100, 50), desktop 0..1919 x 0..1079
    QTest::addColumn<int>("clientY");

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Fractions are cut off, not rounded: 290.9 becomes 290 and then 240, where rounding would
    // give 241.
    QTest::newRow("inside") << 480.5f << 290.9f << true << 380 << 240;
    QTest::newRow("not a number") << nan << 10.0f << false << 0 << 0;
    QTest::newRow("infinite") << 10.0f << -inf << false << 0 << 0;
    // Values beyond the desktop are clamped to its last pixel before the origin is taken off: 1919
    // - 100 = 1819 and 1079 - 50 = 1029. Clamping has to come before the conversion to int, which
    // 3e38 does not fit.
    QTest::newRow("huge, on the far edge") << 3e38f << 2e9f << true << 1819 << 1029;
    // The near edge is 0, so the client position is 0 - 100 = -100 and 0 - 50 = -50.
    QTest::newRow("far left, on the near edge") << -1e30f << -5.0f << true << -100 << -50;
}

void TestTafelbrug::contactPositionsFromTheDriver()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, delivered);
    QFETCH(int, clientX);
    QFETCH(int, clientY);

    QVERIFY(mInit(mWindow));
    WindowServices::setClientOrigin(mWindow, 100, 50);
    WindowServices::setVirtualScreen({0, 0, 1919, 1079});
    queueContacts({CSBSDKContact(nullptr, SB_CONTACT_DOWN, 1, x, y)});
    const QList<SSmartboardMessage> got = poll(mBoardMessage);
    // Put back before the checks, because a failed QCOMPARE leaves the function at once and later
    // tests would keep the small screen.
    WindowServices::setVirtualScreen({INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX});
    QCOMPARE(got.size(), delivered ? 1 : 0);
    if (!delivered)
        return;
    QCOMPARE(got[0].x, clientX);
    QCOMPARE(got[0].y, clientY);
}

void TestTafelbrug::gestureAtExtremes()
{
    QVERIFY(mInit(mWindow));
    WindowServices::setClientOrigin(mWindow, -100, 50);
    // Past the 16-bit desktop: clamped before the origin is taken off.
    queueGesture(GesturePhase::Begin, 0, INT_MAX, INT_MIN, 0.0f, 0.0f);
    // A scale that is not a number is no gesture.
    queueGesture(GesturePhase::Continue, 1, 10, 10, 0.0f, std::numeric_limits<float>::quiet_NaN());
    const QList<SSmartboardMessage> got = poll(mBoardMessage);
    QCOMPARE(got.size(), 1);
    // 32767 + 100 = 32867 and -32768 - 50 = -32818. Both lie outside 16 bits, so the message
    // fields must be wider than the clamped desktop range.
    QCOMPARE(got[0].x, INT16_MAX + 100);
    QCOMPARE(got[0].y, INT16_MIN - 50);
}

void TestTafelbrug::gestures_data()
{
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type"); // 0: no message
    QTest::addColumn<float>("value");

    QTest::newRow("pan start") << 0 << 0 << 8 << 0.0f;
    // Kinds 0 to 3 give the types 8 to 11, that is 8 plus the kind. Scaling takes the second
    // queued number, 7, and rotating the first, 15.
    QTest::newRow("scale move takes b") << 1 << 1 << 9 << 7.0f;
    QTest::newRow("rotate move takes a") << 1 << 2 << 10 << 15.0f;
    QTest::newRow("kind 3 end") << 2 << 3 << 11 << 0.0f;
    QTest::newRow("unknown kind") << 1 << 4 << 0 << 0.0f;
}

void TestTafelbrug::gestures()
{
    QFETCH(int, phase);
    QFETCH(int, kind);
    QFETCH(int, type);
    QFETCH(float, value);

    QVERIFY(mInit(mWindow));
    WindowServices::setClientOrigin(mWindow, 100, 50);
    queueGesture(static_cast<GesturePhase>(phase), kind, 300, 200, 15.0f, 7.0f);

    const QList<SSmartboardMessage> got = poll(mBoardMessage);
    if (type == 0) {
        QVERIFY(got.isEmpty());
        return;
    }
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].type, type);
    QCOMPARE(got[0].status, phase);
    // The origin is taken off gesture positions as well: 300 - 100 = 200 and 200 - 50 = 150.
    QCOMPARE(got[0].x, 200);
    QCOMPARE(got[0].y, 150);
    float read;
    // The field carries the bit pattern of a float, so the bytes are copied; a conversion would
    // change the value.
    std::memcpy(&read, &got[0].value, sizeof read);
    QCOMPARE(read, value);
}

void TestTafelbrug::pollWithForeignIdLeavesQueue()
{
    QVERIFY(mInit(mWindow));
    queueContactDown(1, 1, 1);
    // Tries the neighbouring id, going back to 0xC000 at the top so that it stays among the
    // registered ids.
    QVERIFY(!mGet(0, mBoardMessage + 1 > 0xFFFF ? 0xC000 : mBoardMessage + 1));
    QVERIFY(!mGet(0, 0));
    QCOMPARE(pendingEvents(), 1);
    QCOMPARE(processDataCalls(), 0);
    // The event survived both foreign polls and is delivered as soon as the right id asks.
    QCOMPARE(poll(mBoardMessage).size(), 1);
}

void TestTafelbrug::emptyPollReleasesPreviousArray()
{
    QVERIFY(mInit(mWindow));
    queueContactDown(1, 1, 1);
    queueContactUp(2, 2, 1);
    SSmartboardMessage **array = mGet(0, mBoardMessage);
    QVERIFY(array && array[0] && array[1] && !array[2]);
    // Three blocks are expected back: the array and its two messages. From here on the addresses
    // serve only for comparison and are not followed.
    const std::set<void *> delivered {array, array[0], array[1]};

    gFreedCount = 0;
    // Watching covers the poll alone, so the sets built before and after it add no entries of
    // their own.
    gWatchFrees = true;
    SSmartboardMessage **next = mGet(0, mBoardMessage);
    gWatchFrees = false;

    // Nothing was queued, so the poll returns null, yet it must still release what the previous
    // one delivered.
    QVERIFY(!next);
    std::set<void *> freed(gFreed, gFreed + gFreedCount);
    // Other blocks may have been freed in the same poll, so the check is only that the three
    // delivered ones are among them.
    for (void *p : delivered)
        QVERIFY(freed.count(p));
}

QTEST_GUILESS_MAIN(TestTafelbrug)
#include "tst_tafelbrug.moc"
