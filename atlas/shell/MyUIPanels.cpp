// Styles of the map window's floating panels and of the main window form.
#include "mainwindow/skin/MyUI.h"

#include "catalogue/EbenenPage.h"
#include "catalogue/Iconbutton.h"
#include "catalogue/LegendePage.h"
#include "catalogue/WirtschaftTabMenu.h"
#include "catalogue/ZRLegendeWidget.h"
#include "catalogue/ZRTabMenu.h"
#include "drawing/FontUtilsWidget.h"
#include "drawing/PaletteWidget.h"
#include "drawing/UtilsWidget.h"
#include "drawing/ZoomWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/HeaderWidgetV.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/skin/ButtonColours.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"
#include "mapview/ZRLocatorWidget2.h"
#include "ui_Ebenenansicht.h"
#include "ui_HeaderWidgetV.h"
#include "ui_Legendeansicht.h"
#include "ui_ZRMainWidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <initializer_list>

namespace {
using namespace buttoncolours;

// Pairs the object name of a widget in the form with the name of its picture in the icon store.
struct IconRow
{
    const char *object;
    const char *icon;
};

// Searches the whole tree below root by object name and type. A null root gives null, so lookups
// can be chained without a check between them. A name that does not fit the form also gives null,
// and the callers skip it silently, so renaming a widget in a form means changing its name here
// too.
template <class T = QWidget> T *panelPart(const QObject *root, const char *name)
{
    return root ? root->findChild<T *>(QLatin1String(name)) : nullptr;
}

void setPanelSheet(const QObject *root, const char *name, const QString &sheet)
{
    if (QWidget *w = panelPart(root, name))
        w->setStyleSheet(sheet);
}

// The three nested frames of a panel, each found inside the one around it so that a
// nested form's own "widget" is never taken for the panel's.
void frames(const QObject *panel, int outer, int inner, int body)
{
    // Each search starts at the frame found before it; if one is missing, the inner ones come back
    // null and stay unstyled.
    QWidget *w1 = panelPart(panel, "widget1");
    QWidget *w = panelPart(w1, "widget");
    QWidget *w2 = panelPart(w, "widget_2");
    // A sheet without a selector also reaches the widgets inside, so each inner frame needs its
    // own sheet to stand out from the outer one.
    if (w1)
        w1->setStyleSheet(backgroundColorStyle(outer));
    if (w)
        w->setStyleSheet(backgroundColorStyle(inner));
    // A body of 0 leaves the innermost frame without a colour of its own.
    if (w2 && body)
        w2->setStyleSheet(backgroundColorStyle(body));
}

void updateHeader(const QObject *panel)
{
    if (auto *h = panelPart<HeaderWidget>(panel, "header"))
        h->updateStyle();
}

void itemIcons(const QObject *panel, std::initializer_list<IconRow> rows)
{
    for (const IconRow &row : rows) {
        if (auto *item = panelPart<UtilsItem>(panel, row.object)) {
            // The pixmap is a plain field of the button, so nothing repaints until update() is
            // called.
            item->button()->pixmap = IconStore::icon(QLatin1String(row.icon));
            item->button()->update();
        }
    }
}

void buttonIcons(const QObject *panel, std::initializer_list<IconRow> rows)
{
    for (const IconRow &row : rows) {
        // Ordinary buttons take their picture as an icon, unlike the tool items above, whose inner
        // button has a pixmap field.
        if (auto *b = panelPart<QAbstractButton>(panel, row.object))
            setIconFromPixmap(b, IconStore::icon(QLatin1String(row.icon)));
    }
}

// Every label of a group, nested ones included.
void labelSheets(const QObject *group, const QString &sheet)
{
    if (!group)
        return;
    for (QLabel *l : group->findChildren<QLabel *>())
        l->setStyleSheet(sheet);
}

QString checkSheet(const char *image)
{
    // Covers the checked state alone; the unchecked indicator is not touched by this rule. The
    // size of 19 goes through scaledPx(), so the mark grows with the interface.
    return "QCheckBox::indicator::checked { width: " + scaledPx(19) + "; height: " + scaledPx(19)
        + "; image: url(" + iconUrl(QLatin1String(image)) + ") } ";
}

} // namespace

