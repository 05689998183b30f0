// The map window's panels in their skin, on the sample edition, at the display scale that
// SKIN_TEST_DPI names (96, 120 or 144 logical DPI for scales 1, 1.25 and 1.5).
#include "../mapview/ProgramTestMain.h"

#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "browser/UbersichtenWidget2.h"
#include "catalogue/EbenenPage.h"
#include "catalogue/WirtschaftTabMenu.h"
#include "catalogue/ZRLegendeWidget.h"
#include "catalogue/ZRTabMenu.h"
#include "core/AppContext.h"
#include "core/ProduktContext.h"
#include "drawing/FontUtilsWidget.h"
#include "drawing/PaletteWidget.h"
#include "drawing/UtilsWidget.h"
#include "drawing/ZoomWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/ClickLabel.h"
#include "mainwindow/kit/HeaderWidgetV.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/kit/WidgetSelection.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"
#include "mapview/ZRLocatorWidget2.h"
#include "mapview/ZRViewControl.h"
#include "shell/ZRSzeneInputWidget.h"
#include "ui_HeaderWidgetV.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>

namespace {
QStringList parseWarnings;
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("Could not parse")))
        parseWarnings << message;
    if (previousHandler)
        previousHandler(type, context, message);
}

int testDpi()
{
    const int dpi = qEnvironmentVariableIntValue("SKIN_TEST_DPI");
    return dpi > 0 ? dpi : 96;
}

bool sameImage(const QPixmap &a, const QPixmap &b)
{
    return !a.isNull() && a.toImage() == b.toImage();
}
} // namespace

class tst_SkinPanels : public QObject
{
    Q_OBJECT
public:
    QTemporaryDir *root = nullptr;

private:
    ZRSkinManager *window() const { return app()->produkt()->skinManager(); }
    static ZRApplication *app() { return ZRApplication::instance(); }
    static double scale() { return testDpi() / 96.0; }

    template <class T = QWidget> static T *part(QObject *root, const char *name)
    {
        return root->findChild<T *>(QLatin1String(name));
    }

    static QColor pixelAt(QWidget *w, QPoint p) { return w->grab().toImage().pixelColor(p); }

private slots:
    void initTestCase()
    {
        QCOMPARE(MyUI::scale(), scale());
        ZRSkinManager *w = window();
        w->show();
        // Every panel of the map window, as a teacher opens them.
        w->toolbar()->show();
        w->utilsWidget()->show();
        w->utilsWidget()->palette()->show();
        w->utilsWidget()->textPanel()->show();
        w->zoomWidget()->show();
        w->tabMenu()->show();
        w->legendeWidget()->show();
        w->wirtschaftTabMenu()->show();
        w->locatorWidget()->show();
        w->widgetSelection()->show();
        QTest::qWait(300);
    }

    void noStyleSheetFailsToParse() { QCOMPARE(parseWarnings, QStringList()); }

    // The panels find the running program, its edition and its window through the interfaces
    // the shell implements: the same objects, and the program's own path table.
    void panelsReachTheProgramThroughItsInterfaces()
    {
        AppContext *context = AppContext::instance();
        QVERIFY(context);
        QCOMPARE(context, static_cast<AppContext *>(app()));
        QCOMPARE(AppContext::currentProdukt(), static_cast<ProduktContext *>(app()->produkt()));
        MainWindowHost *host = AppContext::currentMainWindow();
        QCOMPARE(host, static_cast<MainWindowHost *>(window()));
        QCOMPARE(host->tabMenu(), window()->tabMenu());
        QCOMPARE(context->path(PlattformFileStructure::ProductList),
            app()->path(PlattformFileStructure::ProductList));
        QVERIFY(!context->path(PlattformFileStructure::ProductList).isEmpty());
    }

