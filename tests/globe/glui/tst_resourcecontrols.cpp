// The controls without drawing: alignment and stretching, hit testing by exception, buttons,
// groups and sliders, showing and hiding, searches, text fields, list boxes and fading. Trees
// come from small resource files read by the real reader.
#include "GluiTestTools.h"

#include "glui/CG3DResourceBox.h"
#include "glui/CG3DResourceButton.h"
#include "glui/CG3DResourceImage.h"
#include "glui/CG3DResourceKnot.h"
#include "glui/CG3DResourceScrollList.h"

#include <QtTest>

using gluitest::crlf;

// Each private slot runs as its own case, with init and cleanup around it and around every data
// row, so no list or window carries over. Most cases write a small tree with load, run Adjust for
// the layout, then click, drag or hover and compare public fields. The rest build a control on the
// stack and set by hand the fields that a file and a layout would have filled.
class TestResourceControls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void alignment_data();
    void alignment();
    void stretchTakesTheOffsetScale();
    void rightObjectFollowsThePreviousEntry();
    void laterButtonIsHitFirstUnlessReversed_data();
    void laterButtonIsHitFirstUnlessReversed();
    void roundButtonAndDisk_data();
    void roundButtonAndDisk();
    void rolloverAndTimerResults();
    void sliderKnobFollowsDrag_data();
    void sliderKnobFollowsDrag();
    void buttonClicks();
    void groupReleasesOtherMembers();
    void rolloverStateNeedsARollRectangle();
    void showChildrenRespectsKinds();
    void searchIsDepthFirst();
    void typeNames();
    void textFieldClicksAndKeys();
    void textFieldTakesUmlauts();
    void listBoxRowsAndScrolling();
    void listBoxInertia();
    void listBoxClickSelectsOnlyWithoutDrag();
    void listBoxDraggedAfterRowScrollingHitsTheRowsItDraws();
    void fadesAreClampedWhereTheTypeSaysSo();
    void imageTextureRectangles();

private:
    bool load(const QByteArray &body);
    QString hover(int x, int y);

    // Shared by the whole run, unlike the window and list; load overwrites the same t.r3d in it
    // each time.
    QTemporaryDir mDir;
    std::unique_ptr<gluitest::SWindow> mWindow;
    std::unique_ptr<CG3DResourceList> mList;
};

void TestResourceControls::init()
{
    // QVERIFY returns from init on failure, and Qt Test then skips the test function, so the
    // pointers below are set whenever a test body runs.
    QVERIFY(mDir.isValid());
    mWindow = std::make_unique<gluitest::SWindow>(1000, 800);
    mList = std::make_unique<CG3DResourceList>();
}

void TestResourceControls::cleanup()
{
    // The list goes before the window, the reverse of the order in init, so it is never left
    // without the window it was made under.
    mList.reset();
    mWindow.reset();
}

bool TestResourceControls::load(const QByteArray &body)
{
    // The preamble defines colour C and opens the root knot R. A body that begins with CHILD lines
    // therefore adds children to R until its first NAME line opens another resource.
    gluitest::writeFile(mDir, "t.r3d", crlf("COLOR\tC\t1\t0\t0\t1\nNAME\tROOT\tR\n" + body));
    const QString error = gluitest::readError(*mList, mDir.filePath("t.r3d"));
    // The caller's QVERIFY only reports that load returned false, so the reader's own message is
    // logged here.
    if (!error.isEmpty())
        qWarning() << error;
    return error.isEmpty();
}

// Returns the name of the resource under the point, or a null string when nothing is hit. It is a
// real rollover, so it also changes the hover state, button states and a list box's current row.
QString TestResourceControls::hover(int x, int y)
{
    mList->Rollover(SResPoint {x, y});
    return mList->Hovered() ? QString::fromStdString(mList->Hovered()->mName) : QString();
}

void TestResourceControls::alignment_data()
{
    QTest::addColumn<QByteArray>("align");
    QTest::addColumn<QPointF>("place");
    // A box of 50 x 20 in a frame of 101 x 51 placed at (10, 20).
    QTest::newRow("left top") << QByteArray("LEFT_TOP") << QPointF(10, 20);
    // Half the spare room is added to the frame's place and the fraction dropped: x is 10 + (101 -
    // 50) / 2 = 10 + 25, y is 20 + (51 - 20) / 2 = 20 + 15.
    QTest::newRow("centre centre truncates") << QByteArray("CENTER_CENTER") << QPointF(35, 35);
    QTest::newRow("right bottom") << QByteArray("RIGHT_BOTTOM") << QPointF(61, 51);
    QTest::newRow("right centre") << QByteArray("RIGHT_CENTER") << QPointF(61, 35);
    QTest::newRow("centre bottom") << QByteArray("CENTER_BOTTOM") << QPointF(35, 51);
    // The full frame height is added to its top: 20 + 51 = 71, so the box begins where the frame
    // ends.
    QTest::newRow("one parent height down") << QByteArray("LEFT_BOTTOM2") << QPointF(10, 71);
}