void MyUI::styleToolbar(Toolbar *form)
{
    // This header is a HeaderWidgetV, so it is looked up by that type instead of through
    // updateHeader().
    if (auto *h = panelPart<HeaderWidgetV>(form, "header"))
        h->updateStyle();
    frames(form, 110, 90, 80);
    itemIcons(form,
        {{"TB_Verlauf", "chronik"}, {"TB_Save", "speichern"}, {"TB_AddMap", "split-laden"},
            {"TB_RemoveMap", "split-entfernen"}, {"TB_SyncMap", "split_zoomsync"},
            {"TB_VerticalView", "split-horizontal"}, {"TB_HorizontalView", "split-vertikal"},
            {"TB_Aufgaben", "aufgaben"}, {"TB_View3D", "3D-oeffnen2"}, {"TB_Zedore", "zedore_icon"},
            {"TB_Website", "webportal"}, {"TB_Coach", "coach"}, {"TB_WindowLayout", "fenster"},
            {"TB_WindowLayoutArrow", "klapppfeil_geschlossen"}});
    if (auto *item = panelPart<UtilsItem>(form, "TB_Bookmark")) {
        // A faded bookmark until the map is a favourite.
        item->button()->pixmap = iconStore()->pixmap(4);
        // Both pictures are set at once, so changing the favourite state needs no new styling.
        item->button()->activePixmap = IconStore::icon(QStringLiteral("bookmark"));
        item->button()->update();
    }
    // Before the header has found itself visible, too.
    if (auto *h = panelPart<HeaderWidgetV>(form, "header"))
        setLabelIcon(h->ui->lblMinimize, QStringLiteral("klapppfeil_auf_v_klein"));
}

void MyUI::styleUtilsWidget(UtilsWidget *form)
{
    updateHeader(form);
    frames(form, 110, 90, 80);
    itemIcons(form,
        {{"Pointer", "mauszeiger"}, {"Paint", "stift"}, {"Messen", "lineal"}, {"Text", "schrift"},
            {"Flag", "stempel"}, {"Loeschen", "muelleimer"}, {"Undo", "zurueck"}, {"Redo", "vor"},
            {"Snapshot", "screenshot01"}, {"Screenshot", "screenshot02"},
            {"ColoredOverlay", "linien"}, {"Notiz", "notiz"}});
}

void MyUI::styleZoomWidget(ZoomWidget *form)
{
    updateHeader(form);
    frames(form, 110, 90, 80);
    // frames() reaches three frames; this further one is coloured separately, with the 90 of the
    // middle frame.
    setPanelSheet(form, "widget_3", backgroundColorStyle(90));
    itemIcons(form,
        {{"ZoomPlus", "zoom-plus"}, {"ZoomMinus", "zoom-minus"}, {"ZoomToScreen", "zoom-auge"}});
}

void MyUI::stylePaletteWidget(PaletteWidget *form)
{
    updateHeader(form);
    for (const char *name : {"widget_4", "widget_5", "widget_6"})
        setPanelSheet(form, name, backgroundColorStyle(100));
    // Limited to the labels inside paletteBody, so labels elsewhere in the panel, such as those of
    // its header, keep their style.
    labelSheets(panelPart(form, "paletteBody"), colorStyle(110) + "; " + fontStyle(true) + ";");
    buttonIcons(form,
        {{"btnFreehand", "freihand"}, {"btnLine", "gerade"}, {"btnPolyLine", "bezier"},
            {"btnFreehandFill", "form-linienkurve"}, {"btnPolygonFill", "form-liniengerade"},
            {"btnTriangleFill", "form-dreieck"}, {"btnRectFill", "form-rechteck"},
            {"btnCircleFill", "form-kreis"}, {"btnPx1", "strichstaerke1"},
            {"btnPx2", "strichstaerke2"}, {"btnPx3", "strichstaerke3"},
            {"btnPx4", "strichstaerke4"}});
}

