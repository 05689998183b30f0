// The map pictures in the program on a copy of the sample edition: the screenshot's save
// dialog and frame, the whole area with legend, logo and caption; the page numbers, and the
// panels' chooser and placement. Leaves build/tests/area.png.
#include "../drawing/DrawingTestTools.h"
#include "LegendPanelsFixture.h"

#include "../../FileSizeLimit.h"
#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "../../TestTools.h"
#include "annotation/SnapShotItems.h"
#include "catalogue/Map.h"
#include "drawing/UtilsWidget.h"
#include "drawing/ZoomWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/kit/WidgetSelection.h"
#include "mainwindow/skin/IconStore.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MapPictures.h"
#include "mapview/Messwerkzeug.h"
#include "mapview/SnapShot.h"
#include "mapview/ZRLocatorWidget2.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

class tst_MapPictures : public LegendPanelsFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { showGermany(); }

    // The screenshot button's save dialog shows its labels readably on its ground.
    void snapshotSaveDialogReadable()
    {
        QStringList found;
        QStringList labels;
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || !QTest::qWaitForWindowExposed(dialog))
                return;
            poll.stop();
            for (QLabel *label : dialog->findChildren<QLabel *>())
                if (label->isVisible() && !label->text().isEmpty())
                    labels << label->objectName();
            found = screentest::unreadableTexts(dialog);
            dialog->reject();
        });
        poll.start();
        auto *button = window()->utilsWidget()->findChild<UtilsItem *>(QStringLiteral("Snapshot"));
        QVERIFY(button);
        button->button()->click();
        QTRY_VERIFY(!labels.isEmpty());
        QVERIFY2(labels.contains(QStringLiteral("fileNameLabel")), qPrintable(labels.join(' ')));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A name typed without ".png" in the save dialog names the picture file Name.png: the
    // dialog asks before that file is replaced, and declining keeps the earlier picture.
    void snapshotSaveAsksBeforeReplacingThePicture()
    {
        QTemporaryDir dir;
        const QString earlier = dir.filePath(QStringLiteral("Karte.png"));
        QVERIFY(testtools::writeFile(earlier, QByteArray("earlier picture")));
        SnapShot *snap = window()->utilsWidget()->snapShot();
        snap->lastDirectory = dir.path();
        bool asked = false;
        bool typed = false;
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                asked = true;
                box->button(QMessageBox::No)->click();
                return;
            }
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog || !dialog->isVisible())
                return;
            if (asked) {
                poll.stop();
                dialog->reject();
                return;
            }
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name || typed)
                return;
            typed = true;
            name->setText(QStringLiteral("Karte"));
            QTimer::singleShot(
                0, dialog, [dialog] { QMetaObject::invokeMethod(dialog, "accept"); });
        });
        poll.start();
        auto *button = window()->utilsWidget()->findChild<UtilsItem *>(QStringLiteral("Snapshot"));
        QVERIFY(button);
        button->button()->click();
        poll.stop();
        QVERIFY(asked);
        QCOMPARE(testtools::readFile(earlier), QByteArray("earlier picture"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Karte"))));
    }

    void snapshotFrameIsAFifth()
    {
        SnapShot *snap = window()->utilsWidget()->snapShot();
        SnapShotFrameItem *frame = snap->showFrame();
        QVERIFY(frame);
        const QRectF scene = view()->scene()->sceneRect();
        QCOMPARE(qRound(frame->frame().width()), qRound(scene.width() / 5));
        QCOMPARE(qRound(frame->frame().height()), qRound(scene.height() / 5));
        snap->slotClickedItem(SnapShot::RemoveFrame);
        QVERIFY(!snap->frameItem());
    }

    // The whole area: legend at the left, logo at the bottom right, caption at the top left.
    void wholeAreaPicture()
    {
        QVERIFY(settle());
        const QImage plain = composeAreaPicture(false);
        QVERIFY(!plain.isNull());
        const QImage picture = composeAreaPicture(true);
        QImage legendImage;
        legend()->renderImage(&legendImage);
        QCOMPARE(picture.width(), plain.width() + legendImage.width());
        QCOMPARE(picture.height(), plain.height());
        const QString path = testtools::buildPath("tests/area.png");
        QVERIFY(window()->utilsWidget()->snapShot()->saveImage(path, &picture));
        QCOMPARE(QProcess::execute(QStringLiteral("pngcheck"), {QStringLiteral("-q"), path}), 0);
        // The caption box starts right of the legend and is white behind black text.
        QCOMPARE(picture.pixelColor(legendImage.width() + 1, 1), QColor(Qt::white));
        const QStringList lines = captionLines(view()->map()->title());
        QCOMPARE(lines.at(1), QStringLiteral("\"%1\"").arg(view()->map()->title()));
        // The box is as wide as the longer line plus 4 pixels, from the given x on.
        QImage dark(900, 60, QImage::Format_RGB32);
        dark.fill(Qt::black);
        QVERIFY(drawCaption(&dark, view()->map()->title(), 7));
        const QFontMetrics metrics(QFont(QStringLiteral("Verdana"), 8));
        const int longer = qMax(
            metrics.boundingRect(lines.at(0)).width(), metrics.boundingRect(lines.at(1)).width());
        int boxWidth = 0;
        while (7 + boxWidth < dark.width() && dark.pixelColor(7 + boxWidth, 0) == Qt::white)
            ++boxWidth;
        QCOMPARE(dark.pixelColor(6, 0), QColor(Qt::black));
        QCOMPARE(boxWidth, longer + 4 + 1);
        // The logo's bottom right corner is 20 pixels from the right edge, on the bottom.
        const QPixmap logo = produkt()->iconStore()->pixmap(0);
        QVERIFY(!logo.isNull());
        QImage white(400, 300, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(drawLogo(&white, QPoint(20, 0)));
        const QRect logoRect(
            400 - 20 - logo.width(), 300 - logo.height(), logo.width(), logo.height());
        bool inside = false;
        bool outside = false;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                (logoRect.contains(x, y) ? inside : outside)
                    |= white.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(inside);
        QVERIFY(!outside);
        QImage none;
        QVERIFY(!drawLogo(&none, QPoint()));
        QVERIFY(!drawCaption(&none, QString(), 0));

        // On a full disk the earlier picture stays whole and the error box names the file.
        const QByteArray earlier = testtools::readFile(path);
        const auto box = mapviewtest::answerNextBox(QMessageBox::Ok);
        {
            testtools::FileSizeLimit full(64);
            QVERIFY(full.active());
            QVERIFY(!window()->utilsWidget()->snapShot()->saveImage(path, &picture));
        }
        QTRY_VERIFY(box->answered);
        QVERIFY2(box->text.contains(path), qPrintable(box->text));
        QCOMPARE(testtools::readFile(path), earlier);

        // A bare name goes into the screenshots folder; a second save of it asks first, and
        // a "No" leaves the file as it was.
        SnapShot *shots = window()->utilsWidget()->snapShot();
        const QString bare = QStringLiteral("Karte Łódź");
        const QString named = produkt()->userFolder(QStringLiteral("Screenshots"))
            + QStringLiteral("/Karte Łódź.png");
        QFile::remove(named);
        QVERIFY(shots->saveImage(bare, &picture));
        QCOMPARE(QProcess::execute(QStringLiteral("pngcheck"), {QStringLiteral("-q"), named}), 0);
        QVERIFY(testtools::writeFile(named, QByteArray("mine")));
        const auto no = mapviewtest::answerNextBox(QMessageBox::No);
        QVERIFY(!shots->saveImage(bare, &picture));
        QVERIFY(no->answered);
        QVERIFY2(no->text.contains(QStringLiteral("Karte Łódź.png")), qPrintable(no->text));
        QCOMPARE(testtools::readFile(named), QByteArray("mine"));
        const auto yes = mapviewtest::answerNextBox(QMessageBox::Yes);
        QVERIFY(shots->saveImage(bare, &picture));
        QVERIFY(yes->answered);
        QVERIFY(testtools::readFile(named) != QByteArray("mine"));
    }

    // A legend taller than the map is scaled down to the map's height; the caption still
    // starts at the map's left edge, right beside the narrower legend, as it does on the
    // picture without a legend.
    void tallLegendKeepsTheCaptionAtTheMap()
    {
        QImage legendImage;
        legend()->renderImage(&legendImage);
        QVERIFY(!legendImage.isNull());
        window()->showNormal();
        window()->resize(window()->width(), qMax(300, legendImage.height() / 2));
        auto restore = qScopeGuard([this] { window()->showMaximized(); });
        QTRY_VERIFY(view()->scene()->sceneRect().height() < legendImage.height());
        QVERIFY(settle());
        const QImage plain = composeAreaPicture(false);
        const QImage picture = composeAreaPicture(true);
        QVERIFY(picture.height() < legendImage.height());
        const int legendWidth = picture.width() - plain.width();
        QVERIFY(legendWidth < legendImage.width());
        const QStringList lines = captionLines(view()->map()->title());
        const QFontMetrics metrics(QFont(QStringLiteral("Verdana"), 8));
        const QRect r1 = metrics.boundingRect(lines.at(0));
        const QRect r2 = metrics.boundingRect(lines.at(1));
        const QSize box(qMax(r1.width(), r2.width()) + 6, r1.height() + r2.height() + 6);
        QCOMPARE(
            picture.copy(QRect(QPoint(legendWidth, 0), box)), plain.copy(QRect(QPoint(0, 0), box)));
    }

    void pagePadding_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("padded");
        QTest::newRow("one digit") << "5"
                                   << "005";
        QTest::newRow("two digits") << "42"
                                    << "042";
        QTest::newRow("three digits") << "123"
                                      << "123";
        QTest::newRow("no number") << "Rhein"
                                   << "";
    }

    void pagePadding()
    {
        QFETCH(QString, typed);
        QFETCH(QString, padded);
        QCOMPARE(ZRSkinManager::paddedPageNumber(typed), padded);
    }

    void unknownPageIsReported()
    {
        drawingtest::BoxAnswer ok(QMessageBox::Ok);
        QVERIFY(window()->openPage(QStringLiteral("7")).isEmpty());
        QCOMPARE(ok.count, 1);
        QCOMPARE(ok.text, QStringLiteral("Die Seite 7 ist nicht vorhanden."));
        window()->runSearch(QString());
        QCOMPARE(ok.count, 2);
        QVERIFY(ok.text.contains(QStringLiteral("Suchbegriff")));
    }

    // The toggle hides every panel and ticks nothing; twice brings all back.
    void chooserToggleTwice()
    {
        WidgetSelection *chooser = window()->widgetSelection();
        QAbstractButton *toggle = chooser->buttonGroup()->button(6);
        toggle->click();
        for (int id = 0; id < 5; ++id)
            QVERIFY(!chooser->buttonGroup()->button(id)->isChecked());
        QVERIFY(menu()->isHidden());
        QCOMPARE(toggle->text(), QStringLiteral("Alle einblenden"));
        toggle->click();
        for (int id = 0; id < 5; ++id)
            QVERIFY(chooser->buttonGroup()->button(id)->isChecked());
        QCOMPARE(toggle->text(), QStringLiteral("Alle ausblenden"));
        QVERIFY(menu()->isVisible());
        QVERIFY(window()->utilsWidget()->isVisible());
    }

    // A dragged panel stays where it is unless the placement is forced.
    void defaultPlacement()
    {
        window()->arrangePanels(true);
        const QPoint placed = menu()->pos();
        QVERIFY(menu()->x() > window()->utilsWidget()->x());
        // Placed by default, no panel covers another: the zoom panel keeps clear of the
        // layer names, the toolbar of the tools.
        QList<QWidget *> panels;
        for (QWidget *panel : {static_cast<QWidget *>(window()->utilsWidget()),
                 static_cast<QWidget *>(window()->toolbar()),
                 static_cast<QWidget *>(window()->zoomWidget()), static_cast<QWidget *>(menu()),
                 static_cast<QWidget *>(window()->locatorWidget())})
            if (panel->isVisible())
                panels << panel;
        QVERIFY(panels.size() >= 3);
        for (int i = 0; i < panels.size(); ++i)
            for (int j = i + 1; j < panels.size(); ++j)
                QVERIFY2(!panels[i]->geometry().intersects(panels[j]->geometry()),
                    qPrintable(panels[i]->objectName() + " / " + panels[j]->objectName()));
        menu()->move(placed + QPoint(40, 30));
        QVERIFY(!menu()->wasMoved());
        window()->arrangePanels(false);
        QCOMPARE(menu()->pos(), placed);
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_MapPictures>(argc, argv);
}

#include "tst_mappictures.moc"
