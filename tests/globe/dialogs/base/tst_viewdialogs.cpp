// The night control, the town search entry and results and the anaglyph settings against a
// stand-in main widget that records the slots their signals reach.
#include "DialogTestTools.h"

#include "dialogs/base/CQtAnaglyphSettings.h"
#include "dialogs/base/CQtNightControlDialog.h"
#include "dialogs/base/CQtSucheingabeDialog.h"
#include "dialogs/base/CQtSuchergebnisDialog.h"
#include "dialogs/base/CSimpleTableWidget.h"
#include "dialogs/base/QLineEditFocus.h"
#include "ui_CQtAnaglyphSettings.h"
#include "ui_CQtNightControlDialog.h"
#include "ui_CQtSuchergebnisDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The main widget's side of the connections, by slot name.
class ViewSlots : public QWidget
{
    Q_OBJECT
public:
    // Grows over the whole run, because one ViewSlots object serves every test function; a test
    // that compares it clears it first, after Init() and its own setup.
    QStringList mCalls;

public slots:
    void SlotNightTimeChanged(int v) { mCalls << QString("time %1").arg(v); }
    // A bool reaches arg() as a number, so a box switched on is recorded as "rotation 1" and one
    // switched off as "rotation 0".
    void SlotAutoRotation(bool on) { mCalls << QString("rotation %1").arg(on); }
    void SlotChangeNightView(int v) { mCalls << QString("view %1").arg(v); }
    void SlotNightShowTowns(bool on) { mCalls << QString("towns %1").arg(on); }
    void SlotDeactivateNightGlobe() { mCalls << "end"; }
    void SlotActivateZeitzonen(bool on) { mCalls << QString("zones %1").arg(on); }
    void SlotSucheOkButton() { mCalls << "search"; }
    // Has an empty body so that a key press leaves no entry in mCalls and cannot disturb an exact
    // comparison.
    void SlotKeyPress(int) { }
    // The search results report to the main widget.
    void SlotCloseWhiteboardControl() { }
    void SlotSuchergebnisClicked() { }
};

// Qt Test runs the private slots in the order they are declared, on one object, so mDir and
// mWidget carry over from test to test.
class TestViewDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void nightControlsReachTheWidget();
    // Qt Test finds the rows by the name ending in _data; renaming one function of such a pair
    // without the other breaks the link.
    void nightCloseEndsOnce_data();
    void nightCloseEndsOnce();
    void nightLanguage();
    void searchEntryFollowsTheWindow();
    void searchSizeClass_data();
    void searchSizeClass();
    void searchTextAsSent_data();
    void searchTextAsSent();
    void searchResultLanguage();
    void searchResultUnfolds_data();
    void searchResultUnfolds();
    void searchResultSortsByName();
    void anaglyphGroup();
    void anaglyphOkHandsOnCancelRestores();

private:
    QTemporaryDir mDir;
    // Parent of each dialog below. The dialogs are locals and end with their test function, so
    // they are gone before this member is destroyed.
    ViewSlots mWidget;
};

void TestViewDialogs::initTestCase()
{
    // Runs once before the tests. If the texts cannot be loaded, Qt Test skips the test functions,
    // since their captions would not match.
    QVERIFY(dialogtest::loadTexts(mDir.path()));
}

