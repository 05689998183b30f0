// The dialogs around an atlas map on the globe: the map overlay control (title, sliders on
// the engine, web link, languages, closing), the legend dialog (sizes at 100/50/25 % for a
// JPEG made by ImageMagick, failures) and the federal-state dialog.
#include "GlTestContext.h"

#include "DialogTestTools.h"

#include "../../../ScreenTools.h"
#include "dialogs/base/CQtBundeslandDialog.h"
#include "dialogs/base/CQtLegendeDialog.h"
#include "dialogs/base/CQtVeltmarMapsControl.h"
#include "engine/CG3D_Engine.h"
#include "engine/CMapInfoXml.h"

#include "../../../UrlCatcher.h"
#include "ui_CQtBundeslandDialog.h"
#include "ui_CQtLegendeDialog.h"
#include "ui_CQtVeltmarMapsControl.h"
#include "util/GlobalValues.h"

#include <QDesktopServices>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

// Drives the three dialogs through their own widgets and reads the outcome from the engine, the
// form members, the signals, the caught message boxes and the caught links. initTestCase builds
// one engine in one GL context, and the control tests share it, while each test makes its dialogs
// anew. Engine opacity and phase, the box texts, the link list and the text language therefore
// outlive a test, so tests set or clear what they depend on. Functions ending in _data supply the
// rows for the test of the same name.
class TestMapDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase first and cleanupTestCase last; the other private slots run in the
    // order declared here, which matters for state left in the shared engine.
    void initTestCase();
    void cleanupTestCase();
    void shortenTitle_data();
    void shortenTitle();
    void titleAndWindowTitle();
    void slidersDriveTheEngine_data();
    void slidersDriveTheEngine();
    void grooveClicksAndKeysAct();
    void phaseRow();
    void nextMapOpensTheControlUnfolded();
    void controlLanguages();
    void webLinkOnlyForWebPages_data();
    void webLinkOnlyForWebPages();
    void webLinkOfTheShownMapAfterTheListIsRefilled();
    void closingTellsTheMainWidget();
    void stateDialogShowsItsButtonsWhole();
    void stateDialogIsReadable();
    void legendSizes_data();
    void legendSizes();
    void legendFailures();
    void legendShownWhenTheDiskIsFull();
    void scaleWhileTheNextLegendIsOnItsWay();
    void legendLanguages();
    void stateChoice_data();
    void stateChoice();
    void lockedStateDialog();

private:
    // Private but not a slot, so Qt Test does not run it as a test.
    QString jpeg(int width, int height);

    // Declared before the engine, so the context is also destroyed after it.
    GlTestContext mGl;
    std::unique_ptr<CG3D_Engine> mEngine;
    QTemporaryDir mDir;
    // Texts of message boxes raised by the dialogs pile up here. Tests that expect silence check
    // for an empty list, so a test that provokes a box must clear it again.
    dialogtest::SBoxes mBoxes;
    UrlCatcher mCatcher;
};

void TestMapDialogs::initTestCase()
{
    // A failed check in initTestCase keeps every test from running, so the tests can take the
    // directory, the texts and the context for granted.
    QVERIFY(mDir.isValid());
    QVERIFY(dialogtest::loadTexts(mDir.path()));
    QVERIFY2(mGl.Create(64, 64), qPrintable(mGl.Error()));
    // The engine is made only once the context exists; cleanupTestCase undoes the two in the
    // opposite order.
    mEngine = std::make_unique<CG3D_Engine>();
    mBoxes.Install();
    // The handler also takes schemes the control must refuse. If it did open a file or javascript
    // link, the catcher would record it and the count would be wrong, instead of the desktop
    // acting on it.
    for (const char *scheme : {"http", "https", "file", "javascript", "mailto"})
        QDesktopServices::setUrlHandler(scheme, &mCatcher, "open");
}

void TestMapDialogs::cleanupTestCase()
{
    // The context is made current first, so that whatever the engine's destructor releases meets
    // the context it was created in.
    mGl.MakeCurrent();
    mEngine.reset();
}

