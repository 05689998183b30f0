/*
 * Drives the kit's widgets, layouts, icon store and sort model with real clicks, keys and events,
 * then checks state, geometry and painted pixels. The cases reach into the generated forms through
 * the widgets' ui members, which is why the ui_ headers are included. Most pixel checks on labels
 * render a widget with face() and compare it with faceOf(), a reference label of equal size, so
 * sizes must be settled first. Settings, the UI scale and the LocationServices callbacks are
 * shared by the process: the settings path is redirected once before the first case, and the scale
 * is set before the widgets that depend on it are built.
 */
#include "core/Language.h"
#include "core/Settings.h"
#include "mainwindow/kit/AlphanumSortProxyModel.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/ClickLabel.h"
#include "mainwindow/kit/FlowLayout.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/HeaderWidgetV.h"
#include "mainwindow/kit/Label.h"
#include "mainwindow/kit/LineEdit.h"
#include "mainwindow/kit/LocationDialog.h"
#include "mainwindow/kit/LocationSelection.h"
#include "mainwindow/kit/MainWindow.h"
#include "mainwindow/kit/MinMaxButton.h"
#include "mainwindow/kit/MultisortTableView.h"
#include "mainwindow/kit/QProgressIndicator.h"
#include "mainwindow/kit/ScrollArea.h"
#include "mainwindow/kit/SearchLineEdit.h"
#include "mainwindow/kit/ToolButton.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/kit/WidgetSelection.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "ui_HeaderWidget.h"
#include "ui_HeaderWidgetV.h"
#include "ui_LocationDialog.h"
#include "ui_WidgetSelection.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

// Receives header clicks the way panels do.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // Keeps order and repeats, so a test can tell which label was clicked first and whether a
    // click arrived twice.
    QList<int> ids;
public slots:
    // connectClicked() is handed only the object, never this slot, so its name and signature are
    // part of the contract with the header widgets.
    void slotClickedItem(int id) { ids << id; }
};

namespace {
// What a label draws by itself, on a transparent ground.
QImage face(QWidget *label)
{
    // A new pixmap resizes the label once its layout has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QImage img(label->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this two renderings of the same label could
    // differ.
    img.fill(Qt::transparent);
    // Empty flags switch off the window background and the children, which the default flags would
    // draw as well.
    label->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

// A clickable label of the same size showing only the pixmap.
QImage faceOf(QWidget *label, const QPixmap &pixmap)
{
    ClickLabel reference;
    // Equal size puts the pixmap at the same place in both labels, so the images can be compared
    // pixel by pixel.
    reference.resize(label->size());
    reference.setPixmap(pixmap);
    return face(&reference);
}

// Gives the top left corner of w in the coordinates of in, which must be an ancestor of w, as
// mapTo() demands.
QPoint offset(QWidget *w, QWidget *in)
{
    return w->mapTo(in, QPoint(0, 0));
}
} // namespace

class TestWidgetKit : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    // Runs before all cases, so no widget reads or writes the user's own settings. The directory
    // is a member and therefore outlives every case.
    void initTestCase() { Settings::setSettingsFilePath(dir.filePath(QStringLiteral("kit.conf"))); }
    void cleanup() { MyUI::setScale(1.0); }

    void iconStoreServesGeneratedIcons()
    {
        MyUI::setScale(1.0);
        const QPixmap full(QStringLiteral(":/icons/checkbox_unchecked.png"));
        QVERIFY(!full.isNull());
        // The embedded image is drawn for scale 2.0, so scale 1.0 shows it at half its size and
        // 2.0 at full size.
        QCOMPARE(IconStore::icon(QStringLiteral("checkbox_unchecked")).size(), full.size() / 2);
        MyUI::setScale(2.0);
        QCOMPARE(IconStore::icon(QStringLiteral("checkbox_unchecked")).size(), full.size());
        MyUI::setScale(1.0);
        IconStore store;
        const QPixmap bookmark = store.pixmap(3);
        const QPixmap disabled = store.pixmap(4);
        QCOMPARE(disabled.size(), bookmark.size());
        // The disabled bookmark is the bookmark at 30 percent opacity.
        const QImage b = bookmark.toImage();
        const QImage d = disabled.toImage();
        // A negative x means not found yet, and it also ends both loops as soon as the first fully
        // opaque pixel turns up.
        QPoint opaque(-1, -1);
        for (int y = 0; y < b.height() && opaque.x() < 0; ++y)
            for (int x = 0; x < b.width() && opaque.x() < 0; ++x)
                if (b.pixelColor(x, y).alpha() == 255)
                    opaque = QPoint(x, y);
        // Without a fully opaque pixel the next line would read at (-1,-1), outside the image.
        QVERIFY(opaque.x() >= 0);
        // 255 * 0.3 = 76.5, so about 77; the tolerance of 2 absorbs rounding while painting.
        QVERIFY(qAbs(d.pixelColor(opaque).alpha() - 77) <= 2);
        const QPixmap transparent = store.pixmap(13);
        // Number 13 is an empty placeholder with the size of number 12, so exchanging the two does
        // not shift a layout.
        QCOMPARE(transparent.size(), store.pixmap(12).size());
        QCOMPARE(transparent.toImage().pixelColor(3, 3).alpha(), 0);
        // Numbers outside the known range give a null pixmap, below zero as well as above the end.
        QVERIFY(store.pixmap(99).isNull());
        QVERIFY(store.pixmap(-1).isNull());
        QCOMPARE(store.pixmap(21).size(), QSize(16, 16));
    }