void TestViewDialogs::nightControlsReachTheWidget()
{
    CQtNightControlDialog dialog(&mWidget);
    dialog.Init();
    QVERIFY(dialog.ui->radioButtonAnsicht1->isChecked());
    QVERIFY(dialog.ui->checkBoxShowTowns->isChecked());
    // Drops whatever Init() and the start state reported, so that the list below holds the clicks
    // alone.
    mWidget.mCalls.clear();
    // The second view is reported as 1 and the first as 0, hence "view 1", "view 0" and once more
    // "view 0" in the list.
    dialog.ui->radioButtonAnsicht2->click();
    dialog.ui->radioButtonAnsicht1->click();
    dialog.ui->radioButtonAnsicht1->click(); // the checked one emits again
    // The rotation and time zone boxes start off and report 1 on the first click; the towns box
    // starts on, as checked above, and reports 0.
    dialog.ui->checkBoxRotation->click();
    dialog.ui->checkBoxShowTowns->click();
    dialog.ui->checkBoxZeitzonen->click();
    // A drag reports each position once.
    QSlider *slider = dialog.ui->horizontalSliderTime;
    // While the slider is held down, one move makes a tracking QSlider emit both sliderMoved and
    // valueChanged. Reporting both would put "time 25" into the list twice.
    slider->setSliderDown(true);
    slider->setSliderPosition(25);
    slider->setSliderDown(false);
    QCOMPARE(mWidget.mCalls,
        QStringList({"view 1", "view 0", "view 0", "rotation 1", "towns 0", "zones 1", "time 25"}));
    QCOMPARE(slider->maximum(), 99);

    // A click on the groove, the arrow keys, the page keys and the wheel change the season too.
    dialog.show();
    // The click below is aimed by the slider's width and height, which are settled only once the
    // window is laid out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    mWidget.mCalls.clear();
    // The point lies 12 pixels from the right end, well right of the handle at 25. A groove click
    // moves one page of 10 towards it, giving 35, and does not jump to the clicked spot.
    QTest::mouseClick(
        slider, Qt::LeftButton, {}, QPoint(slider->width() - 12, slider->height() / 2));
    QCOMPARE(mWidget.mCalls, QStringList {"time 35"});
    // From 35, Right adds one step (36), Page Down takes off a page of 10 (26) and End goes to the
    // maximum (99).
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_PageDown);
    QTest::keyClick(slider, Qt::Key_End);
    // An angle of -120 is one wheel notch downwards, worth three steps here: 99 becomes 96.
    // sendEvent() delivers it at once, so the comparison can follow directly.
    QWheelEvent wheel(QPointF(slider->rect().center()),
        QPointF(slider->mapToGlobal(slider->rect().center())), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &wheel);
    QCOMPARE(mWidget.mCalls, QStringList({"time 35", "time 36", "time 26", "time 99", "time 96"}));

    // Disabling takes away the towns box alone. Time, view, rotation, time zones and the end
    // button must stay usable, or the user could not leave the night view.
    dialog.SetControlsEnabled(false);
    QVERIFY(!dialog.ui->checkBoxShowTowns->isEnabled());
    for (QWidget *w : QList<QWidget *> {dialog.ui->horizontalSliderTime,
             dialog.ui->radioButtonAnsicht2, dialog.ui->checkBoxRotation,
             dialog.ui->checkBoxZeitzonen, dialog.ui->pushButtonBeenden})
        QVERIFY(w->isEnabled());
}

void TestViewDialogs::nightCloseEndsOnce_data()
{
    QTest::addColumn<bool>("headerButton");
    QTest::newRow("Beenden") << false;
    QTest::newRow("close button") << true;
}

void TestViewDialogs::nightCloseEndsOnce()
{
    QFETCH(bool, headerButton);
    CQtNightControlDialog dialog(&mWidget);
    dialog.Init();
    // Rotation is switched on first so that closing has something to switch off. The list is
    // cleared afterwards, which removes any report of this step.
    dialog.ui->checkBoxRotation->setChecked(true);
    QSignalSpy ends(&dialog, &CQtNightControlDialog::SignalEndNightMode);
    mWidget.mCalls.clear();
    (headerButton ? dialog.ui->closeButton : dialog.ui->pushButtonBeenden)->click();
    QCOMPARE(ends.count(), 1);
    QVERIFY(!dialog.ui->checkBoxRotation->isChecked());
    // Closing unchecks the rotation box, yet the widget must hear "end" alone: a "rotation 0"
    // beside it would fail here.
    QCOMPARE(mWidget.mCalls, QStringList {"end"});
}