// Writes a gradient picture of the given size into the temporary directory and returns its path,
// or an empty string when the tool fails. Callers check the path or the data read from it, so a
// missing tool shows up as a failed check there and not as a wrong dialog size.
QString TestMapDialogs::jpeg(int width, int height)
{
    const QString path = mDir.filePath(QString("legend-%1x%2.jpg").arg(width).arg(height));
    const testtools::SToolResult r = testtools::runTool(
        "convert", {"-size", QString("%1x%2").arg(width).arg(height), "gradient:white-navy", path});
    return r.exitCode == 0 ? path : QString();
}

// Rows around the limit of 34 bytes that shortenTitle passes. The limit itself already counts as
// too long: 33 bytes stay as they are, while 34 bytes keep all their bytes and still gain the
// dots, giving 37.
void TestMapDialogs::shortenTitle_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("shown");

    const QByteArray b33(33, 'a'), b34(34, 'b'), b50(50, 'c');
    QTest::newRow("33 bytes") << b33 << b33;
    QTest::newRow("34 bytes") << b34 << b34 + "...";
    QTest::newRow("50 bytes") << b50 << b50.left(34) + "...";
    // "ä" would be split by the limit: the whole character goes.
    QTest::newRow("split character")
        << QByteArray(33, 'd') + "\xc3\xa4xyz" << QByteArray(33, 'd') + "...";
}

void TestMapDialogs::shortenTitle()
{
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, shown);
    // Compared as bytes, because the limit counts bytes of UTF-8 and not characters.
    QCOMPARE(QByteArray::fromStdString(ShortenText(title.toStdString(), 34, "...")), shown);
}

// The window title keeps the whole text while the label gets the shortened one. The dash takes
// three bytes and the Ü two, so the 34th byte is the "c" in "Übersicht": no character is split,
// and 34 bytes plus three dots make 37.
void TestMapDialogs::titleAndWindowTitle()
{
    CQtVeltmarMapsControl control(nullptr);
    control.Init(mEngine.get());
    CMapInfoXml map;
    map.mTitel = "Deutschland – Physische Übersicht mit Gewässern";
    control.SetMapTitle(&map);
    QCOMPARE(control.windowTitle(), QString::fromUtf8(map.mTitel.c_str()));
    QVERIFY(control.mUi->WindowTitle->text().endsWith("..."));
    QCOMPARE(control.mUi->WindowTitle->text().toUtf8().size(), 37);
}

// Opacity is the reverse of the slider value in thousandths: 250 gives 1 - 250/1000 = 0.75.
void TestMapDialogs::slidersDriveTheEngine_data()
{
    QTest::addColumn<int>("transparency");
    QTest::addColumn<float>("opacity");
    QTest::newRow("0") << 0 << 1.0f;
    QTest::newRow("250") << 250 << 0.75f;
    QTest::newRow("1000") << 1000 << 0.0f;
}

void TestMapDialogs::slidersDriveTheEngine()
{
    QFETCH(int, transparency);
    QFETCH(float, opacity);
    mGl.MakeCurrent();
    CQtVeltmarMapsControl control(nullptr);
    control.Init(mEngine.get());
    // Cleared first, so that the check below proves that this move asked for the redraw.
    mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW);
    QSlider *slider = control.mUi->TransparenzSlider;
    // A slider reports sliderMoved only while it is held down, so the drag is imitated by
    // pressing, moving and releasing.
    slider->setSliderDown(true);
    // Moving to the position a slider already has does nothing. A neighbouring value is taken
    // first, 1 for the target 0 and otherwise one less, so that the second move is a real change
    // in each row.
    slider->setSliderPosition(transparency == 0 ? 1 : transparency - 1);
    slider->setSliderPosition(transparency);
    slider->setSliderDown(false);
    // QCOMPARE allows floats a relative tolerance, which shrinks to nothing at zero: the row for
    // 1000 must give exactly 0.
    QCOMPARE(mEngine->GetDocMapOpacity(), opacity);
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));

    // The transparency slider has just set the flag; without clearing it the phase slider's own
    // redraw would go unproved.
    mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW);
    control.mUi->PhasenSlider->setSliderDown(true);
    control.mUi->PhasenSlider->setSliderPosition(500);
    QCOMPARE(mEngine->mDocumentPhase, 0.5f);
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));
}

