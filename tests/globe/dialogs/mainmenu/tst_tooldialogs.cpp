// The tools window, its symbol list, the symbol-properties and the material-link windows,
// driven through their real widgets with a stand-in main widget that records every slot the
// windows reach by name; and the checks on material files and symbol links.
#include "../base/DialogTestTools.h"

#include "app/MaterialFiles.h"
#include "dialogs/base/QLineEditFocus.h"
#include "dialogs/mainmenu/CQtMaterialDialog.h"
#include "dialogs/mainmenu/CQtSymbolEigenschaftenDialog.h"
#include "dialogs/mainmenu/CQtWerkzeugeDialog.h"
#include "engine/CG3D_SymbolEntry.h"
#include "engine/CG3D_SymbolTable.h"
#include "scenes/SceneText.h"
#include "util/CDataRect.h"

#include "../../../UrlCatcher.h"
#include "ui_CQtMaterialDialog.h"
#include "ui_CQtSymbolEigenschaftenDialog.h"
#include "ui_CQtWerkzeugeDialog.h"

#include <QDesktopServices>
#include <QListWidget>
#include <QTabBar>
#include <QtTest>

#include <memory>

// Stands in for the main widget: the windows connect to these slots by name.
class Receiver : public QWidget
{
    Q_OBJECT
public:
    // Entries stand in the order of arrival and their wording is what the tests compare with, so a
    // changed text here has to be changed in the expectations too. Tests clear the list just
    // before the step they check and then compare the whole list, or filter it by a beginning such
    // as "mode " when other calls may stand between.
    QStringList mCalls;
    // The pointer itself is kept, not a copy of the four floats, because colourRowsAndTransparency
    // compares its address with the row of the window's colour table.
    const float *mColor = nullptr;
    // As the main widget does on "Übernehmen": the selected entry is filled from the window.
    CQtMaterialDialog *mMaterial = nullptr;
    // Not owned. While this or mMaterial is null, SlotChangeSymbol records its call and does
    // nothing more; a test that sets both has to clear them before its local window and entry are
    // gone.
    CG3D_SymbolEntry *mSelected = nullptr;

public slots:
    // The enum is written as its plain number, so the expected strings depend on the numeric
    // values of EToolMode: a mode inserted in the middle would shift them.
    void SlotSetToolMode(EToolMode m) { mCalls << QString("mode %1").arg(int(m)); }
    void SlotLoeschen(unsigned int f) { mCalls << QString("delete %1").arg(f); }
    // "chosen" is what a pick in the colour box sends, "again" what the window sends by itself
    // when the pen page is opened.
    void SlotSetToolColor(const float *c, bool chosen)
    {
        mColor = c;
        mCalls << QString("colour %1").arg(chosen ? "chosen" : "again");
    }
    void SlotAddUserText(const QString &t) { mCalls << "text " + t; }
    void SlotModifyObject(EModifyMode m) { mCalls << QString("modify %1").arg(int(m)); }
    // QString::arg writes a double with six significant digits, which hides the rounding error of
    // the float: 0.4f arrives as "transparency 0.4" in the slot below and not as 0.400000006.
    void SlotSetToolLineWidth(float w) { mCalls << QString("width %1").arg(double(w)); }
    void SlotSetToolTransparency(float t) { mCalls << QString("transparency %1").arg(double(t)); }
    void SlotMeasureUnit(int u) { mCalls << QString("unit %1").arg(u); }
    void SlotMeasureGkreis(bool on) { mCalls << QString("gkreis %1").arg(on); }
    // A slot with an empty body can still be connected by name, but it leaves no entry, so
    // comparisons of the whole call list do not have to account for it.
    void SlotSetSmartButton(ETabToolPage) { }
    void SlotDisableKeyboard() { }
    void SlotShowSymbolProperties(unsigned int id, bool) { mCalls << QString("show %1").arg(id); }
    void SlotWerkzeugDialogClosed() { mCalls << "closed"; }
    void SlotSetArrowCursor() { }
    void SlotFinishPolyline() { mCalls << "finish"; }
    void SlotModifierButtonReleased() { mCalls << "released"; }
    void SlotActivateKeyboard(QLineEdit *, QPushButton *, ETpxDialog) { }
    void SlotDeleteLastLine() { mCalls << "last line"; }
    void SlotDeleteLastText() { mCalls << "last text"; }
    // The id comes first and the type second: "add 2003 1" is symbol 2003 of type 1.
    void SlotAddSymbol(unsigned int id, ESymbolType t)
    {
        mCalls << QString("add %1 %2").arg(id).arg(int(t));
    }
    void SlotSymbolLoeschenClicked() { mCalls << "symbol delete"; }
    // The entry is filled inside the slot call, so a test can read it on the line after the click
    // on the apply button.
    void SlotChangeSymbol()
    {
        mCalls << "change";
        if (mMaterial && mSelected)
            mMaterial->InitSymbolEntry(mSelected);
    }
    void SlotGetSelectedSymbolHeight() { mCalls << "height"; }
};

class TestToolDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these four slots by name. initTestCase and cleanupTestCase run once around the
    // whole run, init and cleanup around each test function and, where there is a table, around
    // each of its rows.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    // A slot whose name ends in _data fills the table for the test of the same name; renaming one
    // of the two without the other cuts the link.
    void pagesSendModeAndHeight_data();
    void pagesSendModeAndHeight();
    void everyPageTabIsInSight();
    void penKindIsResentWithThePenPage();
    void colourRowsAndTransparency_data();
    void colourRowsAndTransparency();
    void widths();
    void deleteValues_data();
    void deleteValues();
    void closingSendsTheCursorModeFirst();
    void languageTwoKeepsTexts();
    void whiteboardPenShowsOnlyHints();
    void symbolKindsByLanguageAndSchool_data();
    void symbolKindsByLanguageAndSchool();
    void symbolListLoadsOnKindChange();
    void symbolKindBoxMatchesTheListAfterALanguage_data();
    void symbolKindBoxMatchesTheListAfterALanguage();
    void symbolClickSendsItsIdOnce();
    void propertiesInsertSendsType_data();
    void propertiesInsertSendsType();
    void propertiesPictureScale_data();
    void propertiesPictureScale();
    void propertiesNullKeepsPicture();
    void propertiesNameFollowsTheLanguage();
    void materialInsertAndEntry();
    void materialTextsSurviveAnEdit();
    void materialDistances_data();
    void materialDistances();
    void materialNullEntryClears();
    void materialFocusAndClose();
    void materialClickIntoFieldSelectsObjects();
    void materialFileNames_data();
    void materialFileNames();
    void materialFileIsWrittenAndOpened();
    void symbolWebLinks_data();
    void symbolWebLinks();

