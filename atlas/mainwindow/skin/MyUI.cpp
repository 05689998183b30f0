/*
 * Holds the display scale and the choice of icon store for the whole program, and styles the
 * header, panel chooser and location forms. The style methods write style sheets, colours and
 * icons straight into the widgets of a form that is already set up. Scale and store live at file
 * level, so the static functions work without the MyUI object. Both are read at the moment of each
 * call, so the scale must be set before layouts are scaled or pictures built; later changes do not
 * reach them.
 */
#include "mainwindow/skin/MyUI.h"

#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/ClickLabel.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/HeaderWidgetV.h"
#include "mainwindow/kit/LocationSelection.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"
#include "ui_HeaderWidget.h"
#include "ui_HeaderWidgetV.h"
#include "ui_LocationDialog.h"
#include "ui_LocationSelection.h"
#include "ui_WidgetSelection.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLayout>
#include <QPainter>
#include <memory>
#include <mutex>

namespace {
double displayScale = 1.0;
// Borrowed, not owned: whoever sets it must take it back with setIconStore(nullptr) before
// deleting the store.
IconStore *editionIconStore = nullptr;

// The fallback store is built on first need. It is static because qAddPostRoutine() takes a plain
// function, so the lambda can capture nothing.
IconStore *ownIconStore()
{
    static std::unique_ptr<IconStore> store;
    if (!store) {
        store.reset(new IconStore);
        // Pixmaps must go before the application object does.
        qAddPostRoutine([] { store.reset(); });
    }
    return store.get();
}
} // namespace

MyUI::MyUI(QObject *parent)
    : QObject(parent)
{
}

MyUI *MyUI::instance()
{
    // Created once, even on a first call from two threads; freed at program exit.
    static std::once_flag once;
    static std::unique_ptr<MyUI> single;
    std::call_once(once, [] { single.reset(new MyUI); });
    return single.get();
}

// Zero, negative and NaN values fall back to 1, so sizes multiplied by the scale never collapse or
// turn negative through it. 120 DPI arrives as 1.25.
void MyUI::setScale(double scale)
{
    displayScale = scale > 0 ? scale : 1.0;
}

double MyUI::scale()
{
    return displayScale;
}

// The factor for pictures stored at twice their shown size: 48 pixels at scale 1.5 become 48 *
// 0.75 = 36.
double MyUI::halfScale()
{
    return displayScale * 0.5;
}

void MyUI::setIconStore(IconStore *store)
{
    editionIconStore = store;
}

IconStore *MyUI::iconStore()
{
    return editionIconStore ? editionIconStore : ownIconStore();
}

// Multiplies the values the layouts hold now, so each layout must pass through once only. At scale
// 1.5 a margin of 10 becomes 15, and a second pass would make it 22. Fractions are cut off, and
// null entries are skipped.
void MyUI::scaleLayouts(const QList<QLayout *> &layouts)
{
    const QList<QLayout *> copy = layouts;
    const double s = scale();
    for (QLayout *layout : copy) {
        if (!layout)
            continue;
        layout->setSpacing(int(layout->spacing() * s));
        const QMargins m = layout->contentsMargins();
        layout->setContentsMargins(
            int(m.left() * s), int(m.top() * s), int(m.right() * s), int(m.bottom() * s));
    }
}

void MyUI::styleHeaderWidget(Ui::HeaderWidget *form)
{
    form->widget->setStyleSheet(backgroundColorStyle(103));
    form->label->setStyleSheet(backgroundColorStyle(103) + ";" + colorStyle(100) + ";"
        + fontStyle(false) + ";" + "border: none");
    form->header->setStyleSheet(gradientStyle(140, 141, 0, 0, 1, 0));
    setLabelIcon(form->lblMinimize, QStringLiteral("klapppfeil_zu_klein"));
    setLabelIcon(form->lblClose, QStringLiteral("close"));
}

void MyUI::styleHeaderWidgetV(Ui::HeaderWidgetV *form)
{
    // isVisible() is true only when all parents are shown too, so a form styled before its window
    // appears keeps the label's present picture.
    if (form->lblMinimize->isVisible())
        setLabelIcon(form->lblMinimize, QStringLiteral("klapppfeil_auf_v_klein"));
    form->header->setStyleSheet(gradientStyle(140, 141, 0, 0, 1, 0));
}