// A click on the groove and the keys move a slider as a drag does, and the map follows.
void TestMapDialogs::grooveClicksAndKeysAct()
{
    CQtVeltmarMapsControl control(nullptr);
    control.Init(mEngine.get());
    // The phase row starts hidden, and its slider is to receive keys further down.
    control.ShowPhase(true);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    mGl.MakeCurrent();
    // The engine still holds what the slider test left: opacity 0 from its last row and phase 0.5.
    // Since 0.5 is also the phase expected at the end here, a slider that did nothing would pass
    // without this reset.
    mEngine->SetDocMapOpacity(1.0f);
    mEngine->SetDocMapPhase(0.0f);
    QSlider *transparency = control.mUi->TransparenzSlider;
    // Twelve pixels from the right edge lies on the groove, well away from the handle at the left
    // end. Such a click moves by one page step and not to the mouse position.
    QTest::mouseClick(transparency, Qt::LeftButton, {},
        QPoint(transparency->width() - 12, transparency->height() / 2));
    QCOMPARE(transparency->value(), transparency->pageStep());
    QCOMPARE(mEngine->GetDocMapOpacity(), 1.0f - transparency->pageStep() / 1000.0f);
    // End jumps to the slider's maximum, which must mean a fully transparent map.
    QTest::keyClick(transparency, Qt::Key_End);
    QCOMPARE(mEngine->GetDocMapOpacity(), 0.0f);
    mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW);
    QSlider *phase = control.mUi->PhasenSlider;
    // Two steps of 250 lead from 0 to 500, which is phase 0.5.
    phase->setPageStep(250);
    QTest::keyClick(phase, Qt::Key_PageUp);
    QTest::keyClick(phase, Qt::Key_PageUp);
    QCOMPARE(mEngine->mDocumentPhase, 0.5f);
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));
}

void TestMapDialogs::phaseRow()
{
    CQtVeltmarMapsControl control(nullptr);
    control.Init(mEngine.get());
    QCOMPARE(control.height(), 120);
    // isHidden is asked and not isVisible: the control is never shown in this test, so isVisible
    // would be false for its children in either case.
    QVERIFY(control.mUi->PhasenSlider->isHidden());
    control.ShowPhase(true);
    QCOMPARE(control.height(), 200);
    QVERIFY(!control.mUi->PhasenSlider->isHidden());
    QVERIFY(!control.mUi->labelPhase->isHidden());
    control.ShowPhase(false);
    QCOMPARE(control.height(), 120);
    QVERIFY(control.mUi->labelPhase->isHidden());
}

// The control folded over one map, then the next map chosen: the control opens unfolded and
// its minimise button folds it again at the first click.
void TestMapDialogs::nextMapOpensTheControlUnfolded()
{
    CQtVeltmarMapsControl control(nullptr);
    control.Init(mEngine.get());
    control.ShowPhase(true);
    control.show();
    control.mUi->hideButton->click();
    // The folded height is measured and not fixed here; it only has to be below the 120 of the
    // control without a phase row.
    const int folded = control.height();
    QVERIFY(folded < 120);
    control.ShowPhase(false); // a map without variants
    QCOMPARE(control.height(), 120);
    // The button is checkable. Had ShowPhase unfolded the control but left the button checked,
    // this click would only uncheck it and the control would stay open.
    control.mUi->hideButton->click();
    QCOMPARE(control.height(), folded);
    QVERIFY(control.mUi->hideButton->isChecked());
}