private:
    // Puts a copy of the new symbol into mTable under its id. Its picture is the top left part of
    // the common sheet, width pixels wide and 32 high.
    void addSymbol(int id, int type, int width, const char *german, const char *english);

    // Holds the text tables, the style sheet and the written material files, and is deleted with
    // this object.
    QTemporaryDir mDir;
    // Filled once and shared by all tests, so a test that needs a changed symbol works on a copy,
    // as propertiesPictureScale does.
    CG3D_SymbolTable mTable;
    // Points to the pixel buffer that initTestCase allocates and cleanupTestCase frees. The chain
    // runs from the symbols in mTable to mSheet and from there to this record, by plain pointers.
    CDataRect mSheetPixels;
    CG3D_SymbolTexture mSheet;
    std::unique_ptr<Receiver> mReceiver;
    // Given the receiver as its parent and therefore deleted with it; the pointer must not be used
    // after mReceiver is reset.
    CQtWerkzeugeDialog *mTools = nullptr;
};

void TestToolDialogs::addSymbol(
    int id, int type, int width, const char *german, const char *english)
{
    CG3D_Symbol s;
    s.mId = id;
    s.mSymbolType = type;
    // The windows show mName for language 0 and mText for language 1, which is why the two names
    // are passed in this order.
    s.mName = german;
    s.mText = english;
    // Copies of the symbol share this pointer; the pixels exist once.
    s.mTexture = &mSheet;
    s.SetTextureRect(0, 0, width, 32);
    mTable.mSymbols.emplace(unsigned(id), s);
}

void TestToolDialogs::initTestCase()
{
    // Checked first because the next line works in this directory. A failed check in initTestCase
    // makes Qt Test skip the test functions.
    QVERIFY(mDir.isValid());
    QVERIFY(dialogtest::loadTexts(mDir.path()));
    // One 128 x 32 sheet (blue before red, as the table keeps it) for every symbol.
    mSheetPixels.mWidth = 128;
    mSheetPixels.mHeight = 32;
    mSheetPixels.mBits = 32;
    // Four bytes for each of the 128 x 32 pixels, 16384 in all. new[] leaves them unset, so the
    // loop below has to write the whole buffer.
    mSheetPixels.mData = new unsigned char[128 * 32 * 4];
    for (int i = 0; i < 128 * 32; ++i) {
        unsigned char *p = mSheetPixels.mData + i * 4;
        // Read as blue 200, green 100, red 50 and full alpha. Since the three colour values
        // differ, a swap of red and blue shows up in propertiesPictureScale, which expects
        // qRgb(50, 100, 200).
        p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
    }
    mSheet.mWidth = 128;
    mSheet.mHeight = 32;
    mSheet.mBits = 32;
    mSheet.mTextureData = &mSheetPixels;
    // Type 2 symbols appear under the traffic signs, type 0 under the economic symbols, and type 1
    // symbols are the categories of the material window.
    addSymbol(1000, 2, 64, "Stoppschild", "Stop");
    // The empty English name is deliberate input: the English list must still have a row for this
    // symbol, with an empty text.
    addSymbol(1001, 2, 64, "Vorfahrt", "");
    addSymbol(3000, 0, 64, "Steinkohle", "Hard coal");
    addSymbol(3001, 0, 64, "Erdöl", "Oil");
    // A symbol of a sheet without pixels has no picture and is not listed.
    CG3D_Symbol bare;
    // It is in the table all the same, so FindSymbol(3002) finds it; propertiesNullKeepsPicture
    // uses that to show a symbol that has no picture.
    bare.mId = 3002;
    bare.mSymbolType = 0;
    mTable.mSymbols.emplace(3002u, bare);
    // The order of the ids gives the category index: 2000 is category 0 and 2003 is category 3.
    addSymbol(2000, 1, 32, "Bild", "Picture");
    addSymbol(2001, 1, 32, "Text", "Text");
    addSymbol(2002, 1, 32, "Video", "Video");
    addSymbol(2003, 1, 32, "Ton", "Sound");
}

void TestToolDialogs::cleanupTestCase()
{
    // The record does not free its pixels itself.
    mSheetPixels.FreePixels();
}

void TestToolDialogs::init()
{
    // A new receiver and a new tools window for each row, so no page, pen kind or check box
    // setting is carried over from the test before.
    mReceiver = std::make_unique<Receiver>();
    mTools = new CQtWerkzeugeDialog(mReceiver.get());
    mTools->Init();
    mTools->InitSymbolBox(&mTable);
    mTools->SetLanguage(0);
    // Drops what the window sent while it was being set up; from here on the list holds the calls
    // of the test itself.
    mReceiver->mCalls.clear();
}

void TestToolDialogs::cleanup()
{
    // Destroys the tools window as well, its child. Clearing mTools afterwards leaves no pointer
    // to the deleted window.
    mReceiver.reset();
    mTools = nullptr;
}

void TestToolDialogs::pagesSendModeAndHeight_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("height");
    QTest::newRow("cursor") << 0 << "mode 7" << 57;
    QTest::newRow("pen") << 1 << "mode 0" << 370;
    QTest::newRow("measure") << 2 << "mode 6" << 230;
    QTest::newRow("text") << 3 << "mode 3" << 290;
    QTest::newRow("objects") << 4 << "mode 8" << 426;
    // Sends the same mode 7 as the cursor page; the two rows differ in the height, 260 against 57.
    QTest::newRow("delete") << 5 << "mode 7" << 260;
}