void TestResourceControls::alignment()
{
    QFETCH(QByteArray, align);
    QFETCH(QPointF, place);
    QVERIFY(load("CHILD\tF\t10\t20\tLEFT_TOP\nNAME\tFRAME\tF\nFRECT\t0\t0\t101\t51\tLEFT_TOP\n"
                 "CHILD\tB\t0\t0\t"
        + align + "\nNAME\tBOX\tB\nFRECT\t0\t0\t50\t20\tLEFT_TOP\n"));
    // Places are absolute, with the frame's (10, 20) already added, and are filled in once load
    // returns; no Adjust is needed to read them.
    const CG3DResChild *b = mList->SearchChild("B");
    QCOMPARE(QPointF(b->mPos.x, b->mPos.y), place);
    QCOMPARE(b->mWidth, 50.0f);
}

void TestResourceControls::stretchTakesTheOffsetScale()
{
    QVERIFY(load("CHILD\tF\nNAME\tFRAME\tF\nFRECT\t0\t0\t400\t300\tLEFT_TOP\n"
                 "CHILD\tB\nSCALE\t2\t2\nSTRETCH\tSTRETCH_XY\n"
                 "NAME\tBOX\tB\nFRECT\t0\t0\t100\t50\tLEFT_TOP\n"));
    // The entry's own scale of 2 makes the box 200 x 100 first, and stretching covers the rest:
    // 400 / 200 = 2 across and 300 / 100 = 3 down. mWidth holds the 200 from before the stretch.
    const CG3DResChild *b = mList->SearchChild("B");
    QCOMPARE(b->mPos.sx, 2.0f);
    QCOMPARE(b->mPos.sy, 3.0f);
    QCOMPARE(b->mWidth, 200.0f);
}

void TestResourceControls::rightObjectFollowsThePreviousEntry()
{
    QVERIFY(load("CHILD\tA\t5\t5\tLEFT_TOP\nCHILD\tB\t2\t0\tRIGHT_OBJECT\n"
                 "CHILD\tC\t0\t3\tBOTTOM_OBJECT\n"
                 "NAME\tBOX\tA\nFRECT\t0\t0\t30\t10\tLEFT_TOP\n"
                 "NAME\tBOX\tB\nFRECT\t0\t0\t20\t10\tLEFT_TOP\nCHILD\tD\t0\t15\tLEFT_TOP\n"
                 "NAME\tBOX\tC\nFRECT\t0\t0\t20\t10\tLEFT_TOP\n"
                 "NAME\tBOX\tD\nFRECT\t0\t0\t5\t8\tLEFT_TOP\n"));
    // A starts at 5 and is 30 wide, so it ends at 35; B's own offset of 2 is counted from there.
    QCOMPARE(mList->SearchChild("B")->mPos.x, 37.0f);
    // Layout aligns B's child D right after B, so C follows D: D's place 15, its height 8.
    QCOMPARE(mList->SearchChild("C")->mPos.y, 3.0f + 15.0f + 8.0f);
}

void TestResourceControls::laterButtonIsHitFirstUnlessReversed_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QString>("hit");
    QTest::newRow("last drawn is tested first") << QByteArray() << "Second";
    QTest::newRow("reverse tests the first first") << QByteArray("STATUS\tREVERSE\n") << "First";
}

void TestResourceControls::laterButtonIsHitFirstUnlessReversed()
{
    QFETCH(QByteArray, status);
    QFETCH(QString, hit);
    // The status line follows CHILD K and so belongs to the knot's entry. Both buttons share one
    // 40 x 40 box: First covers 0 to 40 and Second 10 to 50, so (20, 20) lies in both and the test
    // order decides, while (5, 5) lies in First alone.
    QVERIFY(load("CHILD\tK\n" + status
        + "NAME\tKNOT\tK\nCHILD\tFirst\t0\t0\tLEFT_TOP\nCHILD\tSecond\t10\t10\tLEFT_TOP\n"
          "NAME\tBUTTON\tFirst\nREF\tBx\nNAME\tBUTTON\tSecond\nREF\tBx\n"
          "NAME\tBOX\tBx\nFRECT\t0\t0\t40\t40\tLEFT_TOP\nCOLORREF\tBOXCOLOR\tC\t0\n"));
    mList->Adjust();
    QCOMPARE(hover(20, 20), hit);
    QCOMPARE(hover(5, 5), QStringLiteral("First"));
}