void TestMapDialogs::controlLanguages()
{
    CQtVeltmarMapsControl control(nullptr);
    control.Init(mEngine.get());
    // Collects the visible texts anew at each call, so the same list can be compared before and
    // after a language change.
    auto texts = [&control] {
        return QStringList {control.mUi->labelTransparenz->text(),
            control.mUi->KarteAusschaltenButton->text(),
            control.mUi->ZusatzInformationenButton->text(), control.mUi->pushButtonLegende->text(),
            control.mUi->WindowTitle->text(), control.mUi->labelPhase->text()};
    };
    const QStringList before = texts();
    // With the English table, so that a language 2 taken as 1 would show.
    SetTextLanguage(1);
    control.SetLanguage(2);
    QCOMPARE(texts(), before);
    control.SetLanguage(1);
    QCOMPARE(
        texts(), QStringList({"Transparency", "Map off", "More info", "Key", "Karte", "Phase"}));
    // The text table is shared by the whole program, so it goes back to 0 for the tests that
    // follow.
    SetTextLanguage(0);
}

// Only absolute http and https addresses may reach the desktop; other schemes and a bare file name
// must be ignored without opening anything.
void TestMapDialogs::webLinkOnlyForWebPages_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("http") << "http://atlas.example/karte?seite=12" << true;
    QTest::newRow("https") << "https://atlas.example/karte" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("relative") << "karte.html" << false;
}

void TestMapDialogs::webLinkOnlyForWebPages()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    // Earlier rows leave their links in the shared catcher, and the count below is absolute.
    mCatcher.mUrls.clear();
    CQtVeltmarMapsControl control(nullptr);
    control.Init(mEngine.get());
    control.mUi->ZusatzInformationenButton->click(); // before any map: nothing
    QVERIFY(mCatcher.mUrls.isEmpty());
    CMapInfoXml map;
    map.mMapLink = link.toStdString();
    control.SetMapTitle(&map);
    control.mUi->ZusatzInformationenButton->click();
    QCOMPARE(mCatcher.mUrls.size(), opened ? 1 : 0);
    // The list is empty for refused links, so its first entry may be read only when one was
    // opened.
    if (opened)
        QCOMPARE(mCatcher.mUrls.front().toString(), link);
}

// The main menu refills its map list (another atlas chosen) while the control still shows a
// map of the old list: "Zusatzinfo" opens the shown map's page, not whatever now lies there.
void TestMapDialogs::webLinkOfTheShownMapAfterTheListIsRefilled()
{
    mCatcher.mUrls.clear();
    CQtVeltmarMapsControl control(nullptr);
    control.Init(mEngine.get());
    std::vector<CMapInfoXml> menuList(2);
    menuList[0].mTitel = "Alpen";
    menuList[0].mMapLink = "https://atlas.example/alpen";
    control.SetMapTitle(&menuList[0]);
    // clear keeps the vector's capacity, so resize(1) builds the new entry at the old address. A
    // control that had only kept the pointer from SetMapTitle would now open the page for
    // "Afrika"; it must hold on to the link itself.
    menuList.clear();
    menuList.resize(1);
    menuList[0].mTitel = "Afrika";
    menuList[0].mMapLink = "https://atlas.example/afrika";
    control.mUi->ZusatzInformationenButton->click();
    QCOMPARE(mCatcher.mUrls, QList<QUrl> {QUrl("https://atlas.example/alpen")});
}

void TestMapDialogs::closingTellsTheMainWidget()
{
    CQtVeltmarMapsControl control(nullptr);
    control.Init(mEngine.get());
    QSignalSpy closed(&control, &CQtVeltmarMapsControl::SignalVeltmarMapsClosed);
    QSignalSpy legend(&control, &CQtVeltmarMapsControl::SignalMapLegende);
    control.show();
    control.mUi->closeButton->click();
    QCOMPARE(closed.count(), 1);
    control.mUi->pushButtonLegende->click();
    QCOMPARE(legend.count(), 1);
    // The first argument of the first emission: the legend button asks for the legend with true.
    QCOMPARE(legend.front().front().toBool(), true);
}