void TestToolDialogs::pagesSendModeAndHeight()
{
    QFETCH(int, page);
    QFETCH(QString, mode);
    QFETCH(int, height);
    mTools->SetCurrentIndex(page);
    // Comparing the filtered list with a list of one entry also fails when the mode is sent twice
    // for one page change. The blank in the filter keeps other calls that begin with "mod", such
    // as "modify 1", out.
    QCOMPARE(mReceiver->mCalls.filter("mode "), QStringList {mode});
    QCOMPARE(mTools->height(), height);
    QCOMPARE(mTools->PageIndex(), page);
    // The tool mode stays the last pen kind (7 only after the cursor page).
    QCOMPARE(mTools->GetToolMode(), page == 0 ? 7 : 0);
    // A tab click runs the same steps.
    if (page != 0) {
        mReceiver->mCalls.clear();
        // QTabWidget reports a change of page and stays silent when the index is already the
        // current one, hence the condition above: from page 0 this line would send nothing.
        mTools->mUi->tabWidget->setCurrentIndex(0);
        QCOMPARE(mReceiver->mCalls.filter("mode "), QStringList {"mode 7"});
        QCOMPARE(mTools->height(), 57);
    }
}

// Under the program's style sheet all six page tabs fit the window's width: a click on each
// opens its page, with no tab left behind the scroll arrows.
void TestToolDialogs::everyPageTabIsInSight()
{
    const QString sheet = dialogtest::programStyleSheet(mDir.path());
    // With an empty sheet the tabs would be measured in the default style and the test would say
    // nothing about the program's look.
    QVERIFY(!sheet.isEmpty());
    qApp->setStyleSheet(sheet);
    // The style sheet belongs to the whole application. The guard takes it off on the early return
    // of a failed check too, so that later tests measure their windows without it.
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    mTools->show();
    // The tab rectangles are read after the window is on screen, when layout and style sheet have
    // taken effect.
    QVERIFY(QTest::qWaitForWindowExposed(mTools));
    QTabBar *bar = mTools->mUi->tabWidget->tabBar();
    QCOMPARE(bar->count(), 6);
    // Starts with the last tab, the one that would be cut off first if the tabs were too wide,
    // before a click on another tab can scroll the bar.
    for (int page = 5; page >= 0; --page) {
        const QRect tab = bar->tabRect(page);
        // The whole rectangle has to lie inside the bar; a tab that is partly cut off fails even
        // if its centre could still be clicked.
        QVERIFY2(bar->rect().contains(tab),
            qPrintable(QString("tab %1 at %2 to %3 of %4")
                           .arg(page)
                           .arg(tab.left())
                           .arg(tab.right())
                           .arg(bar->width())));
        QTest::mouseClick(bar, Qt::LeftButton, {}, tab.center());
        QCOMPARE(mTools->PageIndex(), page);
    }
}

void TestToolDialogs::penKindIsResentWithThePenPage()
{
    mTools->SetCurrentIndex(1);
    mTools->mUi->buttonDrawLine->click();
    // A flat button marks the chosen pen kind, and choosing one raises the button chosen before.
    QVERIFY(mTools->mUi->buttonDrawLine->isFlat());
    QVERIFY(!mTools->mUi->buttonDrawPen->isFlat());
    // Opening the measuring page sends its own mode, which the next line clears away together with
    // the calls of the first clicks.
    mTools->SetCurrentIndex(2);
    mReceiver->mCalls.clear();
    mTools->SetCurrentIndex(1);
    // Checks the full sequence: the colour goes out before the mode and once more after it, and
    // the mode is 1, the line chosen earlier, not the 0 of a fresh pen page.
    QCOMPARE(mReceiver->mCalls, (QStringList {"colour again", "mode 1", "colour again"}));
    QCOMPARE(mTools->GetToolMode(), 1);
    // The finish button belongs to the polyline kinds only.
    QVERIFY(mTools->mUi->pushButtonFinishPolyline->isHidden());
    // The filled line sends mode 5 and is one of the polyline kinds, so the button hidden for mode
    // 1 appears.
    mTools->mUi->buttonDrawLineFill->click();
    QVERIFY(!mTools->mUi->pushButtonFinishPolyline->isHidden());
    QCOMPARE(mReceiver->mCalls.filter("mode ").last(), QString("mode 5"));
}

void TestToolDialogs::colourRowsAndTransparency_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QVector<float>>("rgba");
    QTest::addColumn<QString>("transparency");
    // The floats are red, green, blue and alpha, so the first row is blue. The transparency
    // follows from the index alone: index 4 reads "40%" and sends 0.4.
    QTest::newRow("first") << 0 << QVector<float> {0, 0, 1, 1} << "transparency 0";
    QTest::newRow("orange") << 4 << QVector<float> {1, 0.5f, 0, 1} << "transparency 0.4";
    QTest::newRow("last") << 8 << QVector<float> {1, 1, 1, 1} << "transparency 0.8";
    // The transparency box has an entry at index 9, but the nine colours end at index 8. The empty
    // vector tells the test to skip the colour part.
    QTest::newRow("90 %") << 9 << QVector<float>() << "transparency 0.9";
}

void TestToolDialogs::colourRowsAndTransparency()
{
    QFETCH(int, index);
    QFETCH(QVector<float>, rgba);
    QFETCH(QString, transparency);
    QComboBox *colours = mTools->mUi->comboBoxColor;
    QCOMPARE(colours->count(), 9);
    QCOMPARE(mTools->mUi->comboBoxTransparency->itemText(index), QString("%1%").arg(index * 10));
    if (!rgba.isEmpty()) {
        // The signal is emitted by hand because QComboBox sends activated for a choice by the user
        // and not when the index is set from code.
        emit colours->activated(index);
        QCOMPARE(mReceiver->mCalls, QStringList {"colour chosen"});
        QVERIFY(mReceiver->mColor);
        for (int k = 0; k < 4; ++k)
            QCOMPARE(mReceiver->mColor[k], rgba[k]);
        // The pointer stays the table's row.
        QCOMPARE(mReceiver->mColor, CQtWerkzeugeDialog::ColorRow(index));
        mReceiver->mCalls.clear();
    }
    emit mTools->mUi->comboBoxTransparency->activated(index);
    QCOMPARE(mReceiver->mCalls, QStringList {transparency});
}