    void everyIconIsInTheResources()
    {
        const QStringList missed = IconStore::missedIcons();
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(", ")));
    }

    // The economy menu's size buttons: equal boxes, dots growing by four scaled pixels.
    void economySizeButtons()
    {
        struct Expected
        {
            int dpi;
            int box;
            int dots[4];
        };
        const Expected table[] = {
            {96, 24, {10, 14, 18, 22}}, {120, 29, {12, 17, 22, 27}}, {144, 36, {15, 21, 27, 33}}};
        WirtschaftTabMenu *menu = window()->wirtschaftTabMenu();
        for (const Expected &e : table) {
            if (e.dpi != testDpi())
                continue;
            for (int i = 0; i < 4; ++i) {
                auto *b = part<Button>(
                    menu, QStringLiteral("btnPx%1").arg(i + 1).toLatin1().constData());
                QVERIFY(b);
                QCOMPARE(b->pixmap.size(), QSize(e.box, e.box));
                // The dot's opaque extent, centred in the box.
                const QImage img = b->pixmap.toImage();
                int left = -1, right = -1;
                const int y = img.height() / 2;
                for (int x = 0; x < img.width(); ++x) {
                    if (qAlpha(img.pixel(x, y)) > 0) {
                        if (left < 0)
                            left = x;
                        right = x;
                    }
                }
                const int width = right - left + 1;
                QVERIFY2(qAbs(width - e.dots[i]) <= 1,
                    qPrintable(QStringLiteral("button %1: dot %2").arg(i + 1).arg(width)));
                QVERIFY(qAbs(left - (e.box - e.dots[i]) / 2) <= 1);
                QCOMPARE(b->checkedPixmapBackgroundColor, skinColor(140));
            }
        }
    }

    void layerPageCheckImages()
    {
        const QString px = testDpi() == 96 ? "19px" : testDpi() == 120 ? "23.75px" : "28.5px";
        EbenenPage *page = window()->tabMenu()->ebenenPage();
        const struct
        {
            const char *box;
            const char *image;
        } rows[] = {{"chkBoxEbenen", "checkbox_auge"}, {"chkBoxPaintItem", "checkbox_auge"},
            {"chkBoxBeschriftung", "checkbox_text"}, {"chkBoxTextItem", "checkbox_text"}};
        for (const auto &row : rows) {
            const QString sheet = part<QCheckBox>(page, row.box)->styleSheet();
            QVERIFY2(sheet.contains("width: " + px + "; height: " + px), qPrintable(sheet));
            QVERIFY(sheet.contains(QStringLiteral(":/icons/%1.png").arg(row.image)));
        }
        // The checked indicator really shows at that size.
        QCheckBox *eye = part<QCheckBox>(page, "chkBoxEbenen");
        eye->setChecked(true);
        const int side = int(19 * scale());
        QVERIFY(eye->sizeHint().height() >= side);
    }

    void textToolsHidePreview()
    {
        FontUtilsWidget *panel = window()->utilsWidget()->textPanel();
        QVERIFY(part(panel, "btnApply")->isHidden());
        QVERIFY(!part(panel, "btnOk")->isHidden());
        QCOMPARE(part<Button>(panel, "btnOk")->backgroundColor, skinColor(80));
        QCOMPARE(part<Button>(panel, "btnOk")->textColor, skinColor(101));
    }

    void toolbarBookmarkAndFoldLabel()
    {
        Toolbar *bar = window()->toolbar();
        Button *bookmark = part<UtilsItem>(bar, "TB_Bookmark")->button();
        QVERIFY(sameImage(bookmark->pixmap, MyUI::iconStore()->pixmap(4)));
        QVERIFY(sameImage(bookmark->activePixmap, IconStore::icon("bookmark")));
    }

    // The toolbar's fold arrow shows whole at every scale, and a click where it shows folds the
    // toolbar and unfolds it again.
    void toolbarFoldArrowShowsWhole()
    {
        Toolbar *bar = window()->toolbar();
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        ClickLabel *fold = bar->header()->ui->lblMinimize;
        const int arrow = IconStore::icon(QStringLiteral("klapppfeil_auf_v_klein")).width();
        QVERIFY(arrow > 0);
        QTRY_VERIFY(fold->isVisible());
        QVERIFY2(fold->width() > arrow,
            qPrintable(QStringLiteral("label %1 px, arrow %2 px").arg(fold->width()).arg(arrow)));
        UtilsItem *history = part<UtilsItem>(bar, "TB_Verlauf");
        UtilsItem *layout = part<UtilsItem>(bar, "TB_WindowLayout");
        const int unfoldedWidth = bar->width();
        for (const bool folded : {true, false}) {
            QTest::mouseClick(
                bar->windowHandle(), Qt::LeftButton, {}, fold->mapTo(bar, fold->rect().center()));
            QTRY_COMPARE(bar->isFolded(), folded);
            // Folded, only the header and the window-layout buttons remain; unfolded, all.
            QTRY_COMPARE(history->isVisible(), !folded);
            QVERIFY(layout->isVisible());
            if (folded)
                QTRY_VERIFY(bar->width() < unfoldedWidth);
            else
                QTRY_COMPARE(bar->width(), unfoldedWidth);
        }
    }

    // Icons show at half their drawn size times the scale, truncated.
    void iconsFollowTheScale()
    {
        const QSize drawn = QImage(":/icons/mauszeiger.png").size();
        const QSize shown(int(drawn.width() * scale() / 2), int(drawn.height() * scale() / 2));
        UtilsWidget *tools = window()->utilsWidget();
        QCOMPARE(part<UtilsItem>(tools, "Pointer")->button()->pixmap.size(), shown);
        auto *help = part<QAbstractButton>(window(), "btnHelp");
        QVERIFY(help);
        QVERIFY(!help->icon().isNull());
        const QSize helpDrawn = QImage(":/icons/fragezeichen.png").size();
        QCOMPARE(help->iconSize(),
            QSize(int(helpDrawn.width() * scale() / 2), int(helpDrawn.height() * scale() / 2)));
    }

    // The nested frames show as one-pixel borders in their skin colours.
    void panelFramesShowTheirColours_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("inner");
        QTest::newRow("tools") << "utils" << 110 << 90;
        QTest::newRow("zoom") << "zoom" << 110 << 90;
        QTest::newRow("toolbar") << "toolbar" << 110 << 90;
        QTest::newRow("navigator") << "locator" << 110 << 100;
        QTest::newRow("panel chooser") << "selection" << 110 << 100;
        QTest::newRow("economy") << "economy" << 110 << 100;
    }

    void panelFramesShowTheirColours()
    {
        QFETCH(QString, panel);
        QFETCH(int, outer);
        QFETCH(int, inner);
        QWidget *w = panel == "utils" ? static_cast<QWidget *>(window()->utilsWidget())
            : panel == "zoom"         ? window()->zoomWidget()
            : panel == "toolbar"      ? window()->toolbar()
            : panel == "locator"      ? window()->locatorWidget()
            : panel == "selection"    ? window()->widgetSelection()
                                      : static_cast<QWidget *>(window()->wirtschaftTabMenu());
        QWidget *frame = part(w, "widget1");
        QVERIFY(frame);
        QCOMPARE(pixelAt(frame, {0, 0}).rgb(), skinColor(outer).rgb());
        QCOMPARE(pixelAt(frame, {1, 1}).rgb(), skinColor(inner).rgb());
    }

    // The header strip runs from colour 140 on the left to 141 on the right.
    void headerGradient()
    {
        QWidget *header = part(part(window()->zoomWidget(), "header"), "header");
        QVERIFY(header);
        const QImage img = header->grab().toImage();
        const int y = img.height() / 2;
        const QColor left = img.pixelColor(0, y);
        const QColor right = img.pixelColor(img.width() - 1, y);
        QVERIFY(qAbs(left.red() - skinColor(140).red()) <= 3);
        QVERIFY(qAbs(right.red() - skinColor(141).red()) <= 3);
    }

    // The edition start lays the edition's colour file over the platform's and sets the
    // program-wide sheet again: the main window's top bar starts in the edition's colour 290
    // (50, 120, 80 in the sample edition; the platform's is 70, 110, 150).
    void editionColoursReachTheProgramSheet()
    {
        const QColor edition(50, 120, 80);
        QCOMPARE(skinColor(290), edition);
        QVERIFY(qApp->styleSheet().contains(
            "#centralwidget #topBarWidget { " + gradientStyle(290, 291, 0, 0, 1, 0)));
        QWidget *bar = part(window(), "topBarWidget");
        QVERIFY(bar);
        const QImage img = bar->grab().toImage();
        const QColor left = img.pixelColor(0, img.height() / 2);
        QVERIFY2(qAbs(left.red() - edition.red()) <= 3 && qAbs(left.green() - edition.green()) <= 3
                && qAbs(left.blue() - edition.blue()) <= 3,
            qPrintable(left.name()));
    }

    // The save-scene window, opened from the toolbar over a map, wears the frame of the
    // floating windows and closes the panel chooser; its cancel button empties it and takes
    // the user back to the map.
    void saveSceneWindowFrame()
    {
        ZRSkinManager *w = window();
        ZRViewControl *control = app()->produkt()->viewControl();
        QVERIFY(mapviewtest::waitForMapInView(control, QStringLiteral("900100_020_01_01")));
        // On the map as a pupil gets there: the map browser opened and closed again.
        auto *browser = part<QAbstractButton>(w, "btnUbersichten");
        QVERIFY(browser);
        for (const bool open : {true, false}) {
            if (w->ubersichtenWidget()->isVisible() != open)
                QTest::mouseClick(browser, Qt::LeftButton);
            QTRY_COMPARE(w->ubersichtenWidget()->isVisible(), open);
        }
        Toolbar *bar = w->toolbar();
        QTest::mouseClick(
            bar->item(QStringLiteral("TB_WindowLayoutArrow"))->button(), Qt::LeftButton);
        QTRY_VERIFY(w->widgetSelection()->isVisible());
        QTest::mouseClick(bar->item(QStringLiteral("TB_Save"))->button(), Qt::LeftButton);
        QTRY_VERIFY(w->hasSzeneInputWidget() && w->szeneInputWidget()->isVisible());
        QTRY_VERIFY(!w->widgetSelection()->isVisible());
        ZRSzeneInputWidget *scene = w->szeneInputWidget();
        QCOMPARE(pixelAt(scene, {0, 0}).rgb(), skinColor(110).rgb());
        QCOMPARE(pixelAt(scene, {1, 1}).rgb(), skinColor(100).rgb());
        auto *name = part<QLineEdit>(scene, "lineFileNamen");
        QVERIFY(name);
        QTest::keyClicks(name, QStringLiteral("Wald am Morgen"));
        QSignalSpy topBar(w->topBarButtons(), &QButtonGroup::idClicked);
        QTest::mouseClick(part<QAbstractButton>(scene, "btnAbbrechen"), Qt::LeftButton);
        QTRY_VERIFY(!scene->isVisible());
        QTRY_COMPARE(topBar.count(), 1);
        QCOMPARE(topBar.first().first().toInt(), int(MainWindowHost::MapButton));
        QCOMPARE(name->text(), QString());
    }

    // A map with the tools, the zoom panel and the side panel on its legend, set apart; the
    // search field in the top bar shows its whole hint.
    void screenshot()
    {
        ZRSkinManager *w = window();
        w->wirtschaftTabMenu()->hide();
        w->widgetSelection()->hide();
        w->locatorWidget()->hide();
        w->utilsWidget()->palette()->hide();
        w->utilsWidget()->textPanel()->hide();
        w->legendeWidget()->hide();
        w->showMaximized();
        ZRViewControl *control = app()->produkt()->viewControl();
        QVERIFY(mapviewtest::waitForMapInView(control, QStringLiteral("900100_020_01_01")));
        mapviewtest::settleView(control->activeView());
        w->tabMenu()->tabButton(1)->click();
        const int margin = int(20 * scale());
        w->utilsWidget()->move(margin, w->height() / 4);
        w->zoomWidget()->move(w->utilsWidget()->geometry().right() + margin, w->height() / 4);
        w->tabMenu()->move(w->width() - w->tabMenu()->width() - margin, w->height() / 6);
        // The panels are windows of their own, and other tests may share the display: the
        // main window and then its panels go on top before the picture of the whole screen.
        w->raise();
        for (QWidget *panel :
            {static_cast<QWidget *>(w->toolbar()), static_cast<QWidget *>(w->utilsWidget()),
                static_cast<QWidget *>(w->zoomWidget()), static_cast<QWidget *>(w->tabMenu())}) {
            panel->show();
            panel->raise();
        }
        // The top bar's search field shows its whole hint at every display scale.
        const QString clipped = screentest::clippedPlaceholder(w->searchLineEdit());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
        const QImage shot = screentest::settledScreen();
        QVERIFY(!shot.isNull());
        const QString name = QStringLiteral("skin-mainwindow-%1.png").arg(qRound(scale() * 100));
        QVERIFY(shot.save(testtools::buildPath("tests/") + name));
    }
};

int main(int argc, char **argv)
{
    previousHandler = qInstallMessageHandler(collect);
    return mapviewtest::runInProgram<tst_SkinPanels>(argc, argv, testDpi());
}

#include "tst_skinpanels.moc"
