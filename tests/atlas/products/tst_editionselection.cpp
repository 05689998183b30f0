// Edition tiles, the tile list and the selection window, and the product forms, on real
// widgets.
#include "../../ScreenTools.h"
#include "core/Settings.h"
#include "mainwindow/kit/QProgressIndicator.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"
#include "products/ProduktParser.h"
#include "products/ProduktWidget2.h"
#include "products/Produktansicht.h"
#include "products/ZRProduktManager2.h"
#include "products/ZRProduktSelectWidget.h"
#include "ui_KartenDLWidget3.h"
#include "ui_ProduktListview.h"
#include "ui_ProduktSelectWidget.h"
#include "ui_Produktansicht.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "mainwindow/kit/ScrollArea.h"

#include <cmath>

namespace {

// Makes records with ids counting up from 900100, without a cover and not selected. The map sorts
// by id, so tile i belongs to "90010" plus i: editions(2) gives 900100 for tile 0 and 900101 for
// tile 1. Keep count at ten or less, since index 10 would give 9001010, which sorts between 900101
// and 900102 and breaks that match.
QMap<QString, ProduktInfo> editions(int count)
{
    QMap<QString, ProduktInfo> map;
    for (int i = 0; i < count; ++i) {
        ProduktInfo info;
        info.productId = QStringLiteral("90010%1").arg(i);
        info.atlasId = info.productId;
        info.title = QStringLiteral("Atlas %1").arg(i);
        info.description = QStringLiteral("Ausgabe %1").arg(i);
        map.insert(info.productId, info);
    }
    return map;
}

using screentest::commonColour;

} // namespace