void TestToolDialogs::widths()
{
    // Nothing is sent at start; the third width is highlighted.
    QVERIFY(mTools->mUi->buttonStrich3->isFlat());
    QVERIFY(mReceiver->mCalls.filter("width").isEmpty());
    mTools->mUi->buttonStrich1->click();
    mTools->mUi->buttonStrich6->click();
    // Just two entries: a click sends the width once and nothing else, neither mode nor colour.
    QCOMPARE(mReceiver->mCalls, (QStringList {"width 1", "width 3.5"}));
    QVERIFY(mTools->mUi->buttonStrich6->isFlat());
    QVERIFY(!mTools->mUi->buttonStrich3->isFlat());
}

void TestToolDialogs::deleteValues_data()
{
    QTest::addColumn<QVector<bool>>("boxes"); // drawings, texts, objects, selected
    QTest::addColumn<QString>("sent");
    QTest::newRow("none") << QVector<bool> {false, false, false, false} << "delete 0";
    // The boxes are bits of one number: 39 is 32 + 4 + 2 + 1. The last row's 34 is 32 + 2 for
    // texts and selected, which leaves 4 and 1 for drawings and objects.
    QTest::newRow("all") << QVector<bool> {true, true, true, true} << "delete 39";
    QTest::newRow("texts and selected") << QVector<bool> {false, true, false, true} << "delete 34";
}

void TestToolDialogs::deleteValues()
{
    QFETCH(QVector<bool>, boxes);
    QFETCH(QString, sent);
    Ui_CQtWerkzeugeDialog &ui = *mTools->mUi;
    // This box is ticked from the start, so the test sets all four explicitly; otherwise the row
    // "none" would not send 0.
    QVERIFY(ui.checkBoxLoeschenSelected->isChecked());
    ui.checkBoxLoeschenZeichnungen->setChecked(boxes[0]);
    ui.checkBoxLoeschenTexte->setChecked(boxes[1]);
    ui.checkBoxLoeschenObjekte->setChecked(boxes[2]);
    ui.checkBoxLoeschenSelected->setChecked(boxes[3]);
    ui.pushButtonLoeschen->click();
    ui.pushButtonNeueMessung->click();
    // With no box ticked the button still sends its call, with the value 0. The button for a new
    // measurement sends 8, a bit that none of the four boxes uses, whatever they are set to.
    QCOMPARE(mReceiver->mCalls, (QStringList {sent, "delete 8"}));
}

void TestToolDialogs::closingSendsTheCursorModeFirst()
{
    mTools->show();
    // Leaves the cursor page, so that the height of 57 checked at the end is the result of
    // closing.
    mTools->SetCurrentIndex(2);
    mReceiver->mCalls.clear();
    mTools->mUi->closeButton->click();
    // "closed" must be the first entry, so the mode 7 looked for in the next line can only come
    // after it.
    QCOMPARE(mReceiver->mCalls.first(), QString("closed"));
    QVERIFY(mReceiver->mCalls.contains("mode 7"));
    QVERIFY(!mTools->isVisible());
    QCOMPARE(mTools->height(), 57);
}

void TestToolDialogs::languageTwoKeepsTexts()
{
    // The main widget switches the text table with the language.
    SetTextLanguage(1);
    mTools->SetLanguage(1);
    QCOMPARE(mTools->mUi->radioButtonMeilen->text(), QString("Miles"));
    QCOMPARE(mTools->mUi->pushButtonLoeschen->text(), QString("Delete now"));
    // The move hint of the text page speaks the language as the one of the pen page does.
    QCOMPARE(mTools->mUi->labelSymbolText_3->text(), mTools->mUi->labelMoveObjectHint->text());
    QCOMPARE(mTools->mUi->labelSymbolText_3->text(),
        QString("Move an object: mouse button + Shift key"));
    // Switching to English turns this measuring option on by itself, without a click.
    QVERIFY(mReceiver->mCalls.contains("gkreis 1"));
    mReceiver->mCalls.clear();
    // The number 2 is stored, but the texts, the one English symbol kind and the receiver's state
    // stay as language 1 left them.
    mTools->SetLanguage(2);
    QCOMPARE(mTools->mLanguage, 2);
    QCOMPARE(mTools->mUi->radioButtonMeilen->text(), QString("Miles"));
    QCOMPARE(mTools->mUi->comboBoxSymbolSelect->count(), 1);
    QVERIFY(mReceiver->mCalls.isEmpty());
    // The text table is global and init() does not set it back, so the tests that follow rely on
    // this line for their German texts.
    SetTextLanguage(0);
}

void TestToolDialogs::whiteboardPenShowsOnlyHints()
{
    Ui_CQtWerkzeugeDialog &ui = *mTools->mUi;
    mTools->SetCurrentIndex(1);
    mTools->SetSmartboardPen(true);
    // isHidden tells whether the widget itself was hidden. The window is not shown in this test,
    // so isVisible would be false for every widget and prove nothing.
    QVERIFY(!ui.labelSmartboardHinweis1->isHidden());
    QVERIFY(ui.comboBoxColor->isHidden());
    QVERIFY(ui.buttonStrich1->isHidden());
    QVERIFY(ui.pushButtonFinishPolyline->isHidden());
    QVERIFY(!ui.labelMoveObjectHint->isHidden());
    mTools->SetSmartboardPen(false);
    QVERIFY(ui.labelSmartboardHinweis2->isHidden());
    // Whatever the pen kind, the finish button is back.
    QVERIFY(!ui.pushButtonFinishPolyline->isHidden());
}

