// The command dispatcher and the by-name functions over it: the command table's results and
// effects on a small interface file, the fatal path of interface errors (in this process with
// the end caught, and in a child process that really ends), and CG3DResHelper.
#include "GluiTestTools.h"

#include "glui/CG3DResHelper.h"
#include "glui/CG3DResourceBox.h"
#include "glui/CG3DResourceButton.h"
#include "glui/CG3DResourceKnot.h"
#include "glui/EG3Dcom.h"
#include "util/MessageBoxes.h"

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <iostream>
#include <sstream>

using gluitest::crlf;

namespace {

// Tests rely on the order of the entries: "Dup" is child 4 of Panel and child 2 of the root, TabA
// and TabB are children 0 and 1 of Tabs. Positions and sizes count too: Toggle stands at 10,10, Sl
// at 100,10 with a travel of 100, and Bx measures 100 x 51. New entries belong at the end of a
// knot.
const QByteArray kInterface
    = crlf("COLOR\tC\t1\t0\t0\t1\n"
           "NAME\tROOT\tR\nCHILD\tPanel\nCHILD\tTabs\nCHILD\tDup\t5\t5\tLEFT_TOP\n"
           "NAME\tKNOT\tPanel\nCHILD\tToggle\t10\t10\tLEFT_TOP\nCHILD\tSl\t100\t10\tLEFT_TOP\n"
           "CHILD\tLabel\t10\t60\tLEFT_TOP\nCHILD\tBx\t200\t10\tLEFT_TOP\nCHILD\tDup\n"
           "CHILD\tField\t300\t10\tLEFT_TOP\nCHILD\tPic\t400\t10\tLEFT_TOP\n"
           "NAME\tKNOT\tTabs\nCHILD\tTabA\nCHILD\tTabB\nSTATUS\tINACTIVE\n"
           "NAME\tKNOT\tTabA\nGROUP\t1\nNAME\tKNOT\tTabB\nGROUP\t1\n"
           "NAME\tKNOT\tDup\n"
           "NAME\tBUTTON\tToggle\nREF\tBx\n"
           "NAME\tSLIDER\tSl\nREF\tBx\nSLIDERLIMIT\tHORIZONTAL\t100\n"
           "NAME\tSTRING\tLabel\nTEXT\tDE\tHallo\n"
           "NAME\tBOX\tBx\nFRECT\t0\t0\t100\t51\tLEFT_TOP\nCOLORREF\tBOXCOLOR\tC\t0\n"
           "COLORREF\tBOXCOLOR\tC\t2\n"
           "NAME\tTEXTFIELD\tField\nREF\tPic\n"
           "NAME\tIMAGE\tPic\nREF\tSheet\nIRECT\t0\t0\t0\t20\t20\n"
           "NAME\tTABL\tSheet\n");

QString gChildFile;

// Run in a child process: a list-box command on a knot must end the program.
int runFatalChild(const QString &file)
{
    // Answers each message box at once, so that the child cannot wait for a click.
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
    // Static, because its address is handed to the interface and must stay valid until the process
    // ends.
    static SInterfaceWindow window;
    window.mWidth = 800;
    window.mHeight = 600;
    EG3DcomStart(file.toLocal8Bit().constData(), &window);
    SG3DcomParams p;
    p.mName = "Panel";
    // Fills p.mCurrent, the entry that the next command works on; with a null entry that command
    // would just return 0.
    EG3Dcom(EG3DcomSearchChild, &p);
    EG3Dcom(EG3DcomLBSetpos, &p);
    // The parent expects exit code 1, so coming here makes its test fail.
    return 0; // not reached
}

} // namespace

// Every test function starts from a freshly read interface file, while the folder, the window
// record and the two handlers last for the whole run. Fatal errors are caught and stored instead
// of ending the process, so a test can go on after one and compare its text.
class TestEG3Dcom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void outOfRangeCommandsDoNothing_data();
    void outOfRangeCommandsDoNothing();
    void searches();
    void buttonsAndKnots();
    void sliders();
    void textsAndFields();
    void boxesColoursAndTableaus();
    void clicks();
    void listBoxCommandsOnOtherTypes();
    void fatalErrorsEndTheProcess();
    void readerErrorIsFatal();
    void byNameFunctions();