// Below the upper bound the dialog is the scaled picture plus 72 x 132 and the view is the dialog
// less 50 x 100. At 50 % the picture is 500 x 400, the dialog 572 x 532 and the view 522 x 432. At
// 100 % the same sum would give 1072 x 932, but the dialog is held to 872 x 732.
void TestMapDialogs::legendSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QSize>("view");

    // Main window 1600 x 900.
    QTest::newRow("100 %") << 1000 << 800 << 1 << QSize(872, 732) << QSize(822, 632);
    QTest::newRow("50 %") << 1000 << 800 << 2 << QSize(572, 532) << QSize(522, 432);
    QTest::newRow("25 %") << 1000 << 800 << 4 << QSize(322, 332) << QSize(272, 232);
    // The scaled picture is 50 x 30. Its height gives 30 + 132 = 162, but the width of 122 is
    // raised to the minimum of 320.
    QTest::newRow("small at 50 %") << 100 << 60 << 2 << QSize(320, 162) << QSize(270, 62);
}

void TestMapDialogs::legendSizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, divisor);
    QFETCH(QSize, dialog);
    QFETCH(QSize, view);
    GlobalSetWindowSize(1600, 900);
    const QString source = jpeg(width, height);
    QVERIFY(!source.isEmpty());
    QByteArray data = testtools::readFile(source);
    CQtLegendeDialog legend(nullptr);
    legend.Init();
    legend.ShowLegendAt(10, 10);
    legend.SetScale(divisor); // before the picture: remembered only
    QVERIFY(!legend.mUi->graphicsView->scene());
    const QString stored = mDir.filePath("legende.jpg");
    legend.LoadLegende(&data, QFile::encodeName(stored).constData());
    // The copy on disk must be the received bytes unchanged, not a picture encoded again.
    QCOMPARE(testtools::readFile(stored), data);
    QCOMPARE(legend.size(), dialog);
    QCOMPARE(legend.mUi->graphicsView->size(), view);
    QCOMPARE(legend.mUi->tabWidgetLegende->width(), dialog.width());
    QCOMPARE(legend.mUi->tabWidgetLegende->height(), dialog.height() - 20);
    // The title buttons follow the right edge: in a dialog 320 wide, close sits at 290 and
    // minimise at 260.
    QCOMPARE(legend.mUi->closeButton->x(), dialog.width() - 30);
    QCOMPARE(legend.mUi->hideButton->x(), dialog.width() - 60);
    QVERIFY(legend.mItem);
    // The pixmap itself is scaled, by whole division, and the view's size has no say in it. At 100
    // % it stays 1000 x 800 although the view is only 822 x 632.
    QCOMPARE(legend.mItem->pixmap().size(), QSize(width / divisor, height / divisor));
    QVERIFY(mBoxes.mTexts.isEmpty());
}

// Bytes that are no picture leave the view without a scene and raise no box as long as they can be
// stored. Only when the file cannot be stored either does a box name the path.
void TestMapDialogs::legendFailures()
{
    CQtLegendeDialog legend(nullptr);
    legend.Init();
    QByteArray junk("no picture");
    const QString stored = mDir.filePath("junk.jpg");
    legend.LoadLegende(&junk, QFile::encodeName(stored).constData());
    QVERIFY(!legend.mUi->graphicsView->scene());
    QVERIFY(mBoxes.mTexts.isEmpty());
    legend.SlotClicked100p(true); // no picture: nothing to scale
    QVERIFY(!legend.mUi->graphicsView->scene());

    // The directory "missing" is never created, so the file cannot be opened for writing.
    const QString unwritable = mDir.filePath("missing/legende.jpg");
    legend.LoadLegende(&junk, QFile::encodeName(unwritable).constData());
    QCOMPARE(mBoxes.mTexts, QStringList {"Kann Datei nicht lesen:" + unwritable});
    // The legend tests that follow expect no box texts at all.
    mBoxes.mTexts.clear();
}