void TestToolDialogs::symbolKindsByLanguageAndSchool_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("school");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("German") << 0 << false
                            << QStringList {"Verkehrszeichen", "Wirtschaftssignaturen"}
                            << QStringList {"Stoppschild", "Vorfahrt"};
    // English has no economic symbols to choose. The second name is the empty English text of
    // symbol 1001.
    QTest::newRow("English") << 1 << false << QStringList {"Traffic signs"}
                             << QStringList {"Stop", ""};
    QTest::newRow("German school") << 0 << true << QStringList {"Wirtschaftssignaturen"}
                                   << QStringList {"Steinkohle", "Erdöl"};
    // The school setting removes the traffic signs and English removes the economic kind from the
    // box, so the box is empty, yet the list still shows the economic symbols with their English
    // names.
    QTest::newRow("English school")
        << 1 << true << QStringList {} << QStringList {"Hard coal", "Oil"};
}

void TestToolDialogs::symbolKindsByLanguageAndSchool()
{
    QFETCH(int, language);
    QFETCH(bool, school);
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, list);
    // Set before the language, so that it already counts when SetLanguage fills the box of symbol
    // kinds.
    mTools->SetPrimarySchool(school);
    SetTextLanguage(language);
    mTools->SetLanguage(language);
    // The table can go back to German at once because the window took its texts during
    // SetLanguage; the English kinds checked below have to be in the box already.
    SetTextLanguage(0);
    QStringList shownKinds;
    for (int i = 0; i < mTools->mUi->comboBoxSymbolSelect->count(); ++i)
        shownKinds << mTools->mUi->comboBoxSymbolSelect->itemText(i);
    QCOMPARE(shownKinds, kinds);
    mTools->SetCurrentIndex(4);
    QStringList names;
    for (int i = 0; i < mTools->mUi->listSymbols->count(); ++i)
        names << mTools->mUi->listSymbols->item(i)->text();
    QCOMPARE(names, list);
    QCOMPARE(mTools->mUi->listSymbols->iconSize(), QSize(48, 48));
}

void TestToolDialogs::symbolListLoadsOnKindChange()
{
    mTools->SetCurrentIndex(4);
    // The page opens on the first entry of the box, the traffic signs. The box index is not the
    // symbol type: index 0 is type 2 and index 1 is type 0.
    QCOMPARE(mTools->SymbolType(), 2);
    QListWidget *list = mTools->mUi->listSymbols;
    mTools->mUi->comboBoxSymbolSelect->setCurrentIndex(1);
    QCOMPARE(mTools->SymbolType(), 0);
    // The economic symbol without a picture is left out.
    QCOMPARE(list->count(), 2);
    // The list item carries the symbol id as its item type, which is how a click later finds its
    // symbol.
    QCOMPARE(list->item(1)->type(), 3001);
    // The kind already shown is not loaded again: a marked item survives.
    list->item(0)->setData(Qt::UserRole, 1);
    // Called directly because setCurrentIndex(1) would emit nothing while index 1 is current. A
    // reload would create new items and the mark would be lost.
    mTools->SlotChangedSignType(1);
    QCOMPARE(list->item(0)->data(Qt::UserRole).toInt(), 1);
    mTools->mUi->comboBoxSymbolSelect->setCurrentIndex(0);
    QCOMPARE(mTools->SymbolType(), 2);
    QCOMPARE(list->item(0)->text(), QString("Stoppschild"));
}

void TestToolDialogs::symbolKindBoxMatchesTheListAfterALanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("German keeps the economic symbols")
        << 0 << "Wirtschaftssignaturen" << QStringList {"Steinkohle", "Erdöl"};
    // English offers traffic signs only.
    QTest::newRow("English shows the traffic signs")
        << 1 << "Traffic signs" << QStringList {"Stop", ""};
}

void TestToolDialogs::symbolKindBoxMatchesTheListAfterALanguage()
{
    QFETCH(int, language);
    QFETCH(QString, kind);
    QFETCH(QStringList, list);
    mTools->SetCurrentIndex(4);
    // Moves to the economic symbols first, so that the change of language meets a kind that
    // English does not offer.
    mTools->mUi->comboBoxSymbolSelect->setCurrentIndex(1);
    SetTextLanguage(language);
    mTools->SetLanguage(language);
    SetTextLanguage(0);
    QComboBox *box = mTools->mUi->comboBoxSymbolSelect;
    QCOMPARE(box->currentText(), kind);
    QStringList names;
    for (int i = 0; i < mTools->mUi->listSymbols->count(); ++i)
        names << mTools->mUi->listSymbols->item(i)->text();
    QCOMPARE(names, list);
    // Choosing the traffic signs shows them.
    box->setCurrentIndex(0);
    // In the English row index 0 was current already, so nothing was reloaded just now and the
    // type must have been 2 since the change of language. In the German row the list really
    // changes here.
    QCOMPARE(mTools->SymbolType(), 2);
}

void TestToolDialogs::symbolClickSendsItsIdOnce()
{
    // Opens the page five times. If each visit connected the list again, the one click below would
    // send five "show" entries.
    for (int i = 0; i < 5; ++i)
        mTools->SetCurrentIndex(4);
    mReceiver->mCalls.clear();
    QListWidget *list = mTools->mUi->listSymbols;
    emit list->itemClicked(list->item(1));
    QCOMPARE(mReceiver->mCalls, QStringList {"show 1001"});
}

void TestToolDialogs::propertiesInsertSendsType_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("sent");
    QTest::newRow("traffic sign") << 1000 << "add 1000 2";
    QTest::newRow("economic symbol") << 3000 << "add 3000 0";
}

void TestToolDialogs::propertiesInsertSendsType()
{
    QFETCH(int, id);
    QFETCH(QString, sent);
    CQtSymbolEigenschaftenDialog dialog(mReceiver.get());
    dialog.Init();
    dialog.SetLanguage(0);
    QCOMPARE(dialog.mUi->WindowTitle->text(), QString("Symbole"));
    // Nothing to insert before a symbol was shown.
    dialog.mUi->pushButtonEinsetzen->click();
    QVERIFY(mReceiver->mCalls.isEmpty());
    // The flag false says that the symbol is not on the globe yet, so there is nothing to delete;
    // inserting it turns the delete button on. The last argument is the language.
    dialog.SetSymbolData(mTable.FindSymbol(id), false, 0);
    QVERIFY(!dialog.mUi->pushButtonLoeschen->isEnabled());
    dialog.mUi->pushButtonEinsetzen->click();
    QVERIFY(dialog.mUi->pushButtonLoeschen->isEnabled());
    QCOMPARE(mReceiver->mCalls, QStringList {sent});
    mReceiver->mCalls.clear();
    // Press and release are sent separately because each has its own call: "modify 1" starts the
    // turning and "released" ends it.
    QTest::mousePress(dialog.mUi->buttonRotateLeft, Qt::LeftButton);
    QTest::mouseRelease(dialog.mUi->buttonRotateLeft, Qt::LeftButton);
    dialog.mUi->pushButtonLoeschen->click();
    QCOMPARE(mReceiver->mCalls, (QStringList {"modify 1", "released", "symbol delete"}));
}