private:
    // Gives back a parameter block whose mCurrent is the found entry. The result of the search is
    // not checked, so a wrong name shows up only in what the test does next.
    SG3DcomParams searched(const char *name);

    QTemporaryDir mDir;
    // Passed by address at every start, so it is a member that outlives the single tests.
    SInterfaceWindow mWindow;
    CG3DReslistInterface mCommand;
    QStringList mBoxes;
    int mFatalCode = 0;
    QString mFatalText;
};

// The handlers capture this object, which main keeps alive until qExec has returned.
void TestEG3Dcom::initTestCase()
{
    QVERIFY(mDir.isValid());
    GlobalSetDevicePixelRatio(1);
    QVERIFY(gluitest::writeFile(mDir, "ui.r3d", kInterface));
    SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
        mBoxes << r.mText;
        return 0;
    });
    // This handler returns, so the code behind a fatal error continues and the test can look at
    // the stored code and text.
    SetFatalExitHandler([this](int code, const QString &text) {
        mFatalCode = code;
        mFatalText = text;
    });
    mWindow.mWidth = 800;
    mWindow.mHeight = 600;
}

// Runs before each test function and each data row. Reading the file again undoes pressed buttons,
// moved sliders and changed colours of the test before.
void TestEG3Dcom::init()
{
    mBoxes.clear();
    mFatalCode = 0;
    mFatalText.clear();
    QCOMPARE(EG3DcomStart(mDir.filePath("ui.r3d").toLocal8Bit().constData(), &mWindow), 1);
    // A file error would only be stored by the handler, so it has to be asked for here.
    QCOMPARE(mFatalText, QString());
    // Set every time, because byNameFunctions leaves the helper without an interface.
    CG3DResHelper::SetInterface(&mCommand);
}

// Also runs after a failed test, so neither a hovered object nor an edited field is carried into
// the next one.
void TestEG3Dcom::cleanup()
{
    EG3Dcom(EG3DcomResetInsideObject, nullptr);
    EG3Dcom(EG3DcomDeactivateTextfield, nullptr);
}

SG3DcomParams TestEG3Dcom::searched(const char *name)
{
    SG3DcomParams p;
    p.mName = name;
    EG3Dcom(EG3DcomSearchChild, &p);
    return p;
}

void TestEG3Dcom::outOfRangeCommandsDoNothing_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("80") << 80;
    QTest::newRow("negative") << -1;
    // A named command, not a number outside the enumeration, yet it has to return 0 and leave the
    // block alone too.
    QTest::newRow("back draw") << int(EG3DcomBackDraw);
}

void TestEG3Dcom::outOfRangeCommandsDoNothing()
{
    QFETCH(int, command);
    SG3DcomParams p;
    // Names an existing button, so a command that ran by mistake would have something to work on.
    p.mName = "Toggle";
    QCOMPARE(EG3Dcom(command, &p), 0);
    QCOMPARE(p.mValue, 0);
}