void TestResourceControls::roundButtonAndDisk_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("hit");
    QTest::newRow("corner of a round button") << 0 << 0 << QString();
    // The centre of the 40 x 40 box is (20, 20). This point is 15 away, inside the radius of 20;
    // the corner above is about 28 away and misses although it lies in the box.
    QTest::newRow("inside the radius") << 20 << 35 << "Round";
    // The disk is hit around its place with the unscaled radius, though drawn below it.
    QTest::newRow("disk near its place") << 300 << 309 << "Disk";
    // 15 below the place is outside the radius of 10, while the 9 of the row above is inside.
    QTest::newRow("disk where it is drawn") << 300 << 315 << QString();
}

void TestResourceControls::roundButtonAndDisk()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, hit);
    QVERIFY(load("CHILD\tRound\nNAME\tBUTTON\tRound\nREF\tBx\nBRADIUS\t20\n"
                 "NAME\tBOX\tBx\nFRECT\t0\t0\t40\t40\tLEFT_TOP\n"
                 "NAME\tDISK\tDisk\nRADIUS\t10\n"));
    mList->Adjust();
    // The x value picks the half of the test: small values go through the list to the button, 300
    // goes straight to the disk.
    if (x < 300) {
        QCOMPARE(hover(x, y), hit);
        return;
    }
    // Disks are not made hit-testable by the reader; their own test decides.
    CG3DResource *disk = mList->SearchResource("Disk");
    QString got;
    // Inside has no result to check: a hit is thrown as an object carrying the resource, and a
    // miss simply returns. Then got stays null, which matches the empty string the miss row
    // expects.
    try {
        disk->Inside(SResRect {300, 300, 1, 1}, SResPoint {x, y});
    } catch (const CInsideObject &inside) {
        got = QString::fromStdString(inside.mResource->mName);
    }
    QCOMPARE(got, hit);
}

void TestResourceControls::rolloverAndTimerResults()
{
    QVERIFY(load("CHILD\tBt\nNAME\tBUTTON\tBt\nREF\tBx\nTOOLTIPP\tTip\n"
                 "NAME\tBOX\tBx\nFRECT\t0\t0\t40\t40\tLEFT_TOP\nNAME\tSTRING\tTip\n"));
    mList->Adjust();
    QCOMPARE(mList->Rollover(SResPoint {10, 10}), 1);
    // Three timer steps on the same resource: 1, 0, 0 and a count of 2.
    QCOMPARE(mList->Timer(), 1);
    QCOMPARE(mList->Timer(), 0);
    QCOMPARE(mList->Timer(), 0);
    // The first step after the pointer reaches a new resource reports it with 1 and is not
    // counted, so three calls give 2.
    QCOMPARE(mList->HoverSteps(), 2);
    // Nothing under the pointer: 1 while the hover clears, then 0.
    QCOMPARE(mList->Rollover(SResPoint {500, 500}), 1);
    QCOMPARE(mList->Rollover(SResPoint {500, 500}), 0);

    // The tooltip appears after the window record's delay and hides on the next hover test.
    mWindow->mRecord.mTooltipDelay = 3;
    mList->Rollover(SResPoint {10, 10});
    // The TOOLTIPP line becomes a child entry of the button, its first here. Bit 0x2 of mStatus
    // marks an entry as shown, in this and the later tests.
    const CG3DResChild *tip = mList->SearchResource("Bt")->mChildren[0].get();
    QCOMPARE(tip->mStatus & 0x2u, 0u);
    // Four calls, because the first one is not counted: the count runs 0, 1, 2, 3 and so comes to
    // the delay of 3.
    for (int i = 0; i < 4; ++i)
        mList->Timer();
    QCOMPARE(tip->mStatus & 0x22u, 0x22u);
    // The pointer has not moved off the button; a repeated hover test at the same point is enough
    // to hide the tooltip.
    mList->Rollover(SResPoint {10, 10});
    QCOMPARE(tip->mStatus & 0x2u, 0u);
}