void TestToolDialogs::propertiesPictureScale_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("width");
    // The picture is cut from a part of the sheet 64 pixels wide: 64 x 0.5 is 32, and 64 x 0.77 is
    // 49.28, which becomes 49.
    QTest::newRow("half") << 0.5f << 32;
    QTest::newRow("0.77 truncated") << 0.77f << 49;
    // 49.92 pixels: cut, not rounded.
    QTest::newRow("0.78 truncated") << 0.78f << 49;
}

void TestToolDialogs::propertiesPictureScale()
{
    QFETCH(float, scale);
    QFETCH(int, width);
    // A copy, because the table is shared with the other tests. It is declared before the window,
    // which keeps a pointer to the shown symbol, and so outlives it.
    CG3D_Symbol symbol = *mTable.FindSymbol(1000);
    symbol.mIconScale = scale;
    CQtSymbolEigenschaftenDialog dialog(mReceiver.get());
    dialog.Init();
    dialog.SetSymbolData(&symbol, true, 1);
    QCOMPARE(dialog.mUi->labelSymbol->pixmap(Qt::ReturnByValue).width(), width);
    QCOMPARE(dialog.mUi->labelSymbolText->text(), QString("Stop"));
    // Colours arrive as they were kept (blue byte first): red 50, green 100, blue 200.
    QCOMPARE(dialog.mUi->labelSymbol->pixmap(Qt::ReturnByValue).toImage().pixel(1, 1),
        qRgb(50, 100, 200));
}

void TestToolDialogs::propertiesNullKeepsPicture()
{
    CQtSymbolEigenschaftenDialog dialog(mReceiver.get());
    dialog.Init();
    dialog.SetSymbolData(mTable.FindSymbol(3001), false, 0);
    // With null the symbol, its name and its picture stay, but the second argument still takes
    // effect and enables the delete button.
    dialog.SetSymbolData(nullptr, true, 0);
    QCOMPARE(dialog.mUi->labelSymbolText->text(), QString("Erdöl"));
    QCOMPARE(dialog.CurrentSymbol(), mTable.FindSymbol(3001));
    QVERIFY(dialog.mUi->pushButtonLoeschen->isEnabled());
    // A symbol without a picture keeps what is shown, too.
    dialog.SetSymbolData(mTable.FindSymbol(3002), false, 0);
    QCOMPARE(dialog.CurrentSymbol(), mTable.FindSymbol(3001));
    // Here too the flag is applied although the symbol was refused: false turns the button off
    // again.
    QVERIFY(!dialog.mUi->pushButtonLoeschen->isEnabled());
    // With the English table, so that a language 2 taken as 1 would show.
    SetTextLanguage(1);
    dialog.SetLanguage(2);
    SetTextLanguage(0);
    QCOMPARE(dialog.mUi->pushButtonEinsetzen->text(), QString("Einsetzen"));
}

// The interface switched to English while a symbol is shown: its name is English too.
void TestToolDialogs::propertiesNameFollowsTheLanguage()
{
    CQtSymbolEigenschaftenDialog dialog(mReceiver.get());
    dialog.Init();
    dialog.SetLanguage(0);
    dialog.SetSymbolData(mTable.FindSymbol(1000), false, 0);
    QCOMPARE(dialog.mUi->labelSymbolText->text(), QString("Stoppschild"));
    SetTextLanguage(1);
    // SetSymbolData is not called again; the window has to fetch the other name from the symbol it
    // remembers.
    dialog.SetLanguage(1);
    SetTextLanguage(0);
    QCOMPARE(dialog.mUi->pushButtonEinsetzen->text(), QString("Insert"));
    QCOMPARE(dialog.mUi->labelSymbolText->text(), QString("Stop"));
    QCOMPARE(
        dialog.mUi->labelSymbolText_2->text(), QString("Move an object: mouse button + Shift key"));
}

void TestToolDialogs::materialInsertAndEntry()
{
    CQtMaterialDialog dialog(mReceiver.get());
    dialog.Init(&mTable);
    QCOMPARE(dialog.mUi->comboBoxKategorie->count(), 4);
    QCOMPARE(dialog.mUi->comboBoxKategorie->itemText(3), QString("Ton"));
    // Off until an entry is shown; inserting, by contrast, works straight away.
    QVERIFY(!dialog.mUi->pushButtonUebernehmen->isEnabled());
    // Emitted by hand, as setting the index from code would not send activated and the window
    // would not learn of the chosen category.
    emit dialog.mUi->comboBoxKategorie->activated(3);
    dialog.mUi->pushButtonEinsetzen->click();
    QCOMPARE(mReceiver->mCalls, QStringList {"add 2003 1"});
    QVERIFY(dialog.mUi->pushButtonLoeschen->isEnabled());
    CG3D_SymbolEntry entry;
    // Set to a real symbol so that the check below shows InitSymbolEntry clearing it: the entry
    // leaves that call with the id alone.
    entry.mSymbol = mTable.FindSymbol(2003);
    dialog.InitSymbolEntry(&entry);
    QCOMPARE(entry.mSymbolId, 2003);
    QVERIFY(!entry.mSymbol);
    // The range of an untouched window, from 0 to 12800, taken from its two distance fields.
    QCOMPARE(entry.mMinHeight, 0.0f);
    QCOMPARE(entry.mMaxHeight, 12800.0f);
    // Showing an entry of category 1 selects that category.
    entry.mSymbolId = 2001;
    // The way back from id to category: 2001 is the second of the type 1 symbols, so index 1.
    dialog.InitDialogWithSymbol(&entry);
    QCOMPARE(dialog.ActiveKategorie(), 1);
    QCOMPARE(dialog.mUi->comboBoxKategorie->currentIndex(), 1);
    QCOMPARE(dialog.mUi->lineEditBisKm->text(), QString("12800"));
}