    void editionLogoOverridesUntilCacheCleared()
    {
        const QString logo = dir.filePath(QStringLiteral("logo_leiste.png"));
        QPixmap big(200, 40);
        big.fill(Qt::red);
        QVERIFY(big.save(logo));
        IconStore store;
        store.setEdition(logo, QStringLiteral("xy"));
        // The file is taken at double size like the embedded icons: 200 x 40 becomes 100 x 20 at
        // scale 1.0.
        QCOMPARE(store.pixmap(23).size(), QSize(100, 20));
        QFile::remove(logo);
        // The file is gone by now, so this size can only come from the cache.
        QCOMPARE(store.pixmap(23).size(), QSize(100, 20));
        store.clearCache();
        QVERIFY(store.pixmap(23).isNull()); // no embedded logo bar for edition "xy"
    }

    void textPixmapSize()
    {
        MyUI::setScale(1.0);
        const QPixmap pm = createTextPixmap(QStringLiteral("Skala"), QColor(), true);
        // Must be the font the function draws with, or the measured text would not match the
        // pixmap.
        QFont font(QStringLiteral("Verdana"), 8, 75);
        const QFontMetrics fm(font);
        QCOMPARE(pm.height(), fm.height() + 4);
        // The pixmap is 20 pixels wider than the text's advance, and above it is 4 pixels higher
        // than a line of the font.
        QCOMPARE(pm.width(), fm.horizontalAdvance(QStringLiteral("Skala")) + 8 + 10 + 2);
    }

