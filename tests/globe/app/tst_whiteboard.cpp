// The whiteboard control ring on a small interface of its named elements: placing it at the
// pen, turning around the rotate knob, the fade-out of the move knot, the knots a release
// shows, and which presses the ring keeps for itself.
#include "glui/CG3DResHelper.h"
#include "glui/CG3DResourceBox.h"
#include "glui/CG3DResourceButton.h"
#include "glui/CG3DResourceList.h"
#include "glui/CG3D_Whiteboard.h"
#include "glui/EG3Dcom.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

const char kRing[]
    = "COLOR\tMOVE\t1\t1\t1\t1\n"
      "NAME\tROOT\tR\nCHILD\tSmartBoardKnot\nCHILD\tSbMainKnot\nCHILD\tSbZoomKnot\n"
      "STATUS\tINACTIVE\nCHILD\tSbKippKnot\nSTATUS\tINACTIVE\n"
      "CHILD\tSbDrehKnot\t100\t100\tLEFT_TOP\nSTATUS\tINACTIVE\n"
      "CHILD\tSmVerschiebeBox\nSTATUS\tINACTIVE\n"
      "NAME\tKNOT\tSmartBoardKnot\nCHILD\tSmartMoveKnot\t40\t40\tLEFT_TOP\n"
      "NAME\tKNOT\tSbMainKnot\nGROUP\t2\nNAME\tKNOT\tSbZoomKnot\nGROUP\t2\n"
      "NAME\tKNOT\tSbKippKnot\nGROUP\t2\nNAME\tKNOT\tSbDrehKnot\nGROUP\t2\n"
      "NAME\tKNOT\tSmartMoveKnot\nCHILD\tSmartMoveBox\nCHILD\tSmDrehBt\nCHILD\tMoveModusBt\n"
      "NAME\tBOX\tSmartMoveBox\nFRECT\t0\t0\t160\t160\tLEFT_TOP\nCOLORREF\tBOXCOLOR\tMOVE\t0\n"
      "NAME\tBOX\tSmVerschiebeBox\nFRECT\t0\t0\t20\t20\tLEFT_"
      "TOP\nCOLORREF\tBOXCOLOR\tMOVE\t0\nCOLORREF\tBOXCOLOR\tMOVE\t2\n"
      "NAME\tBUTTON\tSmDrehBt\nREF\tSmVerschiebeBox\nBTPROP\tRADIO\n"
      "NAME\tBUTTON\tMoveModusBt\nREF\tSmVerschiebeBox\n";

bool shown(const char *name)
{
    CG3DResChild *c = EG3DcomResourceList()->SearchChild(name);
    return c && (c->mStatus & 0x2u);
}

} // namespace

class TestWhiteboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void showAtScalesWithTheRatio_data();
    void showAtScalesWithTheRatio();
    void rotateOffsets();
    void fadeOut();
    void releaseShowsTheMainKnot();
    void controlMapAndPresses();

private:
    QTemporaryDir mDir;
    SInterfaceWindow mWindow;
    CG3DReslistInterface mCommand;
    QStringList mBoxes;
};

void TestWhiteboard::initTestCase()
{
    QVERIFY(mDir.isValid());
    QByteArray text(kRing);
    text.replace("\n", "\r\n");
    QFile f(mDir.filePath("ring.r3d"));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
    f.close();
    SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
        mBoxes << r.mText;
        return 0;
    });
    mWindow.mWidth = 1000;
    mWindow.mHeight = 800;
}

void TestWhiteboard::init()
{
    GlobalSetDevicePixelRatio(1);
    QCOMPARE(EG3DcomStart(mDir.filePath("ring.r3d").toLocal8Bit().constData(), &mWindow), 1);
    CG3DResHelper::SetInterface(&mCommand);
    mBoxes.clear();
}

void TestWhiteboard::showAtScalesWithTheRatio_data()
{
    QTest::addColumn<float>("ratio");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("1") << 1.0f << QPoint(183, 100);
    QTest::newRow("2") << 2.0f << QPoint(366, 200);
}

void TestWhiteboard::showAtScalesWithTheRatio()
{
    QFETCH(float, ratio);
    QFETCH(QPoint, place);
    GlobalSetDevicePixelRatio(ratio);
    CG3D_Whiteboard ring;
    ring.ShowAt(300, 200); // counts as shown from the start: nothing happens
    int x = 0, y = 0;
    CG3DResHelper::GetOffset("SmartBoardKnot", &x, &y);
    QCOMPARE(QPoint(x, y), QPoint(0, 0));
    ring.ShowBoardKnot(false);
    QVERIFY(!shown("SmartBoardKnot"));
    ring.ShowAt(300, 200);
    QVERIFY(shown("SmartBoardKnot"));
    CG3DResHelper::GetOffset("SmartBoardKnot", &x, &y);
    QCOMPARE(QPoint(x, y), place);
    ring.ShowAt(10, 10);
    CG3DResHelper::GetOffset("SmartBoardKnot", &x, &y);
    QCOMPARE(QPoint(x, y), place);
    QCOMPARE(mBoxes, QStringList());
}