void MyUI::styleFontUtilsWidget(FontUtilsWidget *form)
{
    updateHeader(form);
    for (const char *name : {"line", "line_2", "line_3"})
        setPanelSheet(form, name, backgroundColorStyle(100));
    labelSheets(panelPart(form, "textstyle"), colorStyle(110) + "; " + fontStyle(true) + ";");
    setPanelSheet(form, "fontComboBox", comboBoxStyle(QString()));
    setPanelSheet(form, "plainTextEdit",
        backgroundColorStyle(100) + ";" + colorStyle(110) + "; " + fontStyle(false) + ";");
    // These three share one pair of colours, while btnOk gets its own pair below and so stands
    // apart.
    for (const char *name : {"btnDelete", "btnAbbrechen", "btnApply"})
        colours(panelPart<Button>(form, name), 102, 120);
    // The preview button is never offered, whatever the form says.
    if (QWidget *apply = panelPart(form, "btnApply"))
        apply->hide();
    colours(panelPart<Button>(form, "btnOk"), 80, 101);
    buttonIcons(form,
        {{"text_normal", "schrift-normal"}, {"text_fett", "schrift-fett"},
            {"text_kursiv", "schrift-kursiv"}, {"btnRotateLeft", "schrift-drehen-gegenuhr"},
            {"btnRotateRight", "schrift-drehen-imuhr"}, {"btnScale_plus", "schrift-plus"},
            {"btnScale_minus", "schrift-minus"}});
}

void MyUI::styleTabMenu(ZRTabMenu *form)
{
    updateHeader(form);
    setPanelSheet(form, "pageEbenen", backgroundColorStyle(150));
    if (auto *b = panelPart<Button>(form, "btnExternLegende")) {
        // The two pictures belong to the two states of the button: fenster_raus normally,
        // fenster_rein while it is active.
        b->pixmap = IconStore::icon(QStringLiteral("fenster_raus"));
        b->activePixmap = IconStore::icon(QStringLiteral("fenster_rein"));
        b->update();
    }
}

void MyUI::styleEbenenPage(EbenenPage *form)
{
    // The page has two kinds of check mark, one for the text boxes and an eye for the layer boxes
    // further down; each sheet is built once and used for two boxes.
    const QString text = checkSheet("checkbox_text");
    setPanelSheet(form, "chkBoxBeschriftung", text);
    setPanelSheet(form, "chkBoxTextItem", text);
    setPanelSheet(form, "header_ebenen_2", backgroundColorStyle(270));
    setPanelSheet(form, "header_ebenen_3", backgroundColorStyle(270));
    setPanelSheet(form, "header_ebenen", colorStyle(180) + "; " + fontStyle(false));
    for (const char *name : {"ebenenTrenner2", "ebenenTrenner2_5", "ebenenTrenner3"})
        setPanelSheet(form, name, backgroundColorStyle(100));
    for (const char *name : {"lblAllContent", "lblPaintItemContent"}) {
        if (auto *b = panelPart<Button>(form, name)) {
            // Fixed black, not a skin colour, so these captions do not change with the skin.
            b->textColor = Qt::black;
            b->update();
        }
    }
    const QString eye = checkSheet("checkbox_auge");
    setPanelSheet(form, "chkBoxEbenen", eye);
    setPanelSheet(form, "chkBoxPaintItem", eye);
    secondary(panelPart<Button>(form, "btnAuswahlMerken"));
    secondary(panelPart<Button>(form, "btnAuswahlLaden"));
    primary(panelPart<Button>(form, "btnStarterKarte"));
}

void MyUI::styleLegendePage(LegendePage *form)
{
    colours(panelPart<Button>(form, "btnResize"), 102, 120);
    setPanelSheet(form, "scrollArea", backgroundColorStyle(100));
}

void MyUI::styleEbenenansicht(Ui::Ebenenansicht *form)
{
    // Takes the generated form, not the widget, and uses its members directly. Unlike the lookups
    // by name there is no null check, so setupUi() must have run first.
    form->widget1->setStyleSheet(backgroundColorStyle(60));
    form->title->setStyleSheet(colorStyle(110) + "; " + fontStyle(false));
    form->widget2->setStyleSheet(backgroundColorStyle(100));
}