void TestResourceControls::sliderKnobFollowsDrag_data()
{
    QTest::addColumn<float>("drag");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("knob");
    // The slider starts at x = 100 and its knob travels 200, so the value is (150 - 100) / 200 =
    // 0.25. In the rows below, 20 and 900 would give -0.4 and 4 and are held to 0 and 1, which
    // keeps the knob between 100 and 300.
    QTest::newRow("a quarter along") << 150.0f << 0.25f << 150.0f;
    QTest::newRow("before the start") << 20.0f << 0.0f << 100.0f;
    QTest::newRow("past the end") << 900.0f << 1.0f << 300.0f;
}

void TestResourceControls::sliderKnobFollowsDrag()
{
    QFETCH(float, drag);
    QFETCH(float, value);
    QFETCH(float, knob);
    QVERIFY(load("CHILD\tS\t100\t50\tLEFT_TOP\nNAME\tSLIDER\tS\nREF\tBx\n"
                 "SLIDERLIMIT\tHORIZONTAL\t200\nNAME\tBOX\tBx\nFRECT\t0\t0\t10\t10\tLEFT_TOP\n"));
    auto *s = static_cast<CG3DResourceSlider *>(mList->SearchResource("S"));
    // A slider's Drag takes the pointer's coordinate, not a distance as a list box's Drag does.
    // The Adjust that follows carries the knob's new place into the child entry checked last.
    s->Drag(drag);
    mList->Adjust();
    QCOMPARE(s->mValue, value);
    QCOMPARE(s->mKnobPos, knob);
    QCOMPARE(mList->SearchChild("S")->mPos.x, knob);
}

void TestResourceControls::buttonClicks()
{
    // The box has a colour for each of the states 0, 1 and 2, so no state is refused for want of
    // something to draw. Plain and Once each have a child to show whether a click reveals it.
    QVERIFY(load("CHILD\tPlain\nCHILD\tOnce\nCHILD\tRadio\n"
                 "NAME\tBUTTON\tPlain\nREF\tBx\nCHILD\tPlainKid\n"
                 "NAME\tBUTTON\tOnce\nREF\tBx\nBTPROP\tNOACTIVE\nCHILD\tOnceKid\n"
                 "NAME\tBUTTON\tRadio\nREF\tBx\nBTPROP\tRADIO\n"
                 "NAME\tKNOT\tPlainKid\nNAME\tKNOT\tOnceKid\n"
                 "NAME\tBOX\tBx\nFRECT\t0\t0\t40\t40\tLEFT_TOP\nCOLORREF\tBOXCOLOR\tC\t0\n"
                 "COLORREF\tBOXCOLOR\tC\t1\nCOLORREF\tBOXCOLOR\tC\t2\n"));
    // The cast is unchecked, so a name passed here must belong to a BUTTON in the tree above.
    auto button = [this](const char *name) {
        return static_cast<CG3DResourceButton *>(mList->SearchResource(name));
    };
    // A plain button latches and shows its children; a second click releases and hides them.
    button("Plain")->Click(*mList);
    QCOMPARE(button("Plain")->mState, 2);
    QCOMPARE(button("Plain")->mChildren[0]->mStatus & 0x2u, 0x2u);
    button("Plain")->Click(*mList);
    QCOMPARE(button("Plain")->mState, 0);
    QCOMPARE(button("Plain")->mChildren[0]->mStatus & 0x2u, 0u);
    // "NOACTIVE" never stays pressed but still shows its children.
    button("Once")->Click(*mList);
    QCOMPARE(button("Once")->mState, 0);
    QCOMPARE(button("Once")->mChildren[0]->mStatus & 0x2u, 0x2u);
    // "RADIO" stays latched when clicked again, and is not cleared.
    button("Radio")->Click(*mList);
    button("Radio")->Click(*mList);
    QCOMPARE(button("Radio")->mState, 2);
    // A true result does not mean that the button was released: the state is still 2 afterwards.
    QVERIFY(button("Radio")->ClearButton());
    QCOMPARE(button("Radio")->mState, 2);
}

