// Legend and layer rows, the two-row list view and the icon button helper.
#include "catalogue/Ebenen.h"
#include "catalogue/Ebenenansicht.h"
#include "catalogue/Iconbutton.h"
#include "catalogue/Legendeansicht.h"
#include "catalogue/ListView.h"
#include "catalogue/PsdLayerInfoQt.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "ui_Ebenenansicht.h"
#include "ui_Legendeansicht.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QtTest>

namespace {

// Makes a row exactly 40 pixels high whatever the font or style, so that the list heights below
// can be worked out.
class FixedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(100, 40);
    }
};

// One flat colour, so that a single pixel read back tells whether the picture or the pad lies
// there. The fill is needed because a new QPixmap has undefined content.
QPixmap filled(int w, int h, const QColor &colour)
{
    QPixmap p(w, h);
    p.fill(colour);
    return p;
}

} // namespace

// Lets a QVariant hold the pointer type, const included, so that the entry sent with signalClicked
// can be read back from the spy with value().
Q_DECLARE_METATYPE(const PsdLayerInfoQt *)

class TestLegendRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<const PsdLayerInfoQt *>(); }
    // The scale is shared by the whole program. QtTest calls this after a failed test too, so the
    // 1.25 of checkBoxStyleSheets() cannot reach the next one.
    void cleanup() { MyUI::setScale(1.0); }

    void legendPictureIsScaledByBaseAndFactor()
    {
        MyUI::setScale(1.0);
        Legendeansicht row;
        // Base 15 times factor 2 gives a height of 30 at scale 1, and the 2:1 picture then becomes
        // 60 wide.
        row.pictureBase = 15;
        row.factor = 2.0;
        PsdLayerInfoQt e;
        e.text = QStringLiteral("Laubwald");
        e.picture = filled(200, 100, Qt::red);
        row.setEntry(&e);
        QCOMPARE(row.form()->icon->pixmap(Qt::ReturnByValue).size(), QSize(60, 30));
        QCOMPARE(row.text(), e.text);

        // A graphic sits on a pad 12 pixels higher with the marker at its lower right.
        e.isGraphic = true;
        // The same entry is set again, since the row has to build its picture anew from the
        // changed flag. The height becomes 30 + 12 = 42.
        row.setEntry(&e);
        const QImage padded = row.form()->icon->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(padded.size(), QSize(60, 42));
        QCOMPARE(padded.pixelColor(0, 0), QColor(250, 250, 250));
        QCOMPARE(padded.pixelColor(5, 10), QColor(Qt::red));
        const QPixmap marker = MyUI::iconStore()->pixmap(21);
        QVERIFY(!marker.isNull());
        // The marker sits at the right edge, its bottom level with the picture's bottom.
        QVERIFY(padded.pixelColor(60 - marker.width() / 2, 36 - marker.height() / 2)
            != QColor(Qt::red));
        QCOMPARE(padded.pixelColor(59, 40), QColor(250, 250, 250));
    }

    void legendMarginsAndLines_data()
    {
        QTest::addColumn<bool>("hasPicture");
        QTest::addColumn<bool>("level0");
        QTest::addColumn<bool>("firstHeading");
        QTest::addColumn<bool>("groupEnd");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<bool>("topLine");
        QTest::addColumn<bool>("bottomLine");
        // The vertical margin is 5 with a picture and 0 without. A line is drawn above a heading
        // unless it is the first and below the end of a group unless it belongs to the first
        // heading.
        QTest::newRow("text only") << false << false << false << false << 0 << false << false;
        // hasPicture is set but no pixmap was loaded: the row keeps the picture's margin, yet the
        // icon stays hidden.
        QTest::newRow("no picture loaded")
            << true << false << false << false << 5 << false << false;
        QTest::newRow("first heading") << false << true << true << false << 0 << false << false;
        QTest::newRow("later heading") << false << true << false << false << 0 << true << false;
        QTest::newRow("group end") << false << false << false << true << 0 << false << true;
        QTest::newRow("group end of first")
            << false << false << true << true << 0 << false << false;
    }

    void legendMarginsAndLines()
    {
        QFETCH(bool, hasPicture);
        QFETCH(bool, level0);
        QFETCH(bool, firstHeading);
        QFETCH(bool, groupEnd);
        QFETCH(int, vertical);
        QFETCH(bool, topLine);
        QFETCH(bool, bottomLine);
        MyUI::setScale(1.0);
        Legendeansicht row;
        // isVisible() is false for a child of a window that is not shown, so without this the line
        // checks could not succeed.
        row.show();
        PsdLayerInfoQt e;
        e.hasPicture = hasPicture;
        e.level0 = level0;
        e.firstHeading = firstHeading;
        e.groupEnd = groupEnd;
        row.setEntry(&e);
        QCOMPARE(row.form()->hl->contentsMargins(), QMargins(9, vertical, 9, vertical));
        QCOMPARE(row.form()->wLineTop->isVisible(), topLine);
        QCOMPARE(row.form()->wLineBottom->isVisible(), bottomLine);
        QVERIFY(!row.form()->icon->isVisible());
        // Headings are bold, the other rows plain, both Arial at 8 pt.
        QCOMPARE(row.form()->title->font().bold(), level0);
        QCOMPARE(row.form()->title->font().pointSizeF(), 8.0);
    }

    void legendClickPassesRowOnlyForReadyPictures()
    {
        Legendeansicht row;
        QSignalSpy spy(&row, &Legendeansicht::signalClicked);
        // Emits the label's own signal in place of a mouse click, so the row is tested without
        // regard to its layout.
        emit row.form()->title->signalClicked(0);
        QCOMPARE(spy.count(), 0); // no entry, nothing to report

        PsdLayerInfoQt plain;
        plain.hasPicture = false;
        row.setEntry(&plain);
        emit row.form()->title->signalClicked(0);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.last().at(0).value<const PsdLayerInfoQt *>(), &plain);
        // Without a picture the click still reports the entry, but the second argument is null in
        // place of the row.
        QCOMPARE(spy.last().at(1).value<QWidget *>(), nullptr);

        PsdLayerInfoQt ready;
        ready.picture = filled(10, 10, Qt::blue);
        // The ready picture has another size than the plain one, so the icon's 30 by 20 shows that
        // it is used, and used unscaled. The click then passes the row itself.
        ready.readyPicture = filled(30, 20, Qt::green);
        row.setEntry(&ready);
        QCOMPARE(row.form()->icon->pixmap(Qt::ReturnByValue).size(), QSize(30, 20));
        QTest::mouseClick(row.form()->icon, Qt::LeftButton);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last().at(1).value<QWidget *>(), &row);

        row.reset();
        QVERIFY(!row.entryVisible());
        QVERIFY(!row.isChecked());
    }

    void layerTitleClickSwitchesWholeLayer_data()
    {
        QTest::addColumn<bool>("paired");
        QTest::addColumn<bool>("textOnly");
        QTest::addColumn<bool>("map");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("mapAfter");
        QTest::addColumn<bool>("textAfter");
        // The title works on both boxes together: if either is on, both go off, and only when both
        // are off do they come on.
        QTest::newRow("paired, map on, text off")
            << true << false << true << false << false << false;
        QTest::newRow("paired, both off") << true << false << false << false << true << true;
        QTest::newRow("text only") << false << true << false << false << false << true;
        // A text-only layer has no map box to tick, so the map flag it came with does not count:
        // the box is off before the click and after it, and only the labels switch.
        QTest::newRow("text only, map flag set") << false << true << true << false << false << true;
        QTest::newRow("map only") << false << false << true << false << false << false;
    }

    void layerTitleClickSwitchesWholeLayer()
    {
        QFETCH(bool, paired);
        QFETCH(bool, textOnly);
        QFETCH(bool, map);
        QFETCH(bool, text);
        QFETCH(bool, mapAfter);
        QFETCH(bool, textAfter);
        LayerState layer;
        layer.name = QStringLiteral("Gewässer");
        layer.paired = paired;
        layer.textOnly = textOnly;
        layer.mapChecked = map;
        layer.textChecked = text;
        Ebenenansicht row;
        // Any number will do; it only has to come back as the first argument of the signal.
        row.layerIndex = 7;
        row.setLayer(&layer);
        QCOMPARE(row.form()->title->text(), layer.name);
        QCOMPARE(row.button(Ebenenansicht::MapPart)->isEnabled(), !textOnly);
        QCOMPARE(row.button(Ebenenansicht::MapPart)->isChecked(), map && !textOnly);
        // A layer without labels shows no labels box.
        QCOMPARE(row.button(Ebenenansicht::TextPart)->isHidden(), !paired && !textOnly);
        QSignalSpy spy(&row, &Ebenenansicht::signalButtonClicked);
        QTest::mouseClick(row.form()->title, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        // A click on the title sends 2 as the part, where a click on a box sends that box's own
        // number, such as 1 for the labels.
        QCOMPARE(spy.first(), QList<QVariant>({7, 2}));
        QCOMPARE(row.isChecked(Ebenenansicht::MapPart), mapAfter);
        QCOMPARE(row.isChecked(Ebenenansicht::TextPart), textAfter);
    }

    void layerBoxClickChangesOnlyThatBox()
    {
        LayerState layer;
        layer.paired = true;
        Ebenenansicht row;
        row.layerIndex = 3;
        row.setLayer(&layer);
        row.show();
        QSignalSpy spy(&row, &Ebenenansicht::signalButtonClicked);
        row.button(Ebenenansicht::TextPart)->click();
        QCOMPARE(spy.first(), QList<QVariant>({3, 1}));
        QVERIFY(row.isChecked(Ebenenansicht::TextPart));
        QVERIFY(!row.isChecked(Ebenenansicht::MapPart));
        // An emptied row must not point at a layer any more: its index goes to -1, the title to a
        // placeholder, and the labels box is hidden.
        row.clear();
        QCOMPARE(row.layerIndex, -1);
        QCOMPARE(row.form()->title->text(), QStringLiteral("..."));
        QVERIFY(row.form()->chk_T->isHidden());
    }

    void checkBoxStyleSheets()
    {
        // At this scale the 19 pixel box becomes 19 * 1.25 = 23.75, and fractions stay in the
        // sheet. The radio height of 21.875 is 17.5 * 1.25.
        MyUI::setScale(1.25);
        // There are only boxes 0 and 1, so another number gives an empty sheet. For box 1 the
        // radio flag changes nothing: a labels box stays a check box.
        QCOMPARE(Ebenenansicht::checkBoxStyleSheet(2, false), QString());
        QCOMPARE(Ebenenansicht::checkBoxStyleSheet(1, true),
            QStringLiteral("QCheckBox::indicator::unchecked { width: 23.75px; height: 23.75px; "
                           "image: url(:/icons/checkbox_unchecked.png) } "
                           "QCheckBox::indicator::checked  { width: 23.75px; height: 23.75px; "
                           "image: url(:/icons/checkbox_text.png) } "
                           "QCheckBox::indicator::checked:disabled  { width: 23.75px; height: "
                           "23.75px; image: url(:/icons/checkbox_transparent.png) } "
                           "QCheckBox::indicator::unchecked:disabled  { width: 23.75px; height: "
                           "23.75px; image: url(:/icons/checkbox_transparent.png) } "));
        QCOMPARE(Ebenenansicht::checkBoxStyleSheet(0, true),
            QStringLiteral("QCheckBox::indicator::unchecked { width: 23.75px; height: 21.875px; "
                           "image: url(:/icons/radiobutton_unchecked.png) } "
                           "QCheckBox::indicator::checked  { width: 23.75px; height: 21.875px; "
                           "image: url(:/icons/radiobutton_checked.png) } "));
        MyUI::setScale(1.0);
        QCOMPARE(Ebenenansicht::checkBoxStyleSheet(0, false),
            QStringLiteral("QCheckBox:indicator::unchecked { width: 19px; height: 19px; "
                           "image: url(:/icons/checkbox_unchecked.png) } "
                           "QCheckBox::indicator::checked  { width: 19px; height: 19px; "
                           "image: url(:/icons/checkbox_auge.png) } "
                           "QCheckBox::indicator::checked:disabled  { image: "
                           "url(:/icons/checkbox_transparent.png) } "
                           "QCheckBox::indicator::unchecked:disabled  { image: "
                           "url(:/icons/checkbox_transparent.png) } "));
        // Every picture the sheets name is embedded.
        for (const char *name : {"checkbox_unchecked", "checkbox_text", "checkbox_transparent",
                 "checkbox_auge", "radiobutton_unchecked", "radiobutton_checked"})
            QVERIFY2(QFile::exists(QStringLiteral(":/icons/%1.png").arg(name)), name);
    }

    void listViewHintsAtMostTwoRows()
    {
        MyUI::setScale(1.0);
        ListView view;
        view.resize(300, 500);
        // Without a model the view must fall back to the hint of its base class, which is called
        // by its qualified name for the comparison.
        QCOMPARE(view.sizeHint(), view.QAbstractScrollArea::sizeHint());
        QStandardItemModel model;
        view.setModel(&model);
        FixedRowDelegate delegate;
        view.setItemDelegate(&delegate);
        // With a model but no rows the height is 0, while the width is the view's present one.
        QCOMPARE(view.sizeHint(), QSize(300, 0));
        model.appendRow(new QStandardItem(QStringLiteral("a")));
        // One row gives 40 + 10 = 50 and two give 2 * 40 + 10 = 90. Five rows still give 90, as
        // the hint stops at two.
        QCOMPARE(view.sizeHint(), QSize(300, 50));
        for (int i = 0; i < 4; ++i)
            model.appendRow(new QStandardItem(QStringLiteral("b")));
        QCOMPARE(view.sizeHint(), QSize(300, 90));
    }

    void iconFromPixmapTakesItsSize()
    {
        Iconbutton button;
        // The helper has to set the icon size along with the icon, as setIcon() alone would leave
        // the button at its default size.
        setIconFromPixmap(&button, filled(33, 21, Qt::black));
        QCOMPARE(button.iconSize(), QSize(33, 21));
        QVERIFY(!button.icon().isNull());
        // Holds only while the class has its Q_OBJECT macro; without it the meta object would
        // report the base class, and style sheets that pick by class name would miss the button.
        QCOMPARE(QString(button.metaObject()->className()), QStringLiteral("Iconbutton"));
    }
};

QTEST_MAIN(TestLegendRows)
#include "tst_legendrows.moc"