void TestToolDialogs::materialTextsSurviveAnEdit()
{
    CQtMaterialDialog dialog(mReceiver.get());
    dialog.Init(&mTable);
    CG3D_SymbolEntry entry;
    mReceiver->mMaterial = &dialog;
    mReceiver->mSelected = &entry;
    // The apply button is off after Init, and click() does nothing on a disabled button. Showing
    // the still empty entry turns it on.
    dialog.InitDialogWithSymbol(&entry);
    dialog.mUi->lineEditTitel->setText(QString::fromUtf8("Tagebau bei Köln: Bäume"));
    dialog.mUi->lineEditLink->setText(QString::fromUtf8("Übersicht.pdf"));
    dialog.mUi->textEditText->setPlainText(QString::fromUtf8("Öl"));
    dialog.mUi->pushButtonUebernehmen->click();
    // The description is stored as character codes separated by commas: "Ö" is 214 and "l" is 108.
    QCOMPARE(entry.mText, std::string("214,108"));
    // The globe draws the title with its Latin-1 fonts, and scenes keep it as Latin-1.
    QCOMPARE(entry.mTitle, std::string("Tagebau bei K\xf6ln: B\xe4ume"));
    QCOMPARE(DecodeSceneText(EncodeSceneText(entry.mTitle)), entry.mTitle);
    // Shown again and applied again, the texts do not change.
    for (int round = 0; round < 2; ++round) {
        dialog.InitDialogWithSymbol(&entry);
        dialog.mUi->pushButtonUebernehmen->click();
    }
    QCOMPARE(dialog.mUi->lineEditTitel->text(), QString::fromUtf8("Tagebau bei Köln: Bäume"));
    QCOMPARE(dialog.mUi->lineEditLink->text(), QString::fromUtf8("Übersicht.pdf"));
    QCOMPARE(dialog.mUi->textEditText->toPlainText(), QString::fromUtf8("Öl"));
    // A title read from a scene file (written as UTF-8 by an earlier version) shows as written
    // and survives an edit of the distances.
    entry.mTitle = DecodeSceneText("Gr\xc3\xbcnes Band");
    dialog.InitDialogWithSymbol(&entry);
    QCOMPARE(dialog.mUi->lineEditTitel->text(), QString::fromUtf8("Grünes Band"));
    dialog.mUi->lineEditBisKm->setText("500");
    // Applying takes all fields over, not just the changed distance, so the title makes the trip
    // through its field and back as well.
    dialog.mUi->pushButtonUebernehmen->click();
    QCOMPARE(entry.mTitle, std::string("Gr\xfcnes Band"));
    QCOMPARE(entry.mMaxHeight, 500.0f);
    QCOMPARE(CQtMaterialDialog::GetUnicodeText("72,105"), QString("Hi"));
    // An empty description is stored empty and shows an empty field.
    dialog.mUi->textEditText->clear();
    dialog.mUi->pushButtonUebernehmen->click();
    QCOMPARE(entry.mText, std::string());
    dialog.InitDialogWithSymbol(&entry);
    QVERIFY(dialog.mUi->textEditText->toPlainText().isEmpty());
    // The receiver lives until cleanup(), longer than the window and the entry of this test, so
    // its pointers to them are cleared.
    mReceiver->mMaterial = nullptr;
    mReceiver->mSelected = nullptr;
}

void TestToolDialogs::materialDistances_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    // Reading takes the number at the start of the text and ignores the rest, with or without a
    // blank: "10 km" gives 10 and "500km" gives 500. Without a number the value is 0, for the
    // upper limit too, not the preset 12800.
    QTest::newRow("numbers") << "2.5"
                             << "300" << 2.5f << 300.0f;
    QTest::newRow("not numbers") << "abc"
                                 << "" << 0.0f << 0.0f;
    QTest::newRow("number before a unit") << "10 km"
                                          << "500km" << 10.0f << 500.0f;
}

void TestToolDialogs::materialDistances()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(float, min);
    QFETCH(float, max);
    CQtMaterialDialog dialog(mReceiver.get());
    dialog.Init(&mTable);
    dialog.mUi->lineEditVonKm->setText(from);
    dialog.mUi->lineEditBisKm->setText(to);
    CG3D_SymbolEntry entry;
    // Called directly, without the apply button, so that only the reading of the fields is tested.
    dialog.InitSymbolEntry(&entry);
    QCOMPARE(entry.mMinHeight, min);
    QCOMPARE(entry.mMaxHeight, max);
}

void TestToolDialogs::materialNullEntryClears()
{
    CQtMaterialDialog dialog(mReceiver.get());
    dialog.Init(&mTable);
    dialog.mUi->lineEditTitel->setText("Titel");
    dialog.mUi->lineEditVonKm->setText("7");
    dialog.mUi->pushButtonEinsetzen->click();
    // Null empties the title but leaves the distances, so the 7 typed above is still there.
    dialog.InitDialogWithSymbol(nullptr);
    QVERIFY(dialog.mUi->lineEditTitel->text().isEmpty());
    QCOMPARE(dialog.mUi->lineEditVonKm->text(), QString("7"));
    QVERIFY(!dialog.mUi->pushButtonHoeheKorrigieren->isEnabled());
    // Without categories nothing is inserted and no entry is filled.
    CQtMaterialDialog empty(mReceiver.get());
    empty.Init(nullptr);
    mReceiver->mCalls.clear();
    empty.mUi->pushButtonEinsetzen->click();
    QVERIFY(mReceiver->mCalls.isEmpty());
    CG3D_SymbolEntry entry;
    // A value no category has, so that any write to the entry would be noticed.
    entry.mSymbolId = 5;
    empty.InitSymbolEntry(&entry);
    QCOMPARE(entry.mSymbolId, 5);
}