void TestResourceControls::groupReleasesOtherMembers()
{
    // A and B share group 1 and Other is alone in group 2, all inside one dialog. AKid is there to
    // show that releasing A also hides A's children.
    QVERIFY(load("CHILD\tDlg\nNAME\tDIALOG\tDlg\nREF\tPanel\nCHILD\tA\nCHILD\tB\nCHILD\tOther\n"
                 "NAME\tBUTTON\tA\nREF\tBx\nGROUP\t1\nCHILD\tAKid\n"
                 "NAME\tBUTTON\tB\nREF\tBx\nGROUP\t1\n"
                 "NAME\tBUTTON\tOther\nREF\tBx\nGROUP\t2\n"
                 "NAME\tKNOT\tAKid\nNAME\tBOX\tPanel\nFRECT\t0\t0\t200\t200\tLEFT_TOP\n"
                 "NAME\tBOX\tBx\nFRECT\t0\t0\t40\t40\tLEFT_TOP\nCOLORREF\tBOXCOLOR\tC\t2\n"));
    mList->Adjust(); // layout finds the group parent
    auto *a = static_cast<CG3DResourceButton *>(mList->SearchResource("A"));
    auto *b = static_cast<CG3DResourceButton *>(mList->SearchResource("B"));
    auto *other = static_cast<CG3DResourceButton *>(mList->SearchResource("Other"));
    QCOMPARE(a->mGroupParent, mList->SearchResource("Dlg"));
    a->Click(*mList);
    // Other is pressed before B, so that its state at the end proves B's click released only
    // members of its own group.
    other->Click(*mList);
    QCOMPARE(a->mChildren[0]->mStatus & 0x2u, 0x2u);
    b->Click(*mList);
    QCOMPARE(a->mState, 0);
    QCOMPARE(a->mChildren[0]->mStatus & 0x2u, 0u);
    QCOMPARE(b->mState, 2);
    QCOMPARE(other->mState, 2);
}

void TestResourceControls::rolloverStateNeedsARollRectangle()
{
    // The picture has rectangles for states 0 and 2 but none for 1, the rollover state.
    QVERIFY(load("CHILD\tBt\nNAME\tBUTTON\tBt\nREF\tPic\n"
                 "NAME\tIMAGE\tPic\nIRECT\t0\t0\t0\t20\t20\nIRECT\t2\t20\t0\t40\t20\n"));
    auto *bt = static_cast<CG3DResourceButton *>(mList->SearchResource("Bt"));
    bt->SetButtonStatus(1);
    QCOMPARE(bt->mState, 0);
    // Nor does the pointer over it: a rollover state would draw the empty picture.
    mList->Adjust();
    QCOMPARE(hover(10, 10), QStringLiteral("Bt"));
    QCOMPARE(bt->mState, 0);
    // State 2 has a rectangle and is accepted; setting it directly also latches the button, as a
    // click would.
    bt->SetButtonStatus(2);
    QCOMPARE(bt->mState, 2);
    QVERIFY(bt->mProperties & CG3DResourceButton::PROP_LATCHED);
}

void TestResourceControls::showChildrenRespectsKinds()
{
    // The STATUS line applies to the entry before it, User. Label is entered twice, as a plain
    // child and as a tooltip, so entries 2 and 3 lead to the same string and differ only in how
    // they were added.
    QVERIFY(load("CHILD\tK\nNAME\tKNOT\tK\nCHILD\tUser\nSTATUS\tUSERSTAT\nCHILD\tPlain\n"
                 "CHILD\tLabel\nTOOLTIPP\tLabel\nNAME\tKNOT\tUser\nNAME\tKNOT\tPlain\n"
                 "NAME\tSTRING\tLabel\n"));
    CG3DResource *k = mList->SearchResource("K");
    k->ShowChildren(false);
    QCOMPARE(k->mChildren[0]->mStatus & 0x2u, 0x2u); // "USERSTAT"
    QCOMPARE(k->mChildren[1]->mStatus & 0x2u, 0u);
    QCOMPARE(k->mChildren[2]->mStatus & 0x2u, 0x2u); // a string stays shown
    QCOMPARE(k->mChildren[3]->mStatus & 0x2u, 0u); // the tooltip hides
    k->ShowChildren(true);
    QCOMPARE(k->mChildren[1]->mStatus & 0x2u, 0x2u);
    QCOMPARE(k->mChildren[3]->mStatus & 0x2u, 0u); // and is not shown again by it
}

void TestResourceControls::searchIsDepthFirst()
{
    // N hangs both under A and directly under the root, after A. The search goes down into A
    // before it reaches the root's second child.
    QVERIFY(load("CHILD\tA\nCHILD\tN\nNAME\tKNOT\tA\nCHILD\tN\nNAME\tKNOT\tN\n"));
    const CG3DResChild *found = mList->SearchChild("N");
    QVERIFY(found);
    // Entries are compared by address, since both have the same name and lead to the same knot.
    QCOMPARE(found, mList->SearchResource("A")->mChildren[0].get());
    QVERIFY(!mList->SearchChild("Nobody"));
}