void TestWhiteboard::rotateOffsets()
{
    // The rotate knob's centre: its place (100, 100) plus (80, 80).
    auto at = [](double degrees) {
        const double a = (90 - degrees) * M_PI / 180;
        return QPoint(
            180 + int(std::lround(50 * std::cos(a))), 180 + int(std::lround(50 * std::sin(a))));
    };
    CG3D_Whiteboard ring;
    ring.SetMouseDown(at(0).x(), at(0).y());
    ring.ActivateRotateKnot();
    QVERIFY(shown("SbDrehKnot"));
    QCOMPARE(ring.mActiveKnot, int(CG3D_Whiteboard::KNOT_ROTATE));
    for (double d : {10.0, 20.0, 30.0}) {
        float offset = 0;
        QCOMPARE(ring.GetSmartRotateOffset(&offset, at(d).x(), at(d).y()), 0);
        QVERIFY2(std::fabs(offset + 10) < 1.5f, qPrintable(QString::number(offset)));
    }
    // Across the top of the knob, straight above its centre included, the turn goes on
    // evenly: the globe does not swing half round for a moment.
    ring.SetMouseDown(at(160).x(), at(160).y());
    ring.ActivateRotateKnot();
    for (double d : {170.0, 180.0, 190.0}) {
        float offset = 0;
        ring.GetSmartRotateOffset(&offset, at(d).x(), at(d).y());
        QVERIFY2(std::fabs(offset + 10) < 1.5f, qPrintable(QString("%1: %2").arg(d).arg(offset)));
    }
    // Within 10 pixels of the centre: no offset, the angle stays.
    const float stored = ring.mSmartInitAngle;
    float offset = 0;
    ring.GetSmartRotateOffset(&offset, 185, 183);
    QCOMPARE(offset, 0.0f);
    QCOMPARE(ring.mSmartInitAngle, stored);
}

void TestWhiteboard::fadeOut()
{
    CG3D_Whiteboard ring;
    QVERIFY(!ring.FadeStep()); // open and idle: counts the idle frames only
    QCOMPARE(ring.mIdleCountdown, 249);
    CG3DResHelper::SetButtonState("MoveModusBt", true);
    const float *alpha
        = &static_cast<CG3DResourceBox *>(EG3DcomResourceList()->SearchResource("SmartMoveBox"))
               ->mBoxColor[0][3];
    ring.StartFadeOut();
    for (int i = 15; i >= 1; --i) {
        QVERIFY(ring.FadeStep());
        QCOMPARE(*alpha, float(i) / 15);
        QCOMPARE(shown("SmartMoveKnot"), i > 1);
    }
    QVERIFY(shown("SmVerschiebeBox"));
    QCOMPARE(ring.mSmartFadeMode, int(CG3D_Whiteboard::ESMARTFADE_0));
    QCOMPARE(ring.mActiveKnot, int(CG3D_Whiteboard::KNOT_MAIN));
    SG3DcomParams p;
    p.mName = "MoveModusBt";
    EG3Dcom(EG3DcomGetButton, &p);
    QCOMPARE(p.mValue, 0);
    QVERIFY(!ring.FadeStep());
}

void TestWhiteboard::releaseShowsTheMainKnot()
{
    CG3D_Whiteboard ring;
    ring.ActivateZoomKnot();
    QVERIFY(shown("SbZoomKnot"));
    QVERIFY(!shown("SbMainKnot"));
    ring.LeftButtonUp();
    QVERIFY(shown("SbMainKnot"));
    QVERIFY(!shown("SbZoomKnot"));
    // With the main knot active a release shows nothing.
    CG3DResHelper::ShowKnot("SbMainKnot", false);
    ring.LeftButtonUp();
    QVERIFY(!shown("SbMainKnot"));
}

void TestWhiteboard::controlMapAndPresses()
{
    CG3D_Whiteboard ring;
    ring.InitSmartControlMap();
    // Only names with a resource: this interface has the move box, not the others.
    QCOMPARE(int(ring.mControlMap.size()), 1);
    QVERIFY(ring.ControlInside("SmartMoveBox", 100, 100));
    QVERIFY(!ring.ControlInside("SmartMoveBox", 300, 100));
    QVERIFY(!ring.ControlInside("SmZoomImg", 100, 100)); // added without a record
    QCOMPARE(int(ring.mControlMap.size()), 2);

    // A press 70 pixels from the move box's centre (120, 120) grabs the ring once the move
    // knot is shown; without it the press is an ordinary click (nothing hovered here).
    SG3DcomParams record;
    ring.SetMouseDown(190, 120);
    QVERIFY(!ring.LeftButtonDown(record));
    ring.mMoveKnotShown = true;
    QVERIFY(ring.LeftButtonDown(record));
    QCOMPARE(ring.mActiveKnot, int(CG3D_Whiteboard::KNOT_ROTATE));
    QCOMPARE(ring.mSmartInitAngle, 90.0f);
    SG3DcomParams p;
    p.mName = "SmDrehBt";
    EG3Dcom(EG3DcomGetButton, &p);
    QCOMPARE(p.mValue, 1);
    // Closer than 64 pixels: not the ring.
    ring.SetMouseDown(150, 120);
    QVERIFY(!ring.LeftButtonDown(record));
}

QTEST_MAIN(TestWhiteboard)
#include "tst_whiteboard.moc"