void TestViewDialogs::nightLanguage()
{
    CQtNightControlDialog dialog(&mWidget);
    dialog.Init();
    SetTextLanguage(1);
    dialog.SetLanguage(2);
    // The captions run opposite to the widget names: labelSummer reads "Winter", labelWinter
    // "Summer" and labelSpring "Autumn". Go by the shown text when changing them.
    QCOMPARE(dialog.ui->labelSummer->text(), QString("Winter"));
    QCOMPARE(dialog.ui->pushButtonBeenden->text(), QString("Beenden"));
    dialog.SetLanguage(1);
    QCOMPARE(dialog.ui->labelWinter->text(), QString("Summer"));
    QCOMPARE(dialog.ui->labelWinter_2->text(), QString("Summer"));
    QCOMPARE(dialog.ui->labelSpring->text(), QString("Autumn"));
    QCOMPARE(dialog.ui->pushButtonBeenden->text(), QString("Close"));
    QCOMPARE(dialog.ui->checkBoxRotation->text(), QString("Rotation"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &change);
    // The event brings back the German caption although the text language is still 1, so a
    // language change has to be followed by SetLanguage().
    QCOMPARE(dialog.ui->labelWinter->text(), QString("Sommer"));
    // The text language is shared by the whole program; left at 1, it would carry over into the
    // tests that follow.
    SetTextLanguage(0);
}

void TestViewDialogs::searchEntryFollowsTheWindow()
{
    CQtSucheingabeDialog entry(&mWidget);
    QCOMPARE(entry.size(), QSize(162, 20));
    // The position is the sum of both pairs: 100 + 27 = 127 and 200 + 18 = 218. MoveToOffset()
    // replaces the first pair and keeps the second, so 200, 200 gives 227, 218.
    entry.Init(100, 200, 27, 18);
    QCOMPARE(entry.pos(), QPoint(127, 218));
    entry.MoveToOffset(200, 200);
    QCOMPARE(entry.pos(), QPoint(227, 218));
    QCOMPARE(entry.lineEditSuche->mDialogType, ETPXDIALOG_TOWNSEARCH);
    mWidget.mCalls.clear();
    entry.lineEditSuche->setText("Berlin");
    // Emitting the signal directly tests the connection without needing keyboard focus or a shown
    // window.
    emit entry.lineEditSuche->returnPressed();
    QCOMPARE(mWidget.mCalls, QStringList {"search"});
    QCOMPARE(entry.GetText(), QString("Berlin"));
    SetTextLanguage(1);
    entry.SetLanguage(1);
    QCOMPARE(entry.lineEditSuche->placeholderText(), QString("Search..."));
    SetTextLanguage(0);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&entry, &change);
    // A language change also empties the entry: the typed "Berlin" is gone and the placeholder
    // shows again.
    QVERIFY(entry.GetText().isEmpty());
    QCOMPARE(entry.lineEditSuche->placeholderText(), QString("Suchen..."));
}

void TestViewDialogs::searchSizeClass_data()
{
    QTest::addColumn<uint>("population");
    QTest::addColumn<int>("sizeClass");
    // Larger towns get smaller class numbers. The values sit next to the borders: 1000001 is class
    // 0 but 1000000 already class 1, and 20001 is class 5 but 20000 class 6. The suffix u matters,
    // because the type of a value must match its uint column.
    QTest::newRow("1000001") << 1000001u << 0;
    QTest::newRow("1000000") << 1000000u << 1;
    QTest::newRow("500000") << 500000u << 2;
    QTest::newRow("100001") << 100001u << 3;
    QTest::newRow("50001") << 50001u << 4;
    QTest::newRow("20001") << 20001u << 5;
    QTest::newRow("20000") << 20000u << 6;
    QTest::newRow("0") << 0u << 6;
}

void TestViewDialogs::searchSizeClass()
{
    QFETCH(uint, population);
    QFETCH(int, sizeClass);
    QCOMPARE(CQtSuchergebnisDialog::SizeClass(population), sizeClass);
}

void TestViewDialogs::searchTextAsSent_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("bERLIN") << "bERLIN" << QByteArray("Berlin");
    // The leading umlaut is neither raised to a capital nor dropped and goes out as its two UTF-8
    // bytes, while the ASCII letters after it become lower case.
    QTest::newRow("non-ASCII kept") << QString::fromUtf8("äRZEN") << QByteArray("\xc3\xa4rzen");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestViewDialogs::searchTextAsSent()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    QCOMPARE(CQtSuchergebnisDialog::SearchRequestText(typed), sent);
}