void TestResourceControls::typeNames()
{
    CG3DResourceScrollList list;
    // The list box has no type name of its own and gets a question mark with a number, unlike the
    // slider below.
    QCOMPARE(QString(list.TypeName()), QStringLiteral("?=18"));
    CG3DResourceSlider slider;
    QCOMPARE(QString(slider.TypeName()), QStringLiteral("SLIDER"));
    // A tableau has no size: the base's error.
    CG3DResourceTableau tableau;
    try {
        tableau.UnscaledWidth();
        // QFAIL returns from the test, so getting here without an exception counts as a failure.
        // The text compared below includes the function's signature, so renaming the function
        // changes it.
        QFAIL("no error");
    } catch (const CErrorMessage &e) {
        QCOMPARE(QString::fromStdString(e.Text()),
            QStringLiteral("unspecific error: virtual CG3DResource::UnscaledWidth() not supported "
                           "for this type"));
    }
}

void TestResourceControls::textFieldClicksAndKeys()
{
    CG3DResourceFont font;
    gluitest::setFixedGlyphs(font, 10, 12);
    CG3DResourceTextfield field;
    // The field keeps a plain pointer to the font, which is declared first and so outlives it.
    field.mFont = &font;
    field.mText = "abc";
    field.mMaxLength = 5;

    // Glyphs are 10 wide and the index is rounded down: x = 9 is still in glyph 0 and 15 in glyph
    // 1. A click at 80, past the 30 the text takes, is held to the end, index 3.
    int left[2] = {9, 0};
    field.ClickIndex(left);
    QCOMPARE(field.mClickIndex, 0);
    QCOMPARE(field.mClickX, 0);
    int middle[2] = {15, 0};
    field.ClickIndex(middle);
    QCOMPARE(field.mClickIndex, 1);
    QCOMPARE(field.mClickX, 10);
    int right[2] = {80, 0};
    field.ClickIndex(right);
    QCOMPARE(field.mClickIndex, 3);
    QCOMPARE(field.mClickX, 30);

    // The last click left index 3, which is also the end of the text, so the delete key that
    // follows has nothing to its right.
    field.SetFocus(true);
    QCOMPARE(field.mCursor, 3);
    field.SendChar(CG3DResourceTextfield::KEY_DELETE); // at the end: nothing
    QCOMPARE(QString::fromStdString(field.mText), QStringLiteral("abc"));
    field.SendChar(CG3DResourceTextfield::KEY_HOME);
    QCOMPARE(field.mCursorX, 0);
    field.SendChar(CG3DResourceTextfield::KEY_BACKSPACE); // at the start: nothing
    QCOMPARE(QString::fromStdString(field.mText), QStringLiteral("abc"));
    // Characters go in at the cursor and move it on. After Home, X and Y land before "abc" and
    // fill the field to its maximum of 5; the refused Z changes neither text nor cursor.
    field.SendChar('X');
    field.SendChar(0xE9); // accented letters other than the umlauts are not taken
    field.SendChar('Y');
    QCOMPARE(QString::fromStdString(field.mText), QStringLiteral("XYabc"));
    field.SendChar('Z'); // the maximum length is reached
    QCOMPARE(QString::fromStdString(field.mText), QStringLiteral("XYabc"));
    QCOMPARE(field.mCursor, 2);
    QCOMPARE(field.mCursorX, 20);
    // The cursor stands at 2, so this removes the "a" to its right and leaves four characters,
    // which puts the end at 4 x 10 = 40.
    field.SendChar(CG3DResourceTextfield::KEY_DELETE);
    field.SendChar(CG3DResourceTextfield::KEY_END);
    QCOMPARE(QString::fromStdString(field.mText), QStringLiteral("XYbc"));
    QCOMPARE(field.mCursorX, 40);
}

// Town names: the umlauts and sharp s in the system code page, between ASCII letters.
void TestResourceControls::textFieldTakesUmlauts()
{
    CG3DResourceFont font;
    gluitest::setFixedGlyphs(font, 10, 12);
    CG3DResourceTextfield field;
    field.mFont = &font;
    field.mMaxLength = 32;
    field.SetFocus(true);
    // The literal is split before the "b" because a hex escape takes in every hex digit that
    // follows; unsplit, it would be read as one value too large for a char.
    const QByteArray typed("A\xe4\xf6\xfc\xc4\xd6\xdc\xdf"
                           "b");
    // The cast matters where char is signed: 0xE4 would otherwise arrive as a negative number and
    // not as a letter code.
    for (const char c : typed)
        QCOMPARE(field.SendChar(static_cast<unsigned char>(c)), 1);
    QCOMPARE(QByteArray::fromStdString(field.mText), typed);
    // Each letter is stored as one byte, so the nine bytes give cursor 9 at x = 90. In UTF-8 the
    // umlauts would take two bytes each and these sums would fail.
    QCOMPARE(field.mCursor, typed.size());
    QCOMPARE(field.mCursorX, 10 * typed.size());
}