// The stored copy cannot be written whole ("/dev/full" takes the bytes and fails them as a
// full disk does): the legend received is shown all the same.
void TestMapDialogs::legendShownWhenTheDiskIsFull()
{
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("no /dev/full here");
    GlobalSetWindowSize(1600, 900);
    QByteArray data = testtools::readFile(jpeg(100, 60));
    QVERIFY(!data.isEmpty());
    CQtLegendeDialog legend(nullptr);
    legend.Init();
    legend.ShowLegendAt(10, 10);
    legend.LoadLegende(&data, "/dev/full");
    QVERIFY(legend.mUi->graphicsView->scene());
    QVERIFY(legend.mItem);
    // No scale was chosen, so this also shows that a new dialog starts at 50 %: 100 x 60 becomes
    // 50 x 30, with the same dialog size as the small row of legendSizes.
    QCOMPARE(legend.mItem->pixmap().size(), QSize(50, 30));
    QCOMPARE(legend.size(), QSize(320, 162));
    QVERIFY(mBoxes.mTexts.isEmpty());
}

// Another map's legend asked for: until it arrives (or when it never does) a scale button
// does not bring back the legend of the map before.
void TestMapDialogs::scaleWhileTheNextLegendIsOnItsWay()
{
    GlobalSetWindowSize(1600, 900);
    QByteArray data = testtools::readFile(jpeg(100, 60));
    QVERIFY(!data.isEmpty());
    CQtLegendeDialog legend(nullptr);
    legend.Init();
    legend.ShowLegendAt(10, 10);
    legend.LoadLegende(&data, QFile::encodeName(mDir.filePath("legende.jpg")).constData());
    QVERIFY(legend.mUi->graphicsView->scene());
    // Asking for a legend again without a LoadLegende after it stands for the wait. The old
    // picture has to be dropped here, or the click on 100 % would build a scene from it.
    legend.ShowLegendAt(10, 10);
    legend.mUi->scale100p->click();
    QVERIFY(!legend.mUi->graphicsView->scene());
}

void TestMapDialogs::legendLanguages()
{
    CQtLegendeDialog legend(nullptr);
    legend.Init();
    legend.SetLanguage(1);
    QCOMPARE(legend.windowTitle(), QString("Key"));
    // Set by hand after language 1 has put "Key" there; this title must stand after the switch to
    // language 2.
    legend.setWindowTitle("Karte - Legende");
    legend.SetLanguage(2);
    QCOMPARE(legend.windowTitle(), QString("Karte - Legende"));
    QCOMPARE(legend.mUi->labelLegendeGroesse->text(), QString("Größe:"));
    QCOMPARE(legend.mUi->tabWidgetLegende->tabText(0), QString("Legende"));
    QSignalSpy closed(&legend, &CQtLegendeDialog::SignalLegendeDialogClosed);
    legend.show();
    legend.mUi->closeButton->click();
    QCOMPARE(closed.count(), 1);
}

void TestMapDialogs::stateChoice_data()
{
    QTest::addColumn<QString>("state"); // "" for a code of no button
    QTest::addColumn<QString>("checked");
    QTest::newRow("Sachsen") << "SN"
                             << "radioButtonLandSN";
    QTest::newRow("Schleswig-Holstein") << "SH"
                                        << "radioButtonLandSH";
    QTest::newRow("Brandenburg") << "BR"
                                 << "radioButtonLandBR";
    QTest::newRow("no code") << ""
                             << "radioButtonLandBW";
}