void TestEG3Dcom::searches()
{
    // Two entries carry "Dup": the first in depth-first order (under Panel) is taken.
    SG3DcomParams dup = searched("Dup");
    CG3DResourceList *list = EG3DcomResourceList();
    QCOMPARE(static_cast<CG3DResChild *>(dup.mCurrent),
        list->SearchResource("Panel")->mChildren[4].get());
    // Returns 0 although it works; the effect is read from status bit 0x2000, which must be set
    // under Panel and stay clear on the root's entry of the same name.
    QCOMPARE(EG3DcomByName(EG3DcomSetInvisible, "Dup"), 0);
    QVERIFY(list->SearchResource("Panel")->mChildren[4]->mStatus & 0x2000u);
    QCOMPARE(list->Root()->mChildren[2]->mStatus & 0x2000u, 0u);

    SG3DcomParams missing;
    missing.mName = "Nobody";
    // Not null on purpose, so that the check below proves a failed search clears it.
    missing.mCurrent = &dup;
    QCOMPARE(EG3Dcom(EG3DcomSearchResource, &missing), 0);
    QVERIFY(!missing.mCurrent);
    SG3DcomParams tableau;
    tableau.mName = "Sheet";
    QCOMPARE(EG3Dcom(EG3DcomSearchResource, &tableau), 1);
    QCOMPARE(static_cast<CG3DResource *>(tableau.mCurrent)->mType, int(EG3DRES_TABLEAU));

    SG3DcomParams below;
    // This search takes the parent in mText and the child in mName.
    below.mText = "Tabs";
    below.mName = "TabB";
    QCOMPARE(EG3Dcom(EG3DcomSearchChildParent, &below), 1);
    // An unknown parent gives a quiet 0. A known parent without that child is fatal: Toggle
    // exists, but under Panel and not below Tabs.
    below.mText = "Nobody";
    QCOMPARE(EG3Dcom(EG3DcomSearchChildParent, &below), 0);
    QCOMPARE(mFatalText, QString());
    below.mText = "Tabs";
    below.mName = "Toggle";
    QCOMPARE(EG3Dcom(EG3DcomSearchChildParent, &below), 0);
    QCOMPARE(mFatalCode, 1);
    QCOMPARE(mFatalText, QStringLiteral("unspecific error: Toggle not found"));
}

void TestEG3Dcom::buttonsAndKnots()
{
    SG3DcomParams p;
    p.mName = "Toggle";
    p.mValue = 1;
    QCOMPARE(EG3Dcom(EG3DcomSetButton, &p), 0);
    // Cleared first, so the 1 read back can only come from the button.
    p.mValue = 0;
    QCOMPARE(EG3Dcom(EG3DcomGetButton, &p), 0);
    QCOMPARE(p.mValue, 1);
    p.mValue = 2; // only bit 0x1 counts: this releases
    EG3Dcom(EG3DcomSetButton, &p);
    EG3Dcom(EG3DcomGetButton, &p);
    QCOMPARE(p.mValue, 0);
    // The result tells whether the name belongs to a button: 1 for Toggle, 0 for the string Label.
    QCOMPARE(EG3Dcom(EG3DcomClrButton, &p), 1);
    p.mName = "Label";
    QCOMPARE(EG3Dcom(EG3DcomClrButton, &p), 0);

    // Knots of one group are tabs; a button is not a knot.
    CG3DResourceList *list = EG3DcomResourceList();
    CG3DResource *tabs = list->SearchResource("Tabs");
    QCOMPARE(EG3DcomByName(EG3DcomActivateKnot, "TabB"), 0);
    // These commands take the bare name as their data and no parameter block; the cast only fits
    // the argument type. Called this way the command answers 1, where the by-name call above gave
    // 0.
    QCOMPARE(EG3Dcom(EG3DcomActivateKnot, const_cast<char *>("TabB")), 1);
    // Bit 0x2 marks an active entry. Both tabs are in group 1, so activating TabB clears the bit
    // of TabA.
    QCOMPARE(tabs->mChildren[0]->mStatus & 0x2u, 0u);
    QCOMPARE(tabs->mChildren[1]->mStatus & 0x2u, 0x2u);
    CG3DResChild *toggle = static_cast<CG3DResChild *>(searched("Toggle").mCurrent);
    QCOMPARE(toggle->mStatus & 0x2u, 0x2u);
    // Deactivating has no such type check: the knot command hides the button as well.
    QCOMPARE(EG3Dcom(EG3DcomDeactivateKnot, const_cast<char *>("Toggle")), 1);
    QCOMPARE(toggle->mStatus & 0x2u, 0u);
    // A button is no knot: activating it as one leaves it hidden.
    QCOMPARE(EG3Dcom(EG3DcomActivateKnot, const_cast<char *>("Toggle")), 0);
    QCOMPARE(toggle->mStatus & 0x2u, 0u);
    QCOMPARE(EG3Dcom(EG3DcomActivate, const_cast<char *>("Toggle")), 1);
    QCOMPARE(toggle->mStatus & 0x2u, 0x2u);
    // Enabled is bit 0x20000, separate from the active bit 0x2.
    QCOMPARE(EG3Dcom(EG3DcomDisable, const_cast<char *>("Toggle")), 1);
    QCOMPARE(toggle->mStatus & 0x20000u, 0u);
    QCOMPARE(EG3Dcom(EG3DcomEnable, const_cast<char *>("Toggle")), 1);
    QCOMPARE(EG3Dcom(EG3DcomEnable, const_cast<char *>("Nobody")), 0);
}