void TestToolDialogs::materialFocusAndClose()
{
    CQtMaterialDialog dialog(mReceiver.get());
    dialog.Init(&mTable);
    QFocusEvent focus(QEvent::FocusIn);
    // The event goes straight to the window, so this test does not depend on the window system
    // handing out the focus.
    QApplication::sendEvent(&dialog, &focus);
    QCOMPARE(mReceiver->mCalls, QStringList {"mode 8"});
    dialog.mUi->closeButton->click();
    QCOMPARE(mReceiver->mCalls.last(), QString("mode 7"));
    QVERIFY(!dialog.isVisible());
}

void TestToolDialogs::materialClickIntoFieldSelectsObjects()
{
    // Another window holds the focus (the tools window on its pen page, say); a click into the
    // material window's title field brings the objects mode back.
    QLineEdit other;
    other.show();
    other.activateWindow();
    // The other window must really be active first; otherwise the material window might hold the
    // focus already and the change under test would not take place.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    CQtMaterialDialog dialog(mReceiver.get());
    dialog.Init(&mTable);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Showing the window may already have sent a mode, which must not count for the click.
    mReceiver->mCalls.clear();
    // The click makes the title the focus field within its window; activateWindow then brings the
    // window, and with it this field, the real focus.
    QTest::mouseClick(dialog.mUi->lineEditTitel, Qt::LeftButton);
    dialog.activateWindow();
    QTRY_VERIFY(dialog.mUi->lineEditTitel->hasFocus());
    // Focus changes arrive through the event loop some time later, so the check is repeated until
    // it holds or its time runs out. The list must hold just one mode.
    QTRY_COMPARE(mReceiver->mCalls.filter("mode "), QStringList {"mode 8"});
    // Moving on to another field of the window changes nothing.
    QTest::mouseClick(dialog.mUi->lineEditLink, Qt::LeftButton);
    QTRY_VERIFY(dialog.mUi->lineEditLink->hasFocus());
    QCOMPARE(mReceiver->mCalls.filter("mode "), QStringList {"mode 8"});
}

void TestToolDialogs::materialFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("pdf") << "plan.pdf" << true;
    // The ending is compared without regard to case, and letters outside ASCII are allowed.
    QTest::newRow("umlaut picture") << QString::fromUtf8("Übersicht.JPG") << true;
    QTest::newRow("parent folder") << "../x.desktop" << false;
    QTest::newRow("folder") << "a/plan.pdf" << false;
    // Refused on systems too where a backslash is an ordinary character in a file name.
    QTest::newRow("backslash") << "..\\plan.pdf" << false;
    QTest::newRow("desktop entry") << "x.desktop" << false;
    QTest::newRow("script") << "run.sh" << false;
    // The leading dot alone decides, as the ending pdf is an accepted one.
    QTest::newRow("hidden") << ".plan.pdf" << false;
    QTest::newRow("no kind") << "plan" << false;
    QTest::newRow("empty") << "" << false;
}

void TestToolDialogs::materialFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(IsPlainMaterialName(name), plain);
    // Writing applies the same rule as the check above and reports a refused name by an empty
    // path.
    const QString path = WriteMaterialFile(mDir.path(), name, "data");
    QCOMPARE(!path.isEmpty(), plain);
    // The row "../x.desktop" would land beside the temporary directory, outside what is cleaned
    // up, so that place is looked at after a refusal.
    if (!plain)
        QVERIFY(!QFile::exists(QDir(mDir.path()).absoluteFilePath("../x.desktop")));
}

void TestToolDialogs::materialFileIsWrittenAndOpened()
{
    UrlCatcher catcher;
    // File links now go to the catcher, which records them, and no viewer is started on the test
    // machine.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    const QString path = WriteMaterialFile(mDir.path(), "plan.pdf", "%PDF-1.4 sample");
    QVERIFY(!path.isEmpty());
    const QFileInfo info(path);
    QVERIFY(!info.isExecutable());
    // isExecutable answers for the current user; the permission bits cover the group and all
    // others as well.
    QVERIFY(!(info.permissions() & (QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther)));
    QVERIFY(OpenMaterialFile(path));
    QCOMPARE(catcher.mUrls, QList<QUrl> {QUrl::fromLocalFile(info.absoluteFilePath())});
    // A file that became executable, or one of another kind, is not handed on.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!OpenMaterialFile(path));
    // Created directly with QFile because WriteMaterialFile refuses this name. The file exists, so
    // it is its kind that is refused and not a missing file.
    QFile script(mDir.filePath("x.desktop"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.close();
    QVERIFY(!OpenMaterialFile(script.fileName()));
    // Still the one link from the first opening: the two refusals did not reach the handler.
    QCOMPARE(catcher.mUrls.size(), 1);
    // Handlers hold for the whole program, so this one is taken off while the catcher still
    // exists.
    QDesktopServices::unsetUrlHandler("file");
}

void TestToolDialogs::symbolWebLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://example.org/karte?x=1" << true;
    QTest::newRow("http") << "http://example.org/" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    // An address without a scheme is refused and not completed to a web address.
    QTest::newRow("no scheme") << "example.org" << false;
    QTest::newRow("other program") << "mailto:a@example.org" << false;
}

void TestToolDialogs::symbolWebLinks()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    UrlCatcher catcher;
    // The refused schemes get the catcher too: a link that slipped through would be counted here
    // and not start a program.
    for (const char *scheme : {"http", "https", "file", "javascript", "mailto"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    QCOMPARE(OpenSymbolWebLink(link), opened);
    // The count is checked beside the return value, so a link that is handed on although false is
    // returned fails as well.
    QCOMPARE(catcher.mUrls.size(), opened ? 1 : 0);
    for (const char *scheme : {"http", "https", "file", "javascript", "mailto"})
        QDesktopServices::unsetUrlHandler(scheme);
}

// Creates the QApplication that the widgets need and runs the test class. The include below brings
// in the moc output, which is required because both Q_OBJECT classes are defined in this source
// file and not in a header.
QTEST_MAIN(TestToolDialogs)
#include "tst_tooldialogs.moc"