void MyUI::styleLegendeansicht(Ui::Legendeansicht *form)
{
    // The two greys are fixed values and stay the same in every skin; the top line alone takes a
    // skin colour.
    form->widget1->setStyleSheet(backgroundColorStyleOf(QColor(250, 250, 250)));
    form->lineTop->setStyleSheet(backgroundColorStyle(110));
    form->lineBottom->setStyleSheet(backgroundColorStyleOf(QColor(210, 210, 210)));
}

void MyUI::styleLegendeWidget(ZRLegendeWidget *form)
{
    updateHeader(form);
}

// Returns four pictures of the same size, the dot growing from one to the next, in the order of
// btnPx1 to btnPx4. With a square dot and scale 1 the dots are 10, 14, 18 and 22 wide, each
// centred on 24 by 24. At scale 1.5 they are 15, 21, 27 and 33 wide on 36 by 36.
QList<QPixmap> MyUI::economySizePixmaps(const QPixmap &dot, double scale)
{
    const QPixmap big = dot.scaledToWidth(int(22 * scale), Qt::SmoothTransformation);
    // The largest dot sets the canvas, with a margin of one scaled pixel on either side. The
    // common size keeps the dots centred alike from button to button.
    const int w = int(big.width() + 2 * scale);
    const int h = int(big.height() + 2 * scale);
    QList<QPixmap> result;
    for (int base : {10, 14, 18}) {
        result << centeredPixmap(
            w, h, dot.scaledToWidth(int(base * scale), Qt::SmoothTransformation));
    }
    result << centeredPixmap(w, h, big);
    return result;
}

void MyUI::styleWirtschaftTabMenu(WirtschaftTabMenu *form)
{
    updateHeader(form);
    QWidget *tab = panelPart(form, "tab");
    // The labels get a background of their own, 103, because the sheet set on the tab below would
    // otherwise pass its 150 on to them.
    labelSheets(
        tab, backgroundColorStyle(103) + ";" + colorStyle(110) + ";" + fontStyle(true) + ";");
    setPanelSheet(form, "comboBox", comboBoxStyle(QString()));
    setPanelSheet(form, "widget_2", backgroundColorStyle(150));
    setPanelSheet(form, "widget1", backgroundColorStyle(110));
    setPanelSheet(form, "widget", backgroundColorStyle(100));
    if (tab)
        tab->setStyleSheet(backgroundColorStyle(150));
    setPanelSheet(form, "wTrenner_2", backgroundColorStyle(100));

    const QPixmap dot = iconStore()->pixmap(1);
    // A null dot cannot be scaled, so the list stays empty then and the buttons keep the pictures
    // they have.
    const QList<QPixmap> sizes = dot.isNull() ? QList<QPixmap>() : economySizePixmaps(dot, scale());
    for (int i = 0; i < 4; ++i) {
        // Index i stands for button i + 1, so btnPx1 gets the smallest dot. The temporary byte
        // array lives until the end of this statement, long enough for the lookup.
        auto *b
            = panelPart<Button>(form, QStringLiteral("btnPx%1").arg(i + 1).toLatin1().constData());
        if (!b)
            continue;
        if (i < sizes.size())
            b->pixmap = sizes.at(i);
        // Set even when there is no dot picture, so the checked button is still marked.
        b->checkedPixmapBackgroundColor = colour(140);
        b->update();
    }
}

void MyUI::styleLocatorWidget2(ZRLocatorWidget2 *form)
{
    updateHeader(form);
    setPanelSheet(form, "stackedWidget", backgroundColorStyle(60));
    setPanelSheet(form, "widget1", backgroundColorStyle(110));
    setPanelSheet(form, "widget", backgroundColorStyle(100));
}

void MyUI::styleMainWidget(Ui::ZRMainWidget *form)
{
    // The members are used without a check here too, so the form must be set up before it is
    // styled.
    form->lblLogoBar->setPixmap(iconStore()->pixmap(23));
    setIconFromPixmap(form->btnHelp, IconStore::icon(QStringLiteral("fragezeichen")));
    form->searchLine->setStyleSheet(searchLineEditStyle());
}
