// Drawing of the controls in a GL test context: an image cut from a sheet (upright, faded,
// rotated), a filled box, a coloured label from our font atlas, a tooltip kept inside the
// window, a text field that shrinks its text to fit, and the rows a list box draws. Pixels
// are read at the places the layout computed.
#include "GlTestContext.h"

#include "../../TestTools.h"
#include "GluiTestTools.h"

#include "../../TestFolders.h"
#include "glui/CG3DResourceBox.h"
#include "glui/CG3DResourceImage.h"
#include "glui/CG3DResourceScrollList.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using gluitest::crlf;

namespace {

const QString kFontAtlasTool = testtools::buildPath("bin/fontatlas");

// Pixel at a top-left window point of a window 'height' pixels high.
std::array<int, 4> pixelAt(const GlTestContext &gl, int x, int y)
{
    return gl.Pixel(x, gl.Height() - 1 - y);
}

} // namespace

class TestResourceDraw : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void imageBoxAndLabel();
    void fadeAndRotation();
    void tooltipStaysInsideTheWindow();
    void textFieldShrinksItsText();
    void cursorStaysAtTheEndOfAShrunkText();
    void keyTypedIntoAFullTextKeepsItsEnd();
    void listBoxDrawsRowsThatFit();

private:
    bool load(CG3DResourceList &list, const QByteArray &body);
    CG3DResourceTextfield *editedField(CG3DResourceList &list);

    GlTestContext mGl;
    QTemporaryDir mDir;
};

void TestResourceDraw::initTestCase()
{
    QVERIFY(mDir.isValid());
    if (!mGl.Create(200, 100))
        QSKIP(qPrintable(mGl.Error()));
    // The sheet: top left red, bottom left blue, right half green.
    QImage sheet(64, 32, QImage::Format_RGBA8888);
    sheet.fill(Qt::green);
    QPainter p(&sheet);
    p.fillRect(0, 0, 32, 16, Qt::red);
    p.fillRect(0, 16, 32, 16, Qt::blue);
    p.end();
    QVERIFY(sheet.save(mDir.filePath("sheet.png")));
    QDir(mDir.path()).mkpath("fonts");
    const testtools::SToolResult atlas = testtools::runWithoutLeakCheck(kFontAtlasTool,
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "20", mDir.filePath("fonts/f.png"),
            mDir.filePath("fonts/R_f.bin"), "--size", "512x512"});
    QVERIFY2(atlas.exitCode == 0, atlas.err.constData());
}

void TestResourceDraw::init()
{
    mGl.MakeCurrent();
    mGl.Ortho(0, 0, 0);
}

bool TestResourceDraw::load(CG3DResourceList &list, const QByteArray &body)
{
    gluitest::writeFile(mDir, "t.r3d",
        crlf("NAME\tTABL\tSheet\nFILES\tLOAD\tsheet.png\nNAME\tFONT\tF\nFILES\tfonts\tf\n" + body));
    const QString error = gluitest::readError(list, mDir.filePath("t.r3d"));
    if (!error.isEmpty())
        qWarning() << error;
    return error.isEmpty();
}

// A narrow text field, read and being edited with the focus; null when it could not be read.
CG3DResourceTextfield *TestResourceDraw::editedField(CG3DResourceList &list)
{
    if (!load(list,
            "NAME\tROOT\tR\nCHILD\tField\t10\t10\tLEFT_TOP\n"
            "NAME\tTEXTFIELD\tField\nREF\tFieldImg\nREF\tF\nTPARAMS\t2\t2\t40\t50\n"
            "NAME\tIMAGE\tFieldImg\nREF\tSheet\nIRECT\t0\t0\t0\t64\t32\nIRECT\t1\t0\t0\t2\t2\n"))
        return nullptr;
    auto *field = static_cast<CG3DResourceTextfield *>(list.SearchResource("Field"));
    if (!field)
        return nullptr;
    list.SetEditedTextfield(field);
    field->mEditing = true;
    field->SetFocus(true);
    return field;
}