void TestEG3Dcom::sliders()
{
    SG3DcomParams s = searched("Sl");
    s.mPos[0] = 7.5f; // stored without clamping
    EG3Dcom(EG3DcomSetSliderPos, &s);
    float params[3] = {0, 0, 0};
    s.mData = params;
    // Fills three floats: the pixel position, the travel in pixels and the value.
    QCOMPARE(EG3Dcom(EG3DcomGetSliderParams, &s), 1);
    QCOMPARE(params[2], 7.5f);
    QCOMPARE(params[1], 100.0f);
    s.mPos[0] = 10; // 10 pixels of 100 from a value above 1: clamped
    // The sum of 7.5 + 10 / 100 is cut to 1 and returned in mPos[1]. The next step, 1 - 250 / 100,
    // is below zero and is cut to 0.
    EG3Dcom(EG3DcomAddSliderAbs, &s);
    QCOMPARE(s.mPos[1], 1.0f);
    s.mPos[0] = -250;
    EG3Dcom(EG3DcomAddSliderAbs, &s);
    QCOMPARE(s.mPos[1], 0.0f);
    s.mData = nullptr;
    // Without an array to fill, the command reports 0.
    QCOMPARE(EG3Dcom(EG3DcomGetSliderParams, &s), 0);
    // A drag is applied at the next layout.
    s.mPos[0] = 150;
    // The slider starts at x 100 and travels 100 pixels, so a pointer at 150 gives (150 - 100) /
    // 100 = 0.5. Without the layout that follows, the value would still be the old one.
    EG3Dcom(EG3DcomSetSliderAbs, &s);
    EG3Dcom(EG3DcomAdjust, nullptr);
    s.mData = params;
    EG3Dcom(EG3DcomGetSliderParams, &s);
    QCOMPARE(params[2], 0.5f);
    QCOMPARE(params[0], 150.0f);
}

void TestEG3Dcom::textsAndFields()
{
    SG3DcomParams label = searched("Label");
    label.mText = "Hello";
    // The language index of the text to replace: index 1 changes and the text from the file at
    // index 0 stays.
    label.mValue = 1;
    EG3Dcom(EG3DcomChangeString, &label);
    auto *s = static_cast<CG3DResourceString *>(EG3DcomResourceList()->SearchResource("Label"));
    QCOMPARE(QString::fromStdString(s->mText[1]), QStringLiteral("Hello"));
    QCOMPARE(QString::fromStdString(s->mText[0]), QStringLiteral("Hallo"));

    SG3DcomParams p;
    p.mName = "Kept";
    // With no field being edited the text becomes "?", but the name in the block is left as it
    // was.
    QCOMPARE(EG3Dcom(EG3DcomGetTextfield, &p), 0);
    QCOMPARE(QString::fromStdString(p.mText), QStringLiteral("?"));
    QCOMPARE(QString::fromStdString(p.mName), QStringLiteral("Kept"));
    QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 0);

    p.mName = "Field";
    p.mText = "Berlin";
    EG3Dcom(EG3DcomSetNamedTextfield, &p);
    QCOMPARE(EG3Dcom(EG3DcomActivateTextfield, &p), 1);
    QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 1);
    unsigned char c = 'X';
    // The field was just activated with its cursor in front of the text, so the character lands
    // before "Berlin".
    QCOMPARE(EG3Dcom(EG3DcomSendChar, &c), 1);
    SG3DcomParams edited;
    // The block comes in empty; the field being edited supplies both name and text.
    EG3Dcom(EG3DcomGetTextfield, &edited);
    QCOMPARE(QString::fromStdString(edited.mName), QStringLiteral("Field"));
    QCOMPARE(QString::fromStdString(edited.mText), QStringLiteral("XBerlin"));
    EG3Dcom(EG3DcomDeactivateTextfield, nullptr);
    QCOMPARE(EG3Dcom(EG3DcomSendChar, &c), 0);
    p.mName = "Nobody";
    EG3Dcom(EG3DcomGetNamedTextfield, &p);
    QCOMPARE(QString::fromStdString(p.mText), QStringLiteral("?"));
}