void MyUI::styleWidgetSelection(Ui::WidgetSelection *form)
{
    form->header->updateStyle();
    form->widget1->setStyleSheet(backgroundColorStyle(110));
    form->widget->setStyleSheet(backgroundColorStyle(100));
    form->widget_2->setStyleSheet(backgroundColorStyle(150));
    // The QLabel selector confines the colours and font to labels; a bare style would also reach
    // other child widgets.
    form->selection->setStyleSheet("QLabel { " + backgroundColorStyle(103) + "; " + colorStyle(110)
        + "; " + fontStyle(false) + "; }");
    // These buttons get their colours through their own fields instead of a style sheet. Both
    // start alike; btnAll alone then receives colours for the checked state.
    for (Button *b : {form->btnAll, form->btnReset}) {
        b->backgroundColor = skinColor(103);
        b->textColor = skinColor(110);
        b->font.setPointSize(8);
        b->font.setWeight(50);
    }
    form->btnAll->checkedBackgroundColor = skinColor(101);
    form->btnAll->checkedTextColor = skinColor(120);
}

void MyUI::styleLocationDialog(Ui::LocationDialog *form)
{
    form->header->updateStyle();
    form->widget_2->setStyleSheet(backgroundColorStyle(150));
    form->widget1->setStyleSheet(backgroundColorStyle(110));
    form->widget->setStyleSheet(backgroundColorStyle(100));
    form->locationSelection->label()->setStyleSheet(backgroundColorStyle(103) + "; "
        + colorStyle(120) + "; " + fontStyle(false) + "; border: none;");
    form->buttonBox->setStyleSheet(dialogButtonBoxStyle());
    // Reaches the buttons that are in the box now; one added later needs the style set on it
    // separately.
    for (QAbstractButton *b : form->buttonBox->buttons())
        b->setStyleSheet(pushButtonStyle());
}

void MyUI::styleLocationSelection(Ui::LocationSelection *form)
{
    form->comboBox->setStyleSheet(comboBoxStyle(QString()));
}

// A file path takes precedence over the icon name. The file's picture is used at its own size,
// while a named icon is scaled by the store. An unreadable file gives a null pixmap, with no fall
// back to the name.
void MyUI::setButtonIcon(Button *button, const QString &iconName, const QString &filePath)
{
    if (!button)
        return;
    button->pixmap = filePath.isEmpty() ? IconStore::icon(iconName) : QPixmap(filePath);
    button->update();
}

void MyUI::setLabelIcon(ClickLabel *label, const QString &iconName)
{
    if (!label)
        return;
    label->setPixmap(IconStore::icon(iconName));
}

// Unlike setLabelIcon(), this goes through the store in use, so it gets cached pictures and those
// of the running edition.
void MyUI::setLabelPixmap(ClickLabel *label, int pixmapId)
{
    if (!label)
        return;
    label->setPixmap(iconStore()->pixmap(pixmapId));
}

QPixmap MyUI::colorSwatch(const QColor &colour, const QSize &size, int border)
{
    QPixmap plain(size);
    plain.fill(colour);
    // With a border of zero or less the result has exactly the requested size.
    if (border <= 0)
        return plain;
    QPixmap framed(size.width() + 2 * border, size.height() + 2 * border);
    framed.fill(Qt::black);
    QPainter p(&framed);
    p.drawPixmap(1, 1, plain);
    return framed;
}

QPixmap MyUI::fadedPixmap(const QPixmap &pixmap)
{
    QPixmap result(pixmap.size());
    // A new pixmap has undefined content, so it must be cleared before a translucent picture is
    // blended onto it.
    result.fill(Qt::transparent);
    QPainter p(&result);
    p.setOpacity(0.6);
    p.drawPixmap(0, 0, pixmap);
    return result;
}

// A picture larger than the box is cut evenly on both sides: 14 wide in a box of 10 starts at -2
// and loses 2 pixels left and right. Odd gaps are cut down, so 7 in 10 starts at 1.
QPixmap MyUI::centeredPixmap(int width, int height, const QPixmap &pixmap)
{
    QPixmap result(width, height);
    result.fill(Qt::transparent);
    QPainter p(&result);
    p.drawPixmap(
        int((width - pixmap.width()) * 0.5), int((height - pixmap.height()) * 0.5), pixmap);
    return result;
}