void TestResourceDraw::imageBoxAndLabel()
{
    gluitest::SWindow window(200, 100);
    CG3DResourceList list;
    QVERIFY(load(list,
        "COLOR\tBLUE\t0\t0\t1\t1\nCOLOR\tGREEN\t0\t1\t0\t1\n"
        "NAME\tROOT\tR\nCHILD\tRed\t10\t10\tLEFT_TOP\nCHILD\tGreen\t50\t10\tLEFT_TOP\n"
        "CHILD\tBx\t100\t10\tLEFT_TOP\nCHILD\tLabel\t10\t50\tLEFT_TOP\n"
        "NAME\tIMAGE\tRed\nREF\tSheet\nIRECT\t0\t0\t0\t32\t16\n"
        "NAME\tIMAGE\tGreen\nREF\tSheet\nIRECT\t0\t32\t0\t64\t32\n"
        "NAME\tBOX\tBx\nFRECT\t0\t0\t40\t20\tLEFT_TOP\nCOLORREF\tBOXCOLOR\tBLUE\t0\n"
        "NAME\tSTRING\tLabel\nREF\tF\nTEXT\tDE\tHHHH\nCOLORREF\tSTRCOLOR\tGREEN\n"));
    list.Draw();
    // The top of the sheet is drawn on top: no blue from the bottom half.
    QVERIFY(NearColour(pixelAt(mGl, 12, 12), 255, 0, 0, 10));
    QVERIFY(NearColour(pixelAt(mGl, 40, 24), 255, 0, 0, 10));
    QVERIFY(NearColour(pixelAt(mGl, 43, 12), 0, 0, 0, 10)); // right of the 32 pixels
    QVERIFY(NearColour(pixelAt(mGl, 60, 30), 0, 255, 0, 10));
    QVERIFY(NearColour(pixelAt(mGl, 120, 20), 0, 0, 255, 10));
    QVERIFY(NearColour(pixelAt(mGl, 141, 20), 0, 0, 0, 10));

    // The label: green glyph pixels within its computed size, none beyond it.
    CG3DResChild *label = list.SearchChild("Label");
    const int w = int(label->mWidth), h = int(label->mHeight);
    QVERIFY(w > 20 && h > 10);
    int green = 0, outside = 0;
    for (int y = 48; y < 50 + h + 4; ++y) {
        for (int x = 8; x < 10 + w + 8; ++x) {
            const auto p = pixelAt(mGl, x, y);
            const bool lit = p[1] > 128 && p[0] < 60 && p[2] < 60;
            const bool inside = x >= 10 && x < 10 + w && y >= 50 && y < 50 + h;
            (inside ? green : outside) += lit ? 1 : 0;
        }
    }
    QVERIFY2(green > 20, qPrintable(QString::number(green)));
    QCOMPARE(outside, 0);
}

void TestResourceDraw::fadeAndRotation()
{
    gluitest::SWindow window(200, 100);
    CG3DResourceList list;
    QVERIFY(load(list,
        "NAME\tROOT\tR\nCHILD\tRed\t10\t10\tLEFT_TOP\nCHILD\tHalf\t100\t10\tLEFT_TOP\n"
        "NAME\tIMAGE\tRed\nREF\tSheet\nIRECT\t0\t0\t0\t32\t16\n"
        "NAME\tIMAGE\tHalf\nREF\tSheet\nIRECT\t0\t0\t0\t32\t32\n"));
    auto *red = static_cast<CG3DResourceImage *>(list.SearchResource("Red"));
    red->SetFade(0.5f);
    list.Draw();
    QVERIFY(NearColour(pixelAt(mGl, 20, 15), 128, 0, 0, 10));

    // Rotated by 90 degrees about its centre (26, 18): 16 wide and 32 high, fade ignored.
    mGl.Ortho(0, 0, 0);
    red->SetRotation(90);
    // Red over blue, turned counter-clockwise on the screen: the red top comes to the left.
    static_cast<CG3DResourceImage *>(list.SearchResource("Half"))->SetRotation(90);
    list.Draw();
    QVERIFY(NearColour(pixelAt(mGl, 106, 26), 255, 0, 0, 10));
    QVERIFY(NearColour(pixelAt(mGl, 126, 26), 0, 0, 255, 10));
    QVERIFY(NearColour(pixelAt(mGl, 26, 4), 255, 0, 0, 10));
    QVERIFY(NearColour(pixelAt(mGl, 12, 18), 0, 0, 0, 10));
    // The quad it would draw unrotated stays on record for callers.
    QCOMPARE(red->mDrawn[0], 10.0f);
    QCOMPARE(red->mDrawn[1], 10.0f);
    QCOMPARE(red->mDrawn[3], 26.0f);
}