void TestEG3Dcom::boxesColoursAndTableaus()
{
    SG3DcomParams box = searched("Bx");
    box.mPos[0] = 120;
    box.mPos[1] = 40;
    // Bit 0x1 alone sets only the width. The 40 in mPos[1] is ignored, and the height read back is
    // the 51 of the file.
    box.mValue = 0x1;
    EG3Dcom(EG3DcomSetbox, &box);
    box.mPos[0] = box.mPos[1] = 0;
    EG3Dcom(EG3DcomGetbox, &box);
    QCOMPARE(box.mPos[0], 120.0f);
    QCOMPARE(box.mPos[1], 51.0f);

    float green[4] = {0, 1, 0, 1};
    SG3DcomParams colour;
    colour.mName = "C";
    colour.mData = green;
    // Bx refers to C by name for its states 0 and 2, and the change reaches it without reading the
    // file again.
    QCOMPARE(EG3Dcom(EG3DcomChangeColor, &colour), 1);
    auto *b = static_cast<CG3DResourceBox *>(EG3DcomResourceList()->SearchResource("Bx"));
    QCOMPARE(b->mBoxColor[2][1], 1.0f);
    colour.mName = "Nothing";
    QCOMPARE(EG3Dcom(EG3DcomChangeColor, &colour), 0);

    // The texture block is made for a caller without one.
    SG3DcomParams tex;
    tex.mName = "Sheet";
    QCOMPARE(EG3Dcom(EG3DcomGetTexHandle, &tex), 1);
    QVERIFY(tex.mData);
    QCOMPARE(static_cast<int *>(tex.mData)[1], 0);
    // The block made by the command belongs to the caller, who releases it as an int array.
    delete[] static_cast<int *>(tex.mData);
    tex.mName = "Nobody";
    tex.mCurrent = nullptr;
    // Null again, so the check after the failed call shows that no block is made for an unknown
    // name.
    tex.mData = nullptr;
    QCOMPARE(EG3Dcom(EG3DcomGetTexHandle, &tex), 0);
    QVERIFY(!tex.mData);
    SG3DcomParams notTableau;
    notTableau.mName = "Bx";
    int block[4];
    notTableau.mData = block;
    EG3Dcom(EG3DcomGetTexHandle, &notTableau);
    QCOMPARE(mFatalText, QStringLiteral("unspecific error: Bx is not a tableau"));

    // Rotation: images and buttons with an image; other types and missing names refused.
    QCOMPARE(CG3DResHelper::RotateImage("Pic", 30), 0);
    QCOMPARE(CG3DResHelper::RotateImage("Label", 30), 2);
    QCOMPARE(CG3DResHelper::RotateImage("Toggle", 30), 2); // a button without an image
    QCOMPARE(CG3DResHelper::RotateImage("Nobody", 30), 1);
}