void TestMapDialogs::stateChoice()
{
    QFETCH(QString, state);
    QFETCH(QString, checked);
    // The empty state stands for code 0, which Init matches to no button and answers by checking
    // Baden-Württemberg's.
    const unsigned code
        = state.isEmpty() ? 0u : CQtBundeslandDialog::AtlasCodeOfState(qPrintable(state));
    CQtBundeslandDialog dialog(nullptr);
    dialog.Init(code, false);
    auto *button = dialog.findChild<QRadioButton *>(checked);
    QVERIFY(button && button->isChecked());
    QCOMPARE(dialog.GetSelectedAtlasCode(),
        state.isEmpty() ? CQtBundeslandDialog::AtlasCodeOfState("BW") : code);
    QVERIFY(dialog.mUi->pushButtonCancel->isEnabled());

    CQtBundeslandDialog other(nullptr);
    // An unknown code other than 0 falls back to the same button.
    other.Init(123, false);
    QVERIFY(other.mUi->radioButtonLandBW->isChecked());
    other.mUi->radioButtonLandLUX->setChecked(true);
    // Luxembourg's answer is 0, the same value that Init takes as no code. Passing this result
    // back to Init would therefore check BW and not Luxembourg.
    QCOMPARE(other.GetSelectedAtlasCode(), 0u);
}

// With the second argument true the user cannot leave without choosing: cancel and close are
// disabled, while Ok and minimise still work.
void TestMapDialogs::lockedStateDialog()
{
    CQtBundeslandDialog dialog(nullptr);
    dialog.Init(0, true);
    QVERIFY(!dialog.mUi->pushButtonCancel->isEnabled());
    QVERIFY(!dialog.mUi->closeButton->isEnabled());
    QVERIFY(dialog.mUi->pushButtonOk->isEnabled());
    QVERIFY(dialog.mUi->hideButton->isEnabled());
    const QList<QRadioButton *> buttons = dialog.findChildren<QRadioButton *>();
    QCOMPARE(buttons.size(), 14);
    QSet<unsigned> codes;
    for (QRadioButton *b : buttons) {
        const bool white = b->palette().color(QPalette::WindowText) == QColor(Qt::white);
        // Holds in both directions: Luxembourg's text must not be white, and the other thirteen
        // must be.
        QCOMPARE(white, b != dialog.mUi->radioButtonLandLUX);
        // Checking a button changes the selection, so each pass reads the code belonging to that
        // button; the set then reveals two buttons that share one.
        b->setChecked(true);
        codes << dialog.GetSelectedAtlasCode();
    }
    QCOMPARE(codes.size(), 14); // thirteen distinct codes and Luxembourg's 0
}

// At the form's size every control of the federal-state dialog lies whole inside its parent:
// Ok and Abbrechen end above the body's lower edge.
// With the program's style sheet every state's name ("Land auswählen") and the buttons stand
// out from what is drawn under them.
void TestMapDialogs::stateDialogIsReadable()
{
    const QString sheet = dialogtest::programStyleSheet(mDir.path());
    QVERIFY(!sheet.isEmpty());
    qApp->setStyleSheet(sheet);
    // A failed check returns from the function at once. The guard takes the style sheet off the
    // application on that path too, so that later tests measure unstyled dialogs.
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    CQtBundeslandDialog dialog(nullptr);
    dialog.Init(0, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.findChild<QRadioButton *>("radioButtonLandLUX")->isVisible());
    const QStringList faint = screentest::unreadableTexts(&dialog);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join("\n")));
}

// Goes through all widgets below the dialog and gathers those that stick out of their parent, so
// that one run names each of them with its position and size.
void TestMapDialogs::stateDialogShowsItsButtonsWhole()
{
    CQtBundeslandDialog dialog(nullptr);
    dialog.Init(0, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(400, 419));
    QStringList cut;
    for (QWidget *w : dialog.findChildren<QWidget *>()) {
        QWidget *parent = w->parentWidget();
        // geometry is given in the parent's coordinates and rect starts at 0,0, so the two compare
        // directly: a button at y 400 and 25 high would end at 425, outside a parent 419 high.
        // Hidden widgets are passed over.
        if (w->isVisibleTo(&dialog) && parent && !parent->rect().contains(w->geometry()))
            cut << QString("%1 %2,%3 %4x%5 in %6 %7x%8")
                       .arg(w->objectName())
                       .arg(w->x())
                       .arg(w->y())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(parent->objectName())
                       .arg(parent->width())
                       .arg(parent->height());
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
}

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMapDialogs)
#include "tst_mapdialogs.moc"