void TestResourceControls::listBoxRowsAndScrolling()
{
    QVERIFY(
        load("CHILD\tL\nNAME\tLISTBOX\tL\t0\t0\nFRECT\t0\t0\t200\t100\tLEFT_TOP\n"
             "PROPERTY\tLINEHEIGHT\t20\nPROPERTY\tRIGHTBORDER\t20\nCHILD\tBar\t180\t0\tLEFT_TOP\n"
             "NAME\tSLIDER\tBar\nREF\tKnob\nSLIDERLIMIT\tVERTICAL\t80\n"
             "NAME\tBOX\tKnob\nFRECT\t0\t0\t20\t20\tLEFT_TOP\n"));
    auto *l = static_cast<CG3DResourceScrollList *>(mList->SearchResource("L"));
    for (int i = 0; i < 10; ++i)
        l->AddString("row " + std::to_string(i));
    QCOMPARE(l->mTotalHeight, 200);
    mList->Adjust();
    QCOMPARE(l->mVisibleRows, 5);
    // Ten rows of 20 in a height of 100 leave five visible, so the first row can be at most 10 - 5
    // = 5. Nine steps try to go past that and are held there, with the slider at its end.
    for (int i = 0; i < 9; ++i)
        l->ScrollStep(false);
    QCOMPARE(l->mFirstRow, 5);
    QCOMPARE(l->ScrollSlider()->mValue, 1.0f);
    QVERIFY(!l->SetFirstRow(6));
    QVERIFY(l->SetFirstRow(2));
    // With row 2 first, a point above the box gives row 2 and y = 25 gives 2 + 25 / 20 = 3. At y =
    // 200 the sum is 12, past the last row, hence -1.
    QCOMPARE(l->RowAt(-5), 2);
    QCOMPARE(l->RowAt(25), 3);
    QCOMPARE(l->RowAt(200), -1);

    // Rows are hit left of the right border only; the scroll bar there takes the pointer.
    QCOMPARE(hover(50, 45), QStringLiteral("L"));
    QCOMPARE(l->mCurrentRow, 4);
    // The knob is 20 high and still at 80, the end of its travel, since SetFirstRow(2) did not
    // move it. So y = 85 hits it, while y = 45 in the same strip hits neither the knob nor a row.
    QCOMPARE(hover(185, 85), QStringLiteral("Bar"));
    QCOMPARE(hover(185, 45), QString());
    QCOMPARE(hover(250, 45), QString());

    // A button row without a template is an error naming the list.
    try {
        l->AddButton("x");
        QFAIL("no error");
    } catch (const CErrorMessage &e) {
        QCOMPARE(QString::fromStdString(e.Text()),
            QStringLiteral("not defined: L -  Button Template is NULL (EG3DcomLBAddButton)"));
    }
    // Clearing the rows also returns the scroll bar to its start.
    l->Clear();
    QCOMPARE(l->RowCount(), 0);
    QCOMPARE(l->ScrollSlider()->mValue, 0.0f);
}

void TestResourceControls::listBoxInertia()
{
    // No file or layout here: the box is 200 high with 1000 of content, set by hand. The content
    // may be pulled 50 past either end, so the scroll stays between -(1000 - 200) - 50 = -850 and
    // 50.
    CG3DResourceScrollList l;
    l.mBottom = 200;
    l.mRight = 100;
    l.mTotalHeight = 1000;
    l.mScroll = -5000;
    l.ClampScroll();
    QCOMPARE(l.mScroll, -850.0f);
    l.mScroll = 400;
    l.ClampScroll();
    QCOMPARE(l.mScroll, 50.0f);

    l.mScroll = 0;
    l.Drag(-10);
    QCOMPARE(l.mScrollMode, 1);
    QCOMPARE(l.mDragDistance, 10);
    // Taken after the drag, which moves the content itself, so the differences below are the
    // motion of single steps.
    float before = l.mScroll;
    QVERIFY(l.Step());
    QCOMPARE(l.mScroll - before, -12.5f);
    before = l.mScroll;
    QVERIFY(l.Step());
    // The motion slows down: 12.5 x 0.93 = 11.625.
    QCOMPARE(l.mScroll - before, -11.625f);
    int steps = 2;
    while (l.Step())
        ++steps;
    // The loop does not count the call that returned false, though it is a step too: 2 before the
    // loop, 49 in it and this one make 52.
    ++steps; // the step that ended the motion
    QCOMPARE(steps, 52);
    QVERIFY(!l.mMoving);
    QCOMPARE(l.mSpeed, 0.0f);
}