void TestEG3Dcom::clicks()
{
    SG3DcomParams p;
    // Any pointer that is not null will do; a click with nothing under the pointer must clear it.
    p.mCurrent = &p;
    QCOMPARE(EG3Dcom(EG3DcomLeftMouseClick, &p), 0);
    QVERIFY(!p.mCurrent);
    // The hit test needs the places that the layout works out.
    EG3Dcom(EG3DcomAdjust, nullptr);
    int point[2] = {20, 20};
    QCOMPARE(EG3Dcom(EG3DcomRollover, point), 1);
    SG3DcomParams hovered;
    QCOMPARE(EG3Dcom(EG3DcomGetInsideObject, &hovered), 1);
    QCOMPARE(QString::fromStdString(hovered.mName), QStringLiteral("Toggle"));
    // A click carries no position: it goes to whatever the last rollover found.
    QCOMPARE(EG3Dcom(EG3DcomLeftMouseClick, &p), 1);
    QCOMPARE(QString::fromStdString(p.mName), QStringLiteral("Toggle"));
    QCOMPARE(p.mValue, 1); // pressed
    QVERIFY(p.mCurrent);
    int slider[2] = {110, 20};
    EG3Dcom(EG3DcomRollover, slider);
    EG3Dcom(EG3DcomLeftMouseClick, &p);
    // A slider answers 4, where a button answers with its pressed state.
    QCOMPARE(p.mValue, 4);

    SG3DcomParams byName;
    byName.mName = "Toggle";
    QCOMPARE(EG3Dcom(EG3DcomSimulateClick, &byName), 1); // releases the latched button
    // The simulated click leaves nothing hovered, although the pointer was last over the slider.
    QCOMPARE(EG3Dcom(EG3DcomGetInsideObject, nullptr), 0);
    EG3Dcom(EG3DcomGetButton, &byName);
    QCOMPARE(byName.mValue, 0);
    byName.mName = "Nobody";
    QCOMPARE(EG3Dcom(EG3DcomSimulateClick, &byName), 0);

    SG3DcomParams inside = searched("Toggle");
    // Window coordinates. Toggle starts at 10,10, so 15,15 is inside and x 500 is past its right
    // edge.
    inside.mPos[0] = 15;
    inside.mPos[1] = 15;
    QCOMPARE(EG3Dcom(EG3DcomInside, &inside), 1);
    inside.mPos[0] = 500;
    QCOMPARE(EG3Dcom(EG3DcomInside, &inside), 0);
}

// Asking and clearing return a quiet 0 on a wrong type, while setting a position or adding a
// button is fatal.
void TestEG3Dcom::listBoxCommandsOnOtherTypes()
{
    SG3DcomParams p = searched("Toggle");
    QCOMPARE(EG3Dcom(EG3DcomLBGetSelected, &p), 0);
    QCOMPARE(EG3Dcom(EG3DcomLBClear, &p), 0);
    QCOMPARE(mFatalText, QString());
    EG3Dcom(EG3DcomLBSetpos, &p);
    QCOMPARE(mFatalCode, 1);
    QCOMPARE(
        mFatalText, QStringLiteral("unspecific error: Toggle is not a Listbox (EG3DcomLBSetpos)"));
    EG3Dcom(EG3DcomLBAddButton, &p);
    QCOMPARE(
        mFatalText, QStringLiteral("unspecific error: Toggle not a Listbox (EG3DcomLBAddButton)"));
    // Without an entry there is no type to complain about: the result is 0 and no error is raised.
    p.mCurrent = nullptr;
    mFatalText.clear();
    QCOMPARE(EG3Dcom(EG3DcomLBSetpos, &p), 0);
    QCOMPARE(mFatalText, QString());
}

// Starts this same program with an environment variable that main looks for, since a real exit
// would end the test run too.
void TestEG3Dcom::fatalErrorsEndTheProcess()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("GLUI_FATAL_CHILD", mDir.filePath("ui.r3d"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    // A crash would not be a normal exit, so together with code 1 this proves an orderly end.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    QVERIFY(child.readAllStandardError().contains(
        "unspecific error: Panel is not a Listbox (EG3DcomLBSetpos)"));
}

void TestEG3Dcom::readerErrorIsFatal()
{
    QVERIFY(gluitest::writeFile(mDir, "bad.r3d", crlf("NAME\tROOT\tR\n# x\nBOGUS\tline\n")));
    EG3DcomStart(mDir.filePath("bad.r3d").toLocal8Bit().constData(), &mWindow);
    QCOMPARE(mFatalCode, 1);
    QCOMPARE(mFatalText, QStringLiteral("unknown keyword: BOGUS in file bad.r3d in line 3"));
    QCOMPARE(mBoxes, QStringList {mFatalText}); // the warning box comes first
}