void TestViewDialogs::searchResultLanguage()
{
    CQtSuchergebnisDialog results(&mWidget);
    // Both arguments are null in these tests; captions, folding and sorting have to work without
    // them.
    results.Init(nullptr, nullptr);
    QVERIFY(results.mUi->sortSize->isChecked());
    SetTextLanguage(1);
    results.SetLanguage(1);
    QCOMPARE(results.mUi->sortName->text(), QString("By name"));
    QCOMPARE(results.mUi->BeendenButton->text(), QString("Close"));
    SetTextLanguage(0);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&results, &change);
    QCOMPARE(results.mUi->sortName->text(), QString("Nach Namen"));
    QCOMPARE(results.mUi->WindowTitle->text(), QString("Suchergebnis"));
    // A search without text sends nothing and keeps the size order.
    results.mUi->sortName->setChecked(true);
    // Name order is chosen just before, so the return to size order, with mSortMode at 2, is a
    // visible change.
    results.SlotSucheButton(true, QString());
    QVERIFY(results.mUi->sortSize->isChecked());
    QCOMPARE(results.mSortMode, 2);
}

// Every search unfolds the results (SlotMaximize), however they were folded.
void TestViewDialogs::searchResultUnfolds_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("SlotMinimize") << false;
    QTest::newRow("fold button") << true;
}

void TestViewDialogs::searchResultUnfolds()
{
    QFETCH(bool, byButton);
    CQtSuchergebnisDialog results(&mWidget);
    results.Init(nullptr, nullptr);
    // The height of 300 is set before folding, as this is the height SlotMaximize() has to bring
    // back.
    results.setGeometry(30, 40, 400, 300);
    results.show();
    if (byButton)
        results.mUi->hideButton->click();
    else
        results.SlotMinimize();
    // Folded to its headline (the form's layout keeps a few pixels more).
    QVERIFY(results.mMinimized);
    QVERIFY(results.height() < 40);
    results.SlotMaximize();
    QCOMPARE(results.height(), 300);
    QVERIFY(!results.mMinimized);
    // Unfolded, a second SlotMaximize changes nothing.
    results.SlotMaximize();
    QCOMPARE(results.height(), 300);
}

// The main menu's map table sorts by page numbers in the program-wide number mode; the
// names of a later search still sort alphabetically, umlauts as their vowels.
void TestViewDialogs::searchResultSortsByName()
{
    CQtSuchergebnisDialog results(&mWidget);
    results.Init(nullptr, nullptr);
    const QStringList names {"Zell", QStringLiteral("Überlingen"), "Bonn", "Aachen"};
    for (int row = 0; row < names.size(); ++row) {
        // Each name carries its fill row as value: Zell 0, Überlingen 1, Bonn 2, Aachen 3. After
        // sorting, the value still tells where a row came from.
        results.mTable->SetTextWithValue(row, 0, row, names[row]);
        // Padding to ten digits makes text order equal number order: "0000000999" sorts before
        // "0000001000", whereas plain "999" would sort after "1000".
        results.mTable->SetText(row, 3, QString("%1").arg(1000 - row, 10, 10, QChar('0')));
    }
    CG3D_TableWidgetItem::SetSortMode(1);
    results.show();
    QVERIFY(QTest::qWaitForWindowExposed(&results));
    QTest::mouseClick(results.mUi->sortName, Qt::LeftButton);
    QStringList sorted;
    for (int row = 0; row < results.mUi->SuchErgTableWidget->rowCount(); ++row)
        sorted << results.mUi->SuchErgTableWidget->item(row, 0)->text();
    // The mode is reset before the comparisons, because a failing QCOMPARE leaves the function at
    // once and number mode would stay on for later tests.
    CG3D_TableWidgetItem::SetSortMode(0);
    // Plain code point order would put "Überlingen" behind "Zell"; treated as U it comes between
    // "Bonn" and "Zell".
    QCOMPARE(sorted, (QStringList {"Aachen", "Bonn", QStringLiteral("Überlingen"), "Zell"}));
    // The rows keep their values: the town Bonn is still the third of the answer.
    QCOMPARE(results.mTable->GetItemValue(1, 0), 2);
}