class TestEditionSelection : public QObject
{
    Q_OBJECT

private:
    // Holds the settings file and, for the skin case, the colour file.
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Kartovia"));
        Settings::setSettingsFilePath(dir.filePath(QStringLiteral("Kartovia.conf")));
    }

    void tileShowsRecordAndLoadingState()
    {
        Produktansicht tile;
        tile.show();
        // Without a record there is nothing to select, so the button starts disabled.
        QVERIFY(!tile.form()->btnApply->isEnabled());
        QVERIFY(tile.form()->progressBar->isHidden());
        QCOMPARE(tile.form()->btnApply->text(), QStringLiteral("Auswählen"));

        // A disabled button does not click.
        QSignalSpy spy(&tile, &Produktansicht::signalButtonClicked);
        tile.clickSelect();
        QCOMPARE(spy.count(), 0);
        // Sends the signal directly instead of going through the button, so it works in the
        // disabled state too. This is the first signal the spy counts.
        tile.emitSelect();
        QCOMPARE(spy.count(), 1);

        ProduktInfo info = editions(1).first();
        tile.setProdukt(&info);
        QCOMPARE(tile.produktId(), info.productId);
        QCOMPARE(tile.form()->lblTitel->text(), info.title);
        // The record carries no image, so the tile has to show a picture of its own in place of
        // the cover.
        QVERIFY(!tile.form()->lblCover->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(tile.form()->btnApply->isEnabled());

        QTest::mouseClick(tile.form()->btnApply, Qt::LeftButton);
        // Two, because the direct signal above was already counted; the real click adds one. That
        // same click puts the tile into its loading state and disables the button, so a second
        // click cannot start the edition again.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last(), QList<QVariant>({info.productId, 4}));
        QCOMPARE(tile.form()->lblStatus->text(), QStringLiteral("Inhalte werden geladen.."));
        QVERIFY(!tile.form()->btnApply->isEnabled());
        QVERIFY(tile.form()->indicator->isAnimated());

        // The progress bar stays hidden until a first value arrives. resetState() then undoes the
        // whole loading state: bar, status text, indicator and button.
        tile.setProgress(40);
        QVERIFY(tile.form()->progressBar->isVisible());
        QCOMPARE(tile.form()->progressBar->value(), 40);
        tile.resetState();
        QVERIFY(tile.form()->progressBar->isHidden());
        QVERIFY(tile.form()->lblStatus->text().isEmpty());
        QVERIFY(!tile.form()->indicator->isAnimated());
        QVERIFY(tile.form()->btnApply->isEnabled());

        // A null record leaves the tile without an id.
        tile.setProdukt(nullptr);
        QVERIFY(tile.produktId().isEmpty());
    }

    void tileListRebuildsInPlace()
    {
        ZRProduktManager2 manager;
        ProduktWidget2 list(nullptr, &manager);
        list.resize(600, 300);
        list.show();
        QMap<QString, ProduktInfo> five = editions(5);
        list.setProdukte(&five);
        QCOMPARE(list.tileCount(), 5);
        QCOMPARE(list.tile(0)->objectName(), QStringLiteral("produkt_0"));
        // Five tiles do not fit into a height of 300, so a scroll range appears, but not before
        // the layout has run in the event loop; hence the retrying check.
        QTRY_VERIFY(list.scrollArea()->verticalScrollBar()->maximum() > 0);
        const int halfway = list.scrollArea()->verticalScrollBar()->maximum() / 2;
        list.scrollArea()->verticalScrollBar()->setValue(halfway);
        Produktansicht *first = list.tile(0);

        QMap<QString, ProduktInfo> three = editions(3);
        three.first().title = QStringLiteral("Neu");
        list.setProdukte(&three);
        QCOMPARE(list.tileCount(), 3);
        // Compares pointers: the first tile is reused and refilled, not replaced, so a pointer to
        // it stays valid when the list shrinks from five to three.
        QCOMPARE(list.tile(0), first);
        QCOMPARE(first->form()->lblTitel->text(), QStringLiteral("Neu"));
        // The old position is kept as far as the shorter list allows. With a halfway position of
        // 200 and a new maximum of 150, for example, 150 is expected.
        QTRY_COMPARE(list.scrollArea()->verticalScrollBar()->value(),
            qMin(halfway, list.scrollArea()->verticalScrollBar()->maximum()));

        list.setProdukte(&five);
        list.scrollArea()->verticalScrollBar()->setValue(halfway);
        list.setProdukte(&five);
        // Checked at once, without running the event loop: refilling with the same number of tiles
        // must not move the list even briefly.
        QCOMPARE(list.scrollArea()->verticalScrollBar()->value(), halfway);
    }

    void findTileBySelectedFlag()
    {
        ZRProduktManager2 manager;
        ProduktWidget2 list(nullptr, &manager);
        QMap<QString, ProduktInfo> two = editions(2);
        two[QStringLiteral("900101")].selected = true;
        list.setProdukte(&two);
        // An empty id asks for the tile whose record is flagged as selected, here 900101 at index
        // 1. A given id is matched regardless of the flag, and an unknown one yields null.
        QCOMPARE(list.findTile(QString()), list.tile(1));
        QCOMPARE(list.findTile(QStringLiteral("900100")), list.tile(0));
        QCOMPARE(list.findTile(QStringLiteral("x")), nullptr);
        QVERIFY(!list.selectEdition(QStringLiteral("x")));
    }

    // A tile's select button reaches the manager after the click, through the queue.
    void selectButtonStartsThroughManager()
    {
        ZRProduktManager2 manager;
        // Fills the manager's map directly and so skips loading. fillTiles() must follow, because
        // selectEdition() works through the tiles.
        manager.produkte() = editions(2);
        manager.fillTiles();
        QSignalSpy start(&manager, &ZRProduktManager2::signalStart);
        QVERIFY(manager.selectEdition(QStringLiteral("900101")));
        // Still zero although the click has been accepted: the start is queued and goes out once
        // the event loop runs in wait().
        QCOMPARE(start.count(), 0);
        QVERIFY(start.wait(2000));
        // By the time the signal arrives, the manager has already moved the current id, the
        // selected flags and the current tile to the new edition.
        QCOMPARE(manager.currentProduktId(), QStringLiteral("900101"));
        QVERIFY(manager.produkte().value(QStringLiteral("900101")).selected);
        QVERIFY(!manager.produkte().value(QStringLiteral("900100")).selected);
        QCOMPARE(manager.currentTile(), manager.produktWidget()->tile(1));

        // The same start without a click, also while the button is disabled.
        manager.applyEdition(QStringLiteral("900100"));
        // wait() needs a further signal, so the one from the first start cannot satisfy it.
        QVERIFY(start.wait(2000));
        QCOMPARE(manager.currentProduktId(), QStringLiteral("900100"));
    }

    void selectionWindowSizeAndClosing()
    {
        ZRProduktManager2 manager;
        ZRProduktSelectWidget *window = manager.selectWidget();
        window->show();
        const QRect screen = window->screen()->geometry();
        // The numbers below hold for this screen size alone, so it is checked first.
        QCOMPARE(screen.size(), QSize(1920, 1080));
        QTRY_COMPARE(window->size(), QSize(1343, 755));
        // The window is centred on the screen: (1920 - 1343) / 2 = 288.5 and (1080 - 755) / 2 =
        // 162.5, with 289 and 163 expected.
        QCOMPARE(window->geometry(), QRect(289, 163, 1343, 755));
        QCOMPARE(window->form()->lblName->text(), QStringLiteral("Kartovia"));

        QSignalSpy closing(window, &ZRProduktSelectWidget::signalClose);
        QTest::mouseClick(window->form()->btnClose, Qt::LeftButton);
        window->activateWindow();
        // Window shortcuts work in the active window, so activation is awaited before Ctrl+W is
        // sent.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        window->close();
        // Button, shortcut and close() each send signalClose once. While exitOnClose is set they
        // leave the window open, and hiding it is left to whoever receives the signal.
        QCOMPARE(closing.count(), 3);
        QVERIFY(window->isVisible());

        // With the flag cleared, close() really hides the window. Cases that want to get rid of it
        // must clear the flag first.
        window->exitOnClose = false;
        window->close();
        QVERIFY(!window->isVisible());
    }

    void languageMenuOffersBothLanguages()
    {
        ZRProduktSelectWidget window;
        QMenu *menu = window.languageMenu();
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("en"));
        // A new window has "en" at index 0 as its default action and "de" at index 1.
        QCOMPARE(menu->defaultAction(), menu->actions().at(0));
        // The language in use: only the button and the default action change.
        menu->actions().at(1)->trigger();
        QCOMPARE(window.form()->btnLang->text(), QStringLiteral("de"));
        QCOMPARE(menu->defaultAction(), menu->actions().at(1));
    }

    // A tile that is starting its edition stays busy when the user switches the language in
    // the selection window meanwhile: the loading text follows the language and the select
    // button cannot start the edition a second time.
    void languageChangeKeepsLoadingTile()
    {
        ZRProduktManager2 manager;
        manager.produkte() = editions(2);
        manager.fillTiles();
        ZRProduktSelectWidget *window = manager.selectWidget();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        Produktansicht *tile = manager.produktWidget()->tile(1);
        // The second tile is never clicked and serves as the comparison: a language change must
        // not make it busy or lock its button.
        Produktansicht *other = manager.produktWidget()->tile(0);
        QSignalSpy start(&manager, &ZRProduktManager2::signalStart);
        QTest::mouseClick(tile->form()->btnApply, Qt::LeftButton);
        QVERIFY(start.wait(2000));
        QCOMPARE(tile->form()->lblStatus->text(), QStringLiteral("Inhalte werden geladen.."));

        QMenu *menu = window->languageMenu();
        menu->actions().at(0)->trigger(); // "en"
        // The new text may arrive through the event loop, so the check retries. Once it has
        // arrived, the button must carry the new label and still be disabled, since relabelling
        // must not reset the loading state.
        QTRY_COMPARE(tile->form()->lblStatus->text(), QStringLiteral("Loading contents.."));
        QCOMPARE(tile->form()->btnApply->text(), QStringLiteral("Select"));
        QVERIFY(!tile->form()->btnApply->isEnabled());
        QVERIFY(tile->form()->indicator->isAnimated());
        QVERIFY(tile->isVisible());
        // The idle tile stays idle and usable.
        QVERIFY(other->form()->lblStatus->text().isEmpty());
        QVERIFY(other->form()->btnApply->isEnabled());

        // Going back also restores German for the cases that follow, which compare German texts.
        menu->actions().at(1)->trigger(); // "de"
        QTRY_COMPARE(tile->form()->lblStatus->text(), QStringLiteral("Inhalte werden geladen.."));
        QVERIFY(!tile->form()->btnApply->isEnabled());
        window->exitOnClose = false;
        window->close();
    }

    void formsAsDesigned()
    {
        QWidget list;
        Ui::ProduktListview listForm;
        listForm.setupUi(&list);
        // The form gives the widget its object name, which style sheet rules can refer to.
        QCOMPARE(list.objectName(), QStringLiteral("ProduktListview"));
        QCOMPARE(listForm.listView->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(listForm.verticalLayout_2->contentsMargins(), QMargins(15, 5, 5, 3));
        QCOMPARE(list.size(), QSize(1044, 378));
        QCOMPARE(list.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(listForm.listView->frameShadow(), QFrame::Plain);
        QCOMPARE(listForm.listView->lineWidth(), 0);

        QWidget page;
        Ui::KartenDLWidget3 pageForm;
        pageForm.setupUi(&page);
        // Every widget counts as hidden before its window is shown; asked against the page.
        QVERIFY(!pageForm.treeWidget->header()->isVisibleTo(&page));
        // Shows that the header alone is hidden and not the tree around it. Its column texts are
        // still set, as the next check reads.
        QVERIFY(pageForm.treeWidget->isVisibleTo(&page));
        QCOMPARE(pageForm.treeWidget->headerItem()->text(2), QStringLiteral("Status"));
        QCOMPARE(pageForm.btnLaden->text(), QStringLiteral("Auswahl laden"));
        QCOMPARE(pageForm.cbOnlyAll->text(), QStringLiteral("Alle neuen Karten"));

        QWidget select;
        Ui::ProduktSelectWidget selectForm;
        selectForm.setupUi(&select);
        QCOMPARE(select.minimumWidth(), 960);
        // retranslateUi() writes the form's own empty text over the label. Code that puts a name
        // there must therefore set it again after each retranslation.
        selectForm.lblName->setText(QStringLiteral("x"));
        selectForm.retranslateUi(&select);
        QVERIFY(selectForm.lblName->text().isEmpty());

        QWidget tile;
        Ui::Produktansicht tileForm;
        tileForm.setupUi(&tile);
        // This is the form's own text. Produktansicht shows "Auswählen" on the same button, so the
        // class has to replace the form's text after setupUi() and again after a retranslation.
        QCOMPARE(tileForm.btnApply->text(), QStringLiteral("Übernehmen"));
        QCOMPARE(tileForm.wMarker->maximumWidth(), 12);
        QCOMPARE(tileForm.gridLayout->rowCount(), 3);
    }

    // Inside the selection window the program-wide sheet darkens every frame named "widget";
    // the tile's title and description must still stand out from what is behind them.
    void tileTextsReadableOnSkin()
    {
        // The sample theme's colours that matter here: tile 60, dark window 100, text 110/120.
        const QString colours = dir.filePath(QStringLiteral("colors.txt"));
        QFile file(colours);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each line is a colour number, a tab and the red, green and blue values.
        file.write("60\t120,190,110\n100\t40,44,52\n103\t238,241,245\n110\t30,34,40\n"
                   "120\t40,44,52\n150\t248,249,251\n");
        // Closing writes out the buffered bytes, so the loader below sees the complete file. The
        // style sheet is built after that, because it takes its colours from the loaded set.
        file.close();
        loadSkinColors(colours, true);
        qApp->setStyleSheet(applicationStyleSheet());

        QWidget window;
        // The selection window's object name, so that the sheet's rules for that window apply to
        // this plain widget too.
        window.setObjectName(QStringLiteral("produktauswahlwidget"));
        auto *layout = new QVBoxLayout(&window);
        auto *tile = new Produktansicht(&window);
        layout->addWidget(tile);
        ProduktInfo info = editions(1).first();
        info.title = QStringLiteral("Weltatlas");
        info.description = QStringLiteral("Die Ausgabe für die Sekundarstufe");
        tile->setProdukt(&info);
        window.resize(700, 260);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The grabbed image is measured in device pixels and the labels in logical ones. At a
        // ratio of 2, a label at (10, 20) is found at (20, 40) with twice the width and height.
        const qreal ratio = image.devicePixelRatio();

        for (QLabel *label : {tile->form()->lblTitel, tile->form()->lblDescription}) {
            const QRect area(label->mapTo(&window, QPoint(0, 0)) * ratio, label->size() * ratio);
            // Makes sure the label was laid out inside the picture; otherwise the colour would be
            // sampled partly outside it.
            QVERIFY2(image.rect().contains(area), qPrintable(label->objectName()));
            const QColor background = commonColour(image, area);
            // The background comes from the picture, as the commonest colour behind the label. The
            // text colour comes from the palette, because smoothed letter edges blend with the
            // background and would give mixed values.
            const QColor text = label->palette().color(label->foregroundRole());
            // 4.5 to 1 is the WCAG AA minimum contrast for text of normal size.
            QVERIFY2(screentest::contrast(text, background) >= 4.5,
                qPrintable(QStringLiteral("%1: %2 on %3")
                               .arg(label->objectName(), text.name(), background.name())));
        }
        // The sheet belongs to the application, so it is taken off again to keep it away from
        // other widgets.
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(TestEditionSelection)
#include "tst_editionselection.moc"