void TestResourceControls::listBoxClickSelectsOnlyWithoutDrag()
{
    CG3DResourceScrollList l;
    l.mBottom = 100;
    l.mRight = 100;
    l.mLineHeight = 20;
    for (int i = 0; i < 5; ++i)
        l.AddString("r");
    l.mScrollMode = CG3DResourceScrollList::SCROLL_PIXELS;
    // Stands in for the hover test, which would set the row under the pointer.
    l.mCurrentRow = 1;
    l.Click();
    QVERIFY(l.ClickRelease());
    QCOMPARE(l.mRows[1]->mFlags, 1u);
    l.mCurrentRow = 3;
    l.Click();
    // A single pixel of dragging between press and release is enough to make it a scroll: the
    // release returns false, row 3 stays unselected and the earlier selection of row 1 is kept.
    l.Drag(1);
    QVERIFY(!l.ClickRelease());
    QCOMPARE(l.mRows[3]->mFlags, 0u);
    QCOMPARE(l.mRows[1]->mFlags, 1u);
}

// Scrolled by rows with the scroll bar, then dragged: pixel scrolling draws the rows from the
// first one on, and the pointer picks the row drawn under it.
void TestResourceControls::listBoxDraggedAfterRowScrollingHitsTheRowsItDraws()
{
    QVERIFY(load("CHILD\tL\nNAME\tLISTBOX\tL\t0\t0\nFRECT\t0\t0\t200\t100\tLEFT_TOP\n"
                 "PROPERTY\tLINEHEIGHT\t20\n"));
    auto *l = static_cast<CG3DResourceScrollList *>(mList->SearchResource("L"));
    for (int i = 0; i < 10; ++i)
        l->AddString("row " + std::to_string(i));
    mList->Adjust();
    // This list has no scroll bar child; stepping by rows works without one.
    for (int i = 0; i < 3; ++i)
        l->ScrollStep(false);
    QCOMPARE(l->mFirstRow, 3);
    l->Drag(-10); // pixel scrolling from here on: row 0 drawn from y = -10
    // The cast gives QCOMPARE two arguments of the same type, which it requires.
    QCOMPARE(l->mScrollMode, int(CG3DResourceScrollList::SCROLL_PIXELS));
    // With the content 10 up, y = 15 is 25 into it, row 1, and y = 5 is 15 into it, row 0. If the
    // first row of 3 still counted, the answers would be 4 and 3.
    QCOMPARE(hover(50, 15), QStringLiteral("L"));
    QCOMPARE(l->mCurrentRow, 1);
    QCOMPARE(hover(50, 5), QStringLiteral("L"));
    QCOMPARE(l->mCurrentRow, 0);
}

void TestResourceControls::fadesAreClampedWhereTheTypeSaysSo()
{
    // Both controls point at this one colour, and SetFade writes its alpha through the pointer, so
    // each check reads fill[3].
    float fill[4] = {1, 1, 1, 1};
    CG3DResourceDisk disk;
    disk.mDiskColor[0] = fill;
    disk.mFadeMin = 0.5f;
    disk.SetFade(0.3f);
    QCOMPARE(fill[3], 0.5f);
    CG3DResourceBox box;
    box.mBoxColor[1] = fill;
    box.mFadeMin = 0.5f;
    box.SetFade(0.3f); // boxes do not clamp
    QCOMPARE(fill[3], 0.3f);
}

void TestResourceControls::imageTextureRectangles()
{
    CG3DResourceTableau tableau;
    tableau.mWidth = 256;
    tableau.mHeight = 128;
    CG3DResourceImage image;
    // The rectangle must be set before AddReference, which works out the texture coordinates from
    // it and the tableau's size: 64 / 256 and 32 / 128 both give 0.25. The vertical pair comes out
    // swapped, with 0.25 first and 0 last.
    image.mRect[0][2] = 64;
    image.mRect[0][3] = 32;
    image.AddReference(&tableau);
    QCOMPARE(image.mTexRect[0][0], 0.0f);
    QCOMPARE(image.mTexRect[0][1], 0.25f);
    QCOMPARE(image.mTexRect[0][2], 0.25f);
    QCOMPARE(image.mTexRect[0][3], 0.0f);
    // The width is that of the rectangle, not the 256 of the tableau.
    QCOMPARE(image.UnscaledWidth(), 64);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestResourceControls)
#include "tst_resourcecontrols.moc"