void TestViewDialogs::anaglyphGroup()
{
    CQtAnaglyphSettings settings(&mWidget);
    settings.Init();
    // An id of -1 means that no colour pair is chosen yet.
    QCOMPARE(settings.ui->buttonGroup->checkedId(), -1);
    QCOMPARE(settings.ui->augenAbstand_sld->value(), 50);
    QCOMPARE(settings.ui->augenAbstand_sld->maximum(), 100);
    settings.ui->rotGruen_rb->click();
    // QButtonGroup numbers buttons without an id of their own from -2 downwards, so 2 and 3 are
    // ids assigned on purpose.
    QCOMPARE(settings.ui->buttonGroup->checkedId(), 2);
    settings.ui->gruenMagenta_rb->click();
    QCOMPARE(settings.ui->buttonGroup->checkedId(), 3);
}

// The form's button box reaches accept() and reject() by name: OK hands the choice on, Cancel
// puts back what the panel showed when it opened; both close it.
void TestViewDialogs::anaglyphOkHandsOnCancelRestores()
{
    CQtAnaglyphSettings settings(&mWidget);
    settings.Init();
    // A child widget that is not a window counts as visible only while its parent is shown, and
    // the checks below rely on isVisible().
    mWidget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mWidget));
    settings.show();
    QVERIFY(settings.isVisible());
    QSignalSpy accepted(&settings, &CQtAnaglyphSettings::SignalSettingsAccepted);
    QPushButton *ok = settings.ui->buttonBox->button(QDialogButtonBox::Ok);
    QPushButton *cancel = settings.ui->buttonBox->button(QDialogButtonBox::Cancel);
    // button() returns null when the box lacks that button, so both are checked before the clicks
    // use them.
    QVERIFY(ok && cancel);

    // All three settings are moved away from their start values, so that Cancel has to restore
    // each of them.
    settings.ui->rotBlau_rb->click();
    settings.ui->augenAbstand_sld->setValue(80);
    settings.ui->rechtsLinks_tauschen_bt->setChecked(true);
    cancel->click();
    QVERIFY(!settings.isVisible());
    QCOMPARE(accepted.count(), 0);
    // In an exclusive group, unchecking the checked button has no effect, so returning to "none
    // chosen" takes more than setChecked(false).
    QCOMPARE(settings.ui->buttonGroup->checkedId(), -1);
    QCOMPARE(settings.ui->augenAbstand_sld->value(), 50);
    QVERIFY(!settings.ui->rechtsLinks_tauschen_bt->isChecked());

    settings.show();
    settings.ui->rotCyan_rb->click();
    settings.ui->augenAbstand_sld->setValue(30);
    settings.ui->rechtsLinks_tauschen_bt->setChecked(true);
    ok->click();
    QVERIFY(!settings.isVisible());
    QCOMPARE(accepted.count(), 1);
    // The signal carries the button id, the eye distance and the swap flag, in this order: 1, 30,
    // true.
    QCOMPARE(accepted.at(0).at(0).toInt(), 1);
    QCOMPARE(accepted.at(0).at(1).toInt(), 30);
    QCOMPARE(accepted.at(0).at(2).toBool(), true);

    // Cancel after OK keeps what OK took.
    settings.show();
    settings.ui->rotGruen_rb->click();
    cancel->click();
    // Reopening made the accepted values the new starting point, so Cancel returns to 1 and 30 and
    // not to the first -1 and 50.
    QCOMPARE(settings.ui->buttonGroup->checkedId(), 1);
    QCOMPARE(settings.ui->augenAbstand_sld->value(), 30);
}

// Creates the QApplication that widgets need before it runs the tests.
QTEST_MAIN(TestViewDialogs)
#include "tst_viewdialogs.moc"