void TestResourceDraw::tooltipStaysInsideTheWindow()
{
    gluitest::SWindow window(200, 100);
    CG3DResourceList list;
    QVERIFY(load(list,
        "COLOR\tTT_BOX\t1\t1\t0\t1\nCOLOR\tTT_FONT\t0\t0\t1\t1\n"
        "NAME\tROOT\tR\nCHILD\tFr\t150\t30\tLEFT_TOP\nNAME\tFRAME\tFr\nTOOLTIPP\tTip\n"
        "NAME\tSTRING\tTip\nREF\tF\nTEXT\tDE\tMMMM\n"));
    auto *tip = list.SearchResource("Tip");
    const int w = tip->UnscaledWidth() + 16;
    QVERIFY(150 + w > 200);
    list.Draw();
    const int x = 200 - w; // moved left to fit
    QVERIFY(NearColour(pixelAt(mGl, x - 7, 32), 255, 255, 0, 10));
    QVERIFY(NearColour(pixelAt(mGl, x - 10, 32), 0, 0, 0, 10));
    QVERIFY(NearColour(pixelAt(mGl, 199 - 8, 32), 255, 255, 0, 10));
}

void TestResourceDraw::textFieldShrinksItsText()
{
    gluitest::SWindow window(200, 100);
    CG3DResourceList list;
    QVERIFY(load(list,
        "NAME\tROOT\tR\nCHILD\tField\t10\t10\tLEFT_TOP\n"
        "NAME\tTEXTFIELD\tField\nREF\tFieldImg\nREF\tF\nTPARAMS\t2\t2\t40\t50\n"
        "NAME\tIMAGE\tFieldImg\nREF\tSheet\nIRECT\t0\t32\t0\t64\t32\nIRECT\t1\t0\t0\t2\t2\n"));
    auto *field = static_cast<CG3DResourceTextfield *>(list.SearchResource("Field"));
    field->mText = "WWWWWWWWWW";
    field->mEditing = true;
    const size_t before = field->mText.size();
    list.Draw();
    QCOMPARE(field->mText.size(), before - 1);
    for (int i = 0; i < 20; ++i)
        list.Draw();
    // It now fits: the end of the text (field x + text x + width) lies 12 inside the field.
    QVERIFY(10 + 2 + field->mFont->GetTextWidth(field->mText.c_str()) <= 10 + 32 - 12);
    QVERIFY(!field->mFull);
}

// Typed past the field's width, one frame per key: the cursor stays at the end of what is
// left of the text, not one character beyond it.
void TestResourceDraw::cursorStaysAtTheEndOfAShrunkText()
{
    gluitest::SWindow window(200, 100);
    CG3DResourceList list;
    CG3DResourceTextfield *field = editedField(list);
    QVERIFY(field);
    for (char c : std::string("WWWWWWWWWW")) {
        field->SendChar(c);
        list.Draw();
    }
    QVERIFY(!field->mText.empty() && field->mText.size() < 10);
    QCOMPARE(field->mCursor, int(field->mText.size()));
    QCOMPARE(field->mCursorX, field->mFont->GetTextWidth(field->mText.c_str()));
}

// Typed into the middle of a text that fills the field, one frame per key: the key that does
// not fit is refused, and the end of the text stays.
void TestResourceDraw::keyTypedIntoAFullTextKeepsItsEnd()
{
    gluitest::SWindow window(200, 100);
    CG3DResourceList list;
    CG3DResourceTextfield *field = editedField(list);
    QVERIFY(field);
    for (char c : std::string("iljtfrilj")) {
        field->SendChar(c);
        list.Draw();
    }
    const QString full = QString::fromStdString(field->mText);
    QVERIFY2(full.size() >= 3 && full.size() < 9, qPrintable(full));
    field->SendChar(CG3DResourceTextfield::KEY_HOME);
    field->SendChar(CG3DResourceTextfield::KEY_RIGHT);
    for (char c : std::string("MMM")) {
        field->SendChar(c);
        list.Draw();
    }
    QCOMPARE(QString::fromStdString(field->mText), full);
    QCOMPARE(field->mCursor, 1);
    QCOMPARE(field->mCursorX, field->mFont->GetTextWidth(full.left(1).toStdString().c_str()));
}

void TestResourceDraw::listBoxDrawsRowsThatFit()
{
    gluitest::SWindow window(200, 100);
    CG3DResourceList list;
    QVERIFY(load(list,
        "NAME\tROOT\tR\nCHILD\tL\nNAME\tLISTBOX\tL\t0\t0\nFRECT\t0\t0\t200\t100\tLEFT_TOP\n"
        "REF\tF\nPROPERTY\tLINEHEIGHT\t20\n"));
    auto *l = static_cast<CG3DResourceScrollList *>(list.SearchResource("L"));
    for (int i = 0; i < 10; ++i)
        l->AddString("row");
    list.Adjust();
    QCOMPARE(l->mVisibleRows, 5);
    list.Draw();
    QCOMPARE(l->mVisibleRows, 4); // rows are drawn while the sum stays below the height
}

QTEST_MAIN(TestResourceDraw)
#include "tst_resourcedraw.moc"