void TestEG3Dcom::byNameFunctions()
{
    QCOMPARE(CG3DResHelper::ShowKnot("NoKnot", true), 0);
    // A missing knot or item is shown in a message box and the call returns 0; it is not fatal.
    QCOMPARE(mBoxes, QStringList {"Knoten nicht gefunden:NoKnot"});
    QCOMPARE(CG3DResHelper::ShowItem("NoItem", true), 0);
    QCOMPARE(mBoxes.last(), QStringLiteral("Item nicht gefunden:NoItem"));
    QCOMPARE(CG3DResHelper::ShowKnot("TabA", true), 1);

    // Centred in 801 x 600: the box is 100 x 51.
    CG3DResHelper::InterfaceCenter("Bx", 801, 600);
    int x = 0, y = 0;
    CG3DResHelper::GetOffset("Bx", &x, &y);
    // Each length is halved as a whole number first: 801 / 2 - 100 / 2 = 400 - 50 = 350 and 600 /
    // 2 - 51 / 2 = 300 - 25 = 275. Halving the difference of 549 would give 274.
    QCOMPARE(QPoint(x, y), QPoint(350, 275));
    int w = 0, h = 0;
    QVERIFY(CG3DResHelper::GetSize("Bx", &w, &h));
    QCOMPARE(QSize(w, h), QSize(100, 51));
    QVERIFY(!CG3DResHelper::GetSize("Nobody", &w, &h));
    // With true the numbers are added to the present place: 350 + 5 and 275 + 6.
    CG3DResHelper::SetPosition("Bx", 5, 6, true);
    CG3DResHelper::GetOffset("Bx", &x, &y);
    QCOMPARE(QPoint(x, y), QPoint(355, 281));
    // Sets y outright and keeps x.
    CG3DResHelper::SetPositionY("Bx", 10);
    CG3DResHelper::GetOffset("Bx", &x, &y);
    QCOMPARE(QPoint(x, y), QPoint(355, 10));

    // No "verdana12" in this file: nothing is drawn and each call searches again, as the
    // search's own note on the console shows.
    {
        std::ostringstream console;
        std::streambuf *kept = std::cout.rdbuf(console.rdbuf());
        // A failed check returns early. The guard then still gives std::cout its own buffer back,
        // before the local stream is destroyed.
        const auto restore = qScopeGuard([kept] { std::cout.rdbuf(kept); });
        auto searches = [&console] {
            return QString::fromStdString(console.str())
                .count("EG3DcomSearchResource NOT found:verdana12\n");
        };
        CG3DResHelper::DrawText12("x", 1, 1);
        QCOMPARE(searches(), 1);
        CG3DResHelper::DrawText12("x", 1, 1);
        QCOMPARE(searches(), 2);
    }

    CG3DResHelper::SetButtonState("Toggle", true);
    SG3DcomParams p;
    p.mName = "Toggle";
    EG3Dcom(EG3DcomGetButton, &p);
    QCOMPARE(p.mValue, 1);
    // The button is pressed at this point: false leaves it pressed, true releases it.
    CG3DResHelper::ClickButton("Toggle", false);
    EG3Dcom(EG3DcomGetButton, &p);
    QCOMPARE(p.mValue, 1);
    CG3DResHelper::ClickButton("Toggle", true);
    EG3Dcom(EG3DcomGetButton, &p);
    QCOMPARE(p.mValue, 0);

    // Without an interface the helpers answer 0 or null, even for names that exist.
    CG3DResHelper::SetInterface(nullptr);
    QCOMPARE(CG3DResHelper::ShowKnot("TabA", true), 0);
    QVERIFY(!CG3DResHelper::SearchChild(&p));
}

int main(int argc, char **argv)
{
    // Decided before any test object exists, so the child process runs only the fatal command and
    // never the tests.
    const QByteArray child = qgetenv("GLUI_FATAL_CHILD");
    if (!child.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runFatalChild(QString::fromLocal8Bit(child));
    }
    QCoreApplication app(argc, argv);
    TestEG3Dcom test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_eg3dcom.moc"