    // Lengths are multiplied and then truncated, not rounded: 5 * 1.5 = 7.5 gives 7, 10 * 1.25 =
    // 12.5 gives 12, and a margin of 1 stays 1 until the scale reaches 2.
    void scaleLayouts_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("one");
        QTest::addColumn<int>("ten");
        QTest::newRow("1.25") << 1.25 << 6 << 1 << 12;
        QTest::newRow("1.5") << 1.5 << 7 << 1 << 15;
        QTest::newRow("2") << 2.0 << 10 << 2 << 20;
    }

    void scaleLayouts()
    {
        QFETCH(double, scale);
        QFETCH(int, spacing);
        QFETCH(int, one);
        QFETCH(int, ten);
        MyUI::setScale(scale);
        QWidget w;
        auto *layout = new QHBoxLayout(&w);
        layout->setSpacing(5);
        layout->setContentsMargins(1, 10, 1, 10);
        // Works in place on the values the layout already has, so these are set in unscaled pixels
        // beforehand.
        MyUI::instance()->scaleLayouts({layout});
        QCOMPARE(layout->spacing(), spacing);
        QCOMPARE(layout->contentsMargins(), QMargins(one, ten, one, ten));
    }

    void pixmapHelpers()
    {
        QPixmap dot(4, 4);
        dot.fill(Qt::blue);
        // The frame goes around the pixmap, not over it: 4 + 2 + 2 = 8. Pixel (0,0) is frame and
        // (2,2) is the first pixel of the dot.
        const QImage padded = IconStore::framedPixmap(dot, Qt::transparent, 2).toImage();
        QCOMPARE(padded.size(), QSize(8, 8));
        QCOMPARE(padded.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(padded.pixelColor(2, 2), QColor(Qt::blue));
        const QImage framedDot = IconStore::framedPixmap(dot, Qt::red, 2).toImage();
        QCOMPARE(framedDot.pixelColor(7, 7), QColor(Qt::red));
        // The dot covers 2 to 5 in both directions, so this is its last pixel, and (7,7) above is
        // the far corner of the frame.
        QCOMPARE(framedDot.pixelColor(5, 5), QColor(Qt::blue));
        // The border is added outside the given size, 15 + 1 + 1 = 17; with a border of 0 the size
        // stays as asked.
        QCOMPARE(MyUI::colorSwatch(Qt::red, QSize(15, 15), 1).size(), QSize(17, 17));
        const QImage framed = MyUI::colorSwatch(Qt::red, QSize(15, 15), 1).toImage();
        QCOMPARE(framed.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(framed.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(MyUI::colorSwatch(Qt::red, QSize(15, 15), 0).size(), QSize(15, 15));
        QPixmap small(13, 13);
        small.fill(Qt::blue);
        const QImage c = MyUI::centeredPixmap(24, 24, small).toImage();
        // (24 - 13) / 2 is 5 in whole numbers, so the small pixmap starts at (5,5) and (4,4) is
        // still transparent.
        QCOMPARE(c.pixelColor(4, 4).alpha(), 0);
        QCOMPARE(c.pixelColor(5, 5), QColor(Qt::blue));
    }

    void headerShowsOnlyFoldLabelAndReportsIds()
    {
        HeaderWidget header;
        header.show();
        QVERIFY(header.ui->lblMinimize->isVisible());
        QVERIFY(!header.ui->lblClose->isVisible());
        QVERIFY(!header.ui->label->isVisible());
        header.setTitle(QStringLiteral("Titel"));
        // Setting a title stores no visibility: the title label stays hidden until the owner shows
        // it.
        QVERIFY(!header.ui->label->isVisible());
        header.setFolded(true);
        QCOMPARE(header.ui->lblMinimize->toolTip(), QStringLiteral("Maximieren"));
        header.retranslate();
        QCOMPARE(header.ui->lblMinimize->toolTip(), QStringLiteral("Minimieren"));
        Receiver r;
        header.connectClicked(&r);
        // The close label is hidden by default and has to be shown before it can be clicked like a
        // user would.
        header.ui->lblClose->show();

        QTest::mouseClick(header.ui->lblMinimize, Qt::LeftButton);
        QTest::mouseClick(header.ui->lblClose, Qt::LeftButton);
        // The fold label reports 4 and the close label 5, in the order of the clicks.
        QCOMPARE(r.ids, (QList<int> {4, 5}));
    }

    // The fold label's face follows the owner's state; a retranslation keeps it.
    void headerFoldAndMaximiseFaces()
    {
        HeaderWidget header;
        header.updateStyle();
        header.ui->lblClose->show();
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        ClickLabel *fold = header.ui->lblMinimize;
        const QPixmap close = IconStore::icon(QStringLiteral("close"));
        QVERIFY(!close.isNull());
        // The label is wider than its icon, so the comparisons below also prove where the icon
        // sits inside it and not just which icon it is.
        QVERIFY(header.ui->lblClose->width() > close.width());
        // Before any state is set the fold label already shows an arrow, here looked up by name
        // instead of by number.
        QCOMPARE(face(fold), faceOf(fold, IconStore::icon(QStringLiteral("klapppfeil_zu_klein"))));
        QCOMPARE(face(header.ui->lblClose),
            faceOf(header.ui->lblClose, IconStore::icon(QStringLiteral("close"))));
        header.setFolded(false);
        const QImage unfolded = face(fold);
        // The store's numbers for the fold label are 5 open, 7 folded, 6 maximised and 8 back from
        // maximised.
        QCOMPARE(unfolded, faceOf(fold, MyUI::iconStore()->pixmap(5)));
        header.setFolded(true);
        // Makes sure the two icons really differ. If they looked alike, the comparison with the
        // expected face would pass even when setFolded() changed nothing.
        QVERIFY(face(fold) != unfolded);
        QCOMPARE(face(fold), faceOf(fold, MyUI::iconStore()->pixmap(7)));
        header.retranslate();
        QCOMPARE(face(fold), faceOf(fold, MyUI::iconStore()->pixmap(7)));
        header.setMaximized(true);
        const QImage maximised = face(fold);
        // The label serves folding and maximising alike, so the later call decides its face and
        // its tip, here over the folded state set before.
        QCOMPARE(maximised, faceOf(fold, MyUI::iconStore()->pixmap(6)));
        QCOMPARE(fold->toolTip(), QStringLiteral("Verkleinern"));
        header.setMaximized(false);
        QVERIFY(face(fold) != maximised);
        QCOMPARE(face(fold), faceOf(fold, MyUI::iconStore()->pixmap(8)));
        QCOMPARE(fold->toolTip(), QStringLiteral("Vergrößern"));
    }

    void verticalHeaderFoldFace()
    {
        HeaderWidgetV bar;
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        ClickLabel *fold = bar.ui->lblMinimize;
        // Folded comes first here, so that the change to open is a real change of the picture.
        bar.setFolded(true);
        const QImage folded = face(fold);
        QCOMPARE(folded, faceOf(fold, IconStore::icon(QStringLiteral("klapppfeil_zu_v_klein"))));
        QCOMPARE(fold->toolTip(), QStringLiteral("Maximieren"));
        bar.setFolded(false);
        QVERIFY(face(fold) != folded);
        QCOMPARE(
            face(fold), faceOf(fold, IconStore::icon(QStringLiteral("klapppfeil_auf_v_klein"))));
        QCOMPARE(fold->toolTip(), QStringLiteral("Minimieren"));
    }

    // Header margins, the vertical bar's width and the tool items grow with the display scale,
    // each length truncated.
    void kitPiecesFollowTheScale_data()
    {
        // Examples for the truncation: 35 * 1.25 = 43.75 gives 43, 35 * 1.5 = 52.5 gives 52 and 5
        // * 1.25 = 6.25 gives 6, while 24 * 1.25 is exactly 30.
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("five");
        QTest::addColumn<int>("twelve");
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<int>("item");
        QTest::newRow("1") << 1.0 << 5 << 12 << 24 << 35;
        QTest::newRow("1.25") << 1.25 << 6 << 15 << 30 << 43;
        QTest::newRow("1.5") << 1.5 << 7 << 18 << 36 << 52;
    }

    void kitPiecesFollowTheScale()
    {
        QFETCH(double, scale);
        QFETCH(int, five);
        QFETCH(int, twelve);
        QFETCH(int, barWidth);
        QFETCH(int, item);
        // Has to come before the widgets are built and styled, since that is when this case
        // expects them to take over the scale.
        MyUI::setScale(scale);
        QWidget top;
        auto *layout = new QHBoxLayout(&top);
        auto *header = new HeaderWidget;
        header->updateStyle();
        auto *bar = new HeaderWidgetV;
        bar->updateStyle();
        auto *tool = new UtilsItem;
        layout->addWidget(bar);
        layout->addWidget(tool);
        layout->addWidget(header);
        top.resize(600, 200);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));

        ClickLabel *fold = header->ui->lblMinimize;
        const QPoint at = offset(fold, header);
        // Distance between the label's right edge and the header's right edge, which must equal
        // the scaled margin.
        QCOMPARE(header->width() - (at.x() + fold->width()), five);
        // Only a lower bound, because the layout may make the header higher than its content and
        // move the label down.
        QVERIFY(at.y() >= five);
        QVERIFY(bar->width() <= barWidth);
        // The bar's margins are 12 on the left and 5 on top, each scaled by itself.
        QCOMPARE(offset(bar->ui->lblMinimize, bar), QPoint(twelve, five));
        QCOMPARE(tool->button()->size(), QSize(item, item));
    }

    void clickLabelPushAndToggle()
    {
        ClickLabel label;
        label.id = 9;
        QSignalSpy spy(&label, &ClickLabel::signalClicked);
        // Without an active pixmap the label acts as a push button: it is checked only while the
        // mouse button is held, and one press with its release gives one signal.
        QTest::mousePress(&label, Qt::LeftButton);
        QVERIFY(label.isChecked());
        QTest::mouseRelease(&label, Qt::LeftButton);
        QVERIFY(!label.isChecked());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toInt(), 9);
        // Never filled, since this case looks at the state and not at the pixels. Having an active
        // pixmap turns the label into a toggle.
        QPixmap active(4, 4);
        label.setActivePixmap(active);
        QTest::mouseClick(&label, Qt::LeftButton);
        QVERIFY(label.isChecked());
        QTest::mouseClick(&label, Qt::LeftButton);
        QVERIFY(!label.isChecked());
        label.setEnabled(false);
        QTest::mouseClick(&label, Qt::LeftButton);
        // One from the push and two from the toggling; the click on the disabled label adds none.
        QCOMPARE(spy.count(), 3);
    }

    void panelChooserStoresBoxesAndToggleText()
    {
        {
            // The inner block ends this Settings object before the chooser is built and reads the
            // same group.
            Settings s(QStringLiteral("fensterauswahlwidget"));
            s.setValue(QStringLiteral("toolbar"), true);
            s.setValue(QStringLiteral("zoomwidget"), true);
        }
        WidgetSelection chooser;
        QVERIFY(chooser.ui->cbtb->isChecked());
        QVERIFY(!chooser.ui->cbutils->isChecked()); // missing key reads as false
        QVERIFY(chooser.ui->cbzoom->isChecked());
        // Two of the five boxes are on, and the button still offers to hide all. It changes to
        // showing all once every box is off.
        QCOMPARE(chooser.ui->btnAll->text(), QStringLiteral("Alle ausblenden"));
        chooser.setAllChecked(false);
        // The button takes its text and state from the boxes, so it is renewed after they have
        // changed. Checked means that all are off.
        chooser.updateAllButton();
        QVERIFY(chooser.ui->btnAll->isChecked());
        QCOMPARE(chooser.ui->btnAll->text(), QStringLiteral("Alle einblenden"));
        chooser.setAllChecked(true);
        chooser.updateAllButton();
        QVERIFY(!chooser.ui->btnAll->isChecked());
        QCOMPARE(chooser.ui->btnAll->text(), QStringLiteral("Alle ausblenden"));
        chooser.ui->cbnav->setChecked(false);
        chooser.saveSelection();
        Settings s(QStringLiteral("fensterauswahlwidget"));
        QCOMPARE(s.value(QStringLiteral("navigatorwidget")).toBool(), false);
        // This key was missing at the start. It is true now because saveSelection() also writes
        // boxes that had no stored value, and setAllChecked(true) had ticked this one.
        QCOMPARE(s.value(QStringLiteral("werkzeugewidget")).toBool(), true);
        {
            // The next run starts with the stored boxes.
            WidgetSelection again;
            QVERIFY(!again.ui->cbnav->isChecked());
            QVERIFY(again.ui->cbutils->isChecked());
            QCOMPARE(again.ui->btnAll->text(), QStringLiteral("Alle ausblenden"));
        }
        QCOMPARE(chooser.buttonGroup()->id(chooser.ui->btnReset), 7);
        chooser.show();
        chooser.move(50, 50);
        // 5 is the number a header sends for its close label, so this is the path of a click on
        // the chooser's own close label.
        chooser.slotClickedItem(5);
        QVERIFY(!chooser.isVisible());
        // The main window stores at shut-down the place of every panel that keeps one.
        QVERIFY(!chooser.storesGeometryFlag());
    }

    // The chooser's boxes stand in the order of the panels, 5 px apart under the label, and
    // its two buttons 5 px apart and off both edges.
    void panelChooserFormSpacing_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
    }

    void panelChooserFormSpacing()
    {
        QFETCH(double, scale);
        MyUI::setScale(scale);
        // Truncates as the kit does, so px(5) is 7 at scale 1.5 and not 8.
        auto px = [scale](int n) { return int(n * scale); };
        WidgetSelection chooser;
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        Ui::WidgetSelection *ui = chooser.ui;
        QWidget *box = ui->widget_4;
        // The expected order from top to bottom; the texts below follow the same order, and the
        // loop compares each box with the one before it.
        const QList<QCheckBox *> boxes
            = {ui->cbtb, ui->cbutils, ui->cbzoom, ui->cbebenen, ui->cbnav};
        const QStringList texts = {
            "Zusatzfunktionen", "Kartenwerkzeuge", "Zoom", "Ebenen/Legende/Grafiken", "Navigator"};
        const QRect label(offset(ui->label, box), ui->label->size());
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the first row
        // below the label. The same holds for right() further down.
        QCOMPARE(offset(boxes.first(), box).y() - (label.bottom() + 1), px(10) + px(5));
        for (int i = 0; i < boxes.size(); ++i) {
            QCOMPARE(boxes.at(i)->text(), texts.at(i));
            QCOMPARE(offset(boxes.at(i), box).x(), px(10));
            if (i > 0) {
                // Top of this box minus the bottom of the previous one, so the boxes' own heights
                // do not matter.
                QCOMPARE(offset(boxes.at(i), box).y()
                        - (offset(boxes.at(i - 1), box).y() + boxes.at(i - 1)->height()),
                    px(5));
            }
        }
        QWidget *buttons = ui->widget_5;
        const QRect all(offset(ui->btnAll, buttons), ui->btnAll->size());
        const QRect reset(offset(ui->btnReset, buttons), ui->btnReset->size());
        QCOMPARE(reset.top() - (all.bottom() + 1), px(5));
        QCOMPARE(all.left(), px(5));
        QCOMPARE(buttons->width() - (all.right() + 1), px(5));
        QCOMPARE(ui->label->text(), QStringLiteral("Palettenauswahl"));
    }

    // A language switch reaches the close label of a panel whose owner renews only its own texts.
    void panelChooserCloseTipFollowsLanguage()
    {
        WidgetSelection chooser;
        // Goes through the nested header, whose close label the chooser does not translate itself.
        ClickLabel *close = chooser.ui->header->ui->lblClose;
        QCOMPARE(close->toolTip(), QStringLiteral("Beenden"));
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/lang/zr_en.qm")));
        QCoreApplication::installTranslator(&english);
        chooser.retranslate();
        // QApplication posts the language change to the top-level widgets, so the tip changes only
        // once events have run. The retrying compare lets them run, which a plain QCOMPARE would
        // not.
        QTRY_COMPARE(close->toolTip(), QStringLiteral("Quit"));
        QCOMPARE(chooser.ui->cbebenen->text(), QStringLiteral("Layers/legend/graphics"));
        // The translator is a local, and later cases expect the German texts, so it is taken out
        // here and the tip is checked once more.
        QCoreApplication::removeTranslator(&english);
        QTRY_COMPARE(close->toolTip(), QStringLiteral("Beenden"));
    }

    // Numbers, not texts: order number 100 sorts after 99.
    void rankSortingComparesNumbers()
    {
        QStandardItemModel model(0, 1);
        // Added out of order and read back through the view's model, so the expected order can
        // only come from sorting.
        for (int value : {1000, 990, 5, 77}) {
            auto *item = new QStandardItem(QString::number(value));
            item->setData(value, AlphanumSortProxyModel::RankRole);
            model.appendRow(item);
        }
        MultisortTableView view;
        view.setSortingEnabled(true);
        view.setModel(&model);
        view.setSourceModel(&model);
        // Maps an order number to the value kept under RankRole: 1000 has number 100, 990 has 99
        // and 5 has 1. As texts "100" would come before "99" and put 1000 ahead of 990.
        QMap<int, int> ranks {{100, 1000}, {99, 990}, {1, 5}};
        view.setSortRanks(ranks);
        view.headerClicked(0);
        QStringList order;
        for (int r = 0; r < view.model()->rowCount(); ++r)
            order << view.model()->index(r, 0).data().toString();
        // 77 has no order number and sorts before all ranked values.
        QCOMPARE(order, (QStringList {"77", "5", "990", "1000"}));
    }

    void multiColumnSortAndHeaderTitles()
    {
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B")});
        // Both columns hold repeated values, so the order within equal rows of A shows whether B
        // is really used as second key.
        const QList<QPair<QString, QString>> rows
            = {{"x", "2"}, {"y", "1"}, {"x", "1"}, {"y", "2"}};
        for (const auto &r : rows)
            model.appendRow({new QStandardItem(r.first), new QStandardItem(r.second)});
        MultisortTableView view;
        view.setSortingEnabled(true);
        view.setModel(&model);
        view.setSourceModel(&model);
        AlphanumSortProxyModel *proxy = view.sortModel();
        view.resize(300, 200);
        // The header needs a real layout before section positions can be turned into click
        // positions.
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // A click on A's title, then one with Control on B's adds B as the second key.
        QHeaderView *header = view.horizontalHeader();
        const auto titleOf = [header](int section) {
            // 10 pixels into the section keeps away from its edge, where a press would start
            // resizing the column instead of sorting.
            return QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2);
        };
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, titleOf(0));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ControlModifier, titleOf(1));
        // With more than one key the titles carry the key's rank as a prefix; with a single key,
        // as further down, the plain title returns.
        QCOMPARE(proxy->headerData(0, Qt::Horizontal).toString(), QStringLiteral("1: A"));
        QCOMPARE(proxy->headerData(1, Qt::Horizontal).toString(), QStringLiteral("2: B"));
        QStringList got;
        for (int r = 0; r < 4; ++r)
            got << proxy->index(r, 0).data().toString() + proxy->index(r, 1).data().toString();
        QCOMPARE(got, (QStringList {"x1", "x2", "y1", "y2"}));
        view.headerClicked2(0); // flips A, keeps the order of keys
        got.clear();
        for (int r = 0; r < 4; ++r)
            got << proxy->index(r, 0).data().toString() + proxy->index(r, 1).data().toString();
        // A now descends, so y comes first, while B still ascends within each value of A.
        QCOMPARE(got, (QStringList {"y1", "y2", "x1", "x2"}));
        // A plain click drops A.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, titleOf(1));
        QCOMPARE(proxy->sortColumns(), QList<int> {1});
        QCOMPARE(proxy->headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
        // Row numbers count from 1 and follow the visible position, so the third row is 3.
        QCOMPARE(proxy->headerData(2, Qt::Vertical).toInt(), 3);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, titleOf(1));
        // Another plain click on the only key turns its order round instead of starting again.
        QCOMPARE(proxy->sortOrderOf(1), Qt::DescendingOrder);
    }

    // The row numbers of the vertical header take the room they need, as in a plain table.
    void verticalHeaderShowsRowNumbers()
    {
        // Twelve rows, so that the numbers need two digits and a header sized for one digit would
        // show up.
        QStandardItemModel model(12, 2);
        MultisortTableView view;
        view.setModel(&model);
        view.setSourceModel(&model);
        QTableView plain;
        plain.setModel(&model);
        // The cast gives both entries of the braced list the same pointer type, which the compiler
        // needs to deduce it.
        for (QTableView *table : {static_cast<QTableView *>(&view), &plain}) {
            table->resize(300, 200);
            table->show();
            QVERIFY(QTest::qWaitForWindowExposed(table));
        }
        QCOMPARE(view.model()->headerData(11, Qt::Vertical).toInt(), 12);
        // Guards the comparison below, which would also hold if both headers had no width at all.
        QVERIFY(plain.verticalHeader()->width() > 0);
        QCOMPARE(view.verticalHeader()->width(), plain.verticalHeader()->width());
    }

    void flowLayoutWraps()
    {
        QWidget w;
        // The arguments are the margin 4, the gap 2 between items and the gap 3 between rows.
        auto *flow = new FlowLayout(&w, 4, 2, 3);
        for (int i = 0; i < 3; ++i) {
            auto *b = new QWidget;
            b->setFixedSize(40, 10);
            flow->addWidget(b);
        }
        // Three items need 3 * 40 + 2 * 2 + 2 * 4 = 132 pixels and fit into 200, giving one row.
        QCOMPARE(flow->heightForWidth(200), 4 + 10 + 4);
        // 95 leaves 87 between the margins. Two items take 82, a third would need 124, so it goes
        // into a second row.
        QCOMPARE(flow->heightForWidth(95), 4 + 10 + 3 + 10 + 4);
        // Narrower than a single item: each one still gets a row of its own, so nothing is
        // dropped.
        QCOMPARE(flow->heightForWidth(10), 4 + 10 + 3 + 10 + 3 + 10 + 4);
        // Laid out at 95 pixels, the third item opens the second row.
        flow->setGeometry(QRect(0, 0, 95, 100));
        QCOMPARE(flow->itemAt(1)->geometry(), QRect(4 + 40 + 2, 4, 40, 10));
        QCOMPARE(flow->itemAt(2)->geometry(), QRect(4, 4 + 10 + 3, 40, 10));
        // Indices out of range give null, and the failed takeAt() removes nothing, as the count
        // shows.
        QVERIFY(!flow->itemAt(-1));
        QVERIFY(!flow->takeAt(3));
        QCOMPARE(flow->count(), 3);
        FlowLayout empty(6, 1, 1);
        // Without items only the margins remain, 6 + 6.
        QCOMPARE(empty.heightForWidth(100), 12);
    }

    void buttonSizes()
    {
        Button plain;
        QToolButton reference;
        // With neither text nor pixmap the button falls back to the size hint of an ordinary tool
        // button.
        QCOMPARE(plain.sizeHint(), reference.sizeHint());
        Button text;
        text.setText(QStringLiteral("Alle ausblenden"));
        // Set to something quite different on purpose: the size hint measures with the kit's own
        // Verdana and ignores this font.
        text.setFont(QFont(QStringLiteral("Courier"), 20));
        const int w = QFontMetrics(QFont(QStringLiteral("Verdana"), 8, 75))
                          .boundingRect(text.text())
                          .width();
        QCOMPARE(text.sizeHint().width(), w + 20);
        MyUI::setScale(1.5);
        MinMaxButton mm;
        mm.setText(QStringLiteral("x"));
        // The qualified call asks the base class for the same object and text, so the difference
        // is just the room that MinMaxButton adds at scale 1.5.
        QCOMPARE(mm.sizeHint().width() - mm.Button::sizeHint().width(), 22);
        QVERIFY(!mm.maximized);
        QTest::mouseClick(&mm, Qt::LeftButton);
        // The button flips this flag by itself on a click, with no receiver connected.
        QVERIFY(mm.maximized);
        UtilsItem item;
        // 35 * 1.5 = 52.5, truncated to 52.
        QCOMPARE(item.button()->maximumSize(), QSize(52, 52));
    }

    // What the buttons paint, read back from the screen.
    void buttonFaces()
    {
        MyUI::setScale(1.0);
        QPixmap face(10, 10);
        face.fill(Qt::blue);
        Button pixmapButton;
        pixmapButton.pixmap = face;
        pixmapButton.setCheckable(true);
        pixmapButton.checkedPixmapBackgroundColor = Qt::green;
        // Twice the pixmap's size, so the pixmap covers 5 to 14 when centred. (10,10) then lies on
        // it and (1,1) on the background.
        pixmapButton.resize(20, 20);
        pixmapButton.setChecked(true);
        QImage shot = pixmapButton.grab().toImage();
        QCOMPARE(shot.pixelColor(1, 1), QColor(Qt::green));
        QCOMPARE(shot.pixelColor(10, 10), QColor(Qt::blue));
        QPixmap active(10, 10);
        active.fill(Qt::red);
        pixmapButton.activePixmap = active;
        shot = pixmapButton.grab().toImage();
        QCOMPARE(shot.pixelColor(10, 10), QColor(Qt::red));
        // With an active pixmap the checked button shows that picture instead, and the checked
        // background colour is no longer painted.
        QVERIFY(shot.pixelColor(1, 1) != QColor(Qt::green));

        Button textButton;
        textButton.setText(QStringLiteral("x"));
        textButton.backgroundColor = Qt::white;
        textButton.indicatorVisible = true;
        textButton.indicatorColor = Qt::black;
        textButton.indicatorAlignment = Qt::AlignRight;
        textButton.resize(30, 30);
        shot = textButton.grab().toImage();
        // x = 29 is the last column of the 30 pixel wide button, where the right-aligned indicator
        // stands; the rows just above and below it must show the background.
        QCOMPARE(shot.pixelColor(29, 3), QColor(Qt::black)); // short bar from 3 px
        QCOMPARE(shot.pixelColor(29, 16), QColor(Qt::black)); // 14 px high
        QCOMPARE(shot.pixelColor(29, 17), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(29, 2), QColor(Qt::white));
        // Held down it takes the pressed colour; transparent counts as no pressed colour.
        textButton.setCheckable(true);
        textButton.setChecked(true);
        textButton.checkedBackgroundColor = Qt::green;
        // Sets the held state directly, without a mouse event, so it lasts over both grabs.
        textButton.setDown(true);
        textButton.pressedBackgroundColor = Qt::red;
        // Pressed goes before checked: the button is both here and still shows red, not green.
        QCOMPARE(textButton.grab().toImage().pixelColor(10, 10), QColor(Qt::red));
        textButton.pressedBackgroundColor = Qt::transparent;
        QCOMPARE(textButton.grab().toImage().pixelColor(10, 10), QColor(Qt::green));

        ToolButton tool;
        tool.setPixmap(face);
        tool.setCheckable(true);
        tool.setChecked(true);
        // The size hint is the pixmap's size with no padding.
        QCOMPARE(tool.sizeHint(), QSize(10, 10));
        tool.resize(10, 10);
        // Checked but without an active pixmap, it goes on showing its normal one.
        QCOMPARE(tool.grab().toImage().pixelColor(5, 5), QColor(Qt::blue));
    }

    void smallWidgets()
    {
        Label label;
        QSignalSpy spy(&label, &Label::signalClicked);
        QTest::mousePress(&label, Qt::RightButton);
        // The signal comes with the press and for the right button too. -1 is the id of a label
        // that was not given one.
        QCOMPARE(spy.first().first().toInt(), -1);

        MyUI::setScale(1.0);
        QProgressIndicator wheel;
        QCOMPARE(wheel.sizeHint(), QSize(20, 20));
        wheel.startAnimation();
        QVERIFY(wheel.isAnimated());
        // Each tick turns the wheel by one capsule.
        QTRY_VERIFY(wheel.currentAngle() != 0);
        QCOMPARE(wheel.currentAngle() % 30, 0);
        wheel.stopAnimation();
        QVERIFY(!wheel.isAnimated());

        MyUI::setScale(1.25);
        ScrollArea area;
        // An empty range means there is nothing to scroll. The right margin is then 12 at scale
        // 1.25, and it goes to 0 as soon as a range exists.
        area.slotRangeChanged(0, 0);
        QCOMPARE(area.margins().right(), 12);
        area.slotRangeChanged(0, 50);
        QCOMPARE(area.margins().right(), 0);
    }

    void lineEdits()
    {
        SearchLineEdit search;
        search.resize(200, 30);
        search.show();
        QSignalSpy enter(search.lineEdit(), &QLineEdit::returnPressed);
        QTest::mousePress(search.searchButton(), Qt::LeftButton);
        // The search button works through the line edit's own signal, so a receiver needs to
        // connect only to returnPressed for both ways of searching. The press alone is enough.
        QCOMPARE(enter.count(), 1);
        // Asks for the button's own visibility relative to the search field, independent of
        // whether the window is on screen yet.
        QVERIFY(!search.clearButton()->isVisibleTo(&search));
        search.lineEdit()->setText(QStringLiteral("Rhein"));
        QVERIFY(search.clearButton()->isVisibleTo(&search));
        QTest::mouseClick(search.clearButton(), Qt::LeftButton);
        QVERIFY(search.lineEdit()->text().isEmpty());
        // Clearing the text hides the button again, just as typing showed it.
        QVERIFY(!search.clearButton()->isVisibleTo(&search));

        QWidget textstyle;
        textstyle.setObjectName(QStringLiteral("textstyle"));
        auto *edit = new PlainTextEdit(&textstyle);
        auto *other = new QLineEdit(&textstyle);
        textstyle.show();
        QVERIFY(QTest::qWaitForWindowExposed(&textstyle));
        // The placeholder is ordinary text in the edit, so gaining focus has to recognise and
        // remove it, while text of the user's own must stay.
        edit->setPlainText(textPlaceholder());
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        // sendEvent() delivers at once and does not take ownership, so the same event can be sent
        // a second time below.
        QApplication::sendEvent(edit, &in);
        QVERIFY(edit->toPlainText().isEmpty());
        edit->setPlainText(QStringLiteral("Eigener Text"));
        QApplication::sendEvent(edit, &in);
        QCOMPARE(edit->toPlainText(), QStringLiteral("Eigener Text"));
        Q_UNUSED(other);
    }

    void locationDialogStoresShownState()
    {
        QString stored;
        // These callbacks stand between the dialog and the stored state, so the test can keep the
        // state in a local string. They are set before the dialog is built, in case it asks for
        // the state on creation.
        LocationServices::bundesland = [&] { return stored; };
        LocationServices::setBundesland = [&](const QString &s) { stored = s; };
        int warnings = 0;
        LocationServices::information
            = [&](QWidget *, const QString &, const QString &) { ++warnings; };
        LocationDialog dialog;
        dialog.show();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &esc);
        // Neither Escape nor closing may dismiss the dialog before a choice is made. The two
        // attempts together bring up a single message.
        QVERIFY(dialog.isVisible());
        dialog.close();
        QVERIFY(dialog.isVisible());
        QCOMPARE(warnings, 1);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.ui->buttonBox->button(QDialogButtonBox::Ok)->click();
        // Nothing was stored before, so confirming takes the state that the dialog shows on
        // opening.
        QCOMPARE(stored, QStringLiteral("Baden-Württemberg"));
        QVERIFY(!dialog.isVisible());
        // The owner deletes the dialog once it is accepted.
        QCOMPARE(accepted.count(), 1);
        // One entry for each of Germany's sixteen federal states.
        QCOMPARE(LocationSelection::states().size(), 16);
    }

    void mainWindowInterceptsClose()
    {
        MainWindow window(QStringLiteral("testmain"));
        QSignalSpy spy(&window, &MainWindow::signalClose);
        window.showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.close();
        // While interceptClose is on, close() only emits the signal and the window stays visible.
        QCOMPARE(spy.count(), 1);
        QVERIFY(window.isVisible());
        // The keys ask to close as well; the window stays open for the receiver to decide.
        window.activateWindow();
        // Key presses reach a window's shortcuts only while it is the active one.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_COMPARE(spy.count(), 2);
        QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
        QTRY_COMPARE(spy.count(), 3);
        QVERIFY(window.isVisible());
        // With the flag off the same call really closes the window. A receiver that has decided to
        // quit clears it first.
        window.interceptClose = false;
        window.close();
        QVERIFY(!window.isVisible());
    }
};

// Widgets, pixmaps and window exposure need a full QApplication, which this macro creates before
// the cases run.
QTEST_MAIN(TestWidgetKit)
#include "tst_widgetkit.moc"
