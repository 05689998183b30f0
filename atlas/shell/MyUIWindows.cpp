// Styles of the tool windows and dialogs, of the overview window and its pages, and of the
// home, edition and options windows.
#include "mainwindow/skin/MyUI.h"

#include "browser/SzenenDetailsWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/LocationSelection.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/skin/ButtonColours.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"
#include "products/ProxySettingWidget.h"
#include "ui_HomeWidget.h"
#include "ui_KartenDLWidget3.h"
#include "ui_KartenTitelWidget3.h"
#include "ui_LanguageSelection.h"
#include "ui_LektionWidget.h"
#include "ui_LektionenWidget.h"
#include "ui_PageFavoriten2.h"
#include "ui_PageSachgruppen2.h"
#include "ui_PageSzenen2.h"
#include "ui_PageVerzeichnis2.h"
#include "ui_ProduktSelectWidget.h"
#include "ui_Produktansicht.h"
#include "ui_ProxyAuthentication.h"
#include "ui_ProxySettingWidget.h"
#include "ui_ResultWidget5.h"
#include "ui_SzeneInputWidget2.h"
#include "ui_SzenenDetailsWidget.h"
#include "ui_TableWidgetUi2.h"
#include "ui_UbersichtenWidget2.h"
#include "ui_ViewSelection.h"
#include "ui_ViewsWidgetUi2.h"
#include "ui_ZRNetworkInfo.h"
#include "ui_ZROptionen2.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QStyle>

namespace {
using namespace buttoncolours;

// Takes alpha from 0 (clear) to 1 (opaque). The callers pass 0.3, which gives disabled buttons a
// 30 percent black.
QColor blackAlpha(double alpha)
{
    QColor c(Qt::black);
    c.setAlphaF(alpha);
    return c;
}

// Forms built in code have no form record; their objects are found by name.
template <class T = QWidget> T *windowPart(QObject *root, const char *name)
{
    // Searches the whole subtree and returns null when root is null, when no object has the name,
    // or when the object found is not a T. Lookups can therefore be chained, and the null travels
    // on into helpers that ignore it.
    return root ? root->findChild<T *>(QLatin1String(name)) : nullptr;
}

void setWindowSheet(QWidget *w, const QString &sheet)
{
    // The null check lets optional parts from windowPart pass straight through. setStyleSheet
    // replaces the widget's whole sheet, so a second call on the same widget discards the first
    // instead of adding to it.
    if (w)
        w->setStyleSheet(sheet);
}

// Sets a bare declaration without a selector, which Qt also applies to the widget's descendants. A
// child that needs another background has to get a sheet of its own, which outranks the inherited
// one.
void setBg(QWidget *w, int index)
{
    setWindowSheet(w, backgroundColorStyle(index));
}

void setGradient(QWidget *w)
{
    // Colour 160 at the bottom, 170 at the top.
    setWindowSheet(w, gradientStyle(160, 170, 0, 1, 0, 0));
}

// The point size goes in as given, without scale(). The text has no closing semicolon, so a caller
// adding another declaration must put one in between: fontPt(10) yields font: 10pt "Verdana".
QString fontPt(int points)
{
    return QStringLiteral("font: %1pt \"Verdana\"").arg(points);
}

// A complete rule with a QLabel selector, so it can be set on a whole window without colouring its
// other widgets, and more rules can be appended to it.
QString labelRule()
{
    return QStringLiteral("QLabel { ") + backgroundColorStyle(103) + QStringLiteral("; ")
        + colorStyle(120) + QStringLiteral("; ") + fontStyle(false)
        + QStringLiteral("; border: none; }");
}

// Colours three surfaces from the outside in: 110, then 100, then the index the caller picks for
// the body. Each gets its own sheet, so an inner surface does not take over the outer colour. Null
// parts are skipped.
void frame(QWidget *widget1, QWidget *widget, QWidget *body, int bodyIndex)
{
    setBg(widget1, 110);
    setBg(widget, 100);
    setBg(body, bodyIndex);
}

void labelPixmap(QLabel *label, const QString &icon)
{
    if (label)
        label->setPixmap(IconStore::icon(icon));
}

// Accepts null, so forms found by name can pass the result of windowPart without a check.
void headerStyle(HeaderWidget *header)
{
    if (header)
        header->updateStyle();
}

} // namespace

// --- Tool windows and dialogs ---

void MyUI::styleResultWidget5(Ui::ResultWidget5 *form)
{
    for (QWidget *w : {form->wHeader_2, form->wClose, form->wBtnLegende, form->wLegende})
        setBg(w, 103);
    setGradient(form->wBody);
    form->searchLine->setStyleSheet(searchLineEditStyle());
    const QString caption = colorStyle(100) + QStringLiteral("; ") + fontStyle(false) + ";";
    form->label->setStyleSheet(caption);
    form->lblSearchCounter->setStyleSheet(caption);
    setButtonIcon(form->btnClose, QStringLiteral("close"), QString());
    colours(form->btnLegende, 102, 120);
    // Edge length of the square legend swatches in pixels. The cast cuts off the fraction: a scale
    // of 1.3 gives 15.6 and so 15.
    const int c = int(12 * scale());
    // Pairs each legend label with the palette index its swatch shows. A swatch is a finished
    // pixmap, so after a change of colours or scale this method has to run again.
    const struct
    {
        QLabel *label;
        int index;
    } swatches[] = {{form->lblPhy, 10}, {form->lblPol, 20}, {form->lblWirt, 30},
        {form->lblTopo, 40}, {form->lblBev, 50}};
    for (const auto &s : swatches)
        s.label->setPixmap(colorSwatch(colour(s.index), QSize(c, c), 1));
}

void MyUI::styleResultLegende(QWidget *form)
{
    // The parts are looked up by name in a form without a record; renaming one of these objects
    // leaves it unstyled without any error.
    headerStyle(windowPart<HeaderWidget>(form, "header"));
    setBg(windowPart(form, "widget_2"), 80);
}

void MyUI::styleTextEditor2(QWidget *form)
{
    headerStyle(windowPart<HeaderWidget>(form, "header"));
    QWidget *widget1 = windowPart(form, "widget1");
    // The search starts at widget1, not at the form, because a name as general as "widget" could
    // match elsewhere. If widget1 is missing, both inner lookups give null and frame() does
    // nothing.
    QWidget *widget = windowPart(widget1, "widget");
    frame(widget1, widget, windowPart(widget, "widget_2"), 150);
    setBg(windowPart(form, "richTextEdit"), 100);
}

void MyUI::styleRichTextEdit2(QWidget *form, const QList<QAbstractButton *> &formatButtons)
{
    // The lookup asks for a QComboBox, so an object of the same name but another type is left
    // alone.
    for (const char *name : {"Paragraph", "Fontsize", "Fonts"})
        setWindowSheet(windowPart<QComboBox>(form, name), comboBoxStyle(QString()));
    setBg(windowPart(form, "widget"), 150);
    setBg(windowPart(form, "widget_3"), 80);
    // Left the object name of the tool item, right the name of its icon. The first must match the
    // names given where the editor is built.
    static const char *const items[][2]
        = {{"Undo", "zurueck"}, {"Redo", "vor"}, {"Paste", "einfuegen"}, {"Link", "link"},
            {"Bold", "schrift-fett"}, {"Italic", "schrift-kursiv"}, {"Underline", "unterstrichen"},
            {"Image", "bild"}, {"Left", "links"}, {"Center", "zentriert"}, {"Right", "rechts"},
            {"Justify", "block"}, {"Apply", "apply"}, {"ResizeImage", "skalieren"}};
    // The named object is a UtilsItem wrapping the real button, and the icon goes on that inner
    // button. Entries the form does not have are skipped.
    for (const auto &item : items)
        if (auto *utils = windowPart<UtilsItem>(form, item[0]))
            setButtonIcon(utils->button(), QLatin1String(item[1]), QString());
    // Just the project's own Button has the colour member set here; for other buttons, and for
    // null entries, the cast gives null and they are passed over.
    for (QAbstractButton *b : formatButtons)
        if (auto *button = dynamic_cast<Button *>(b)) {
            // Assigning the member does not repaint anything by itself, hence the update() that
            // follows.
            button->checkedPixmapBackgroundColor = colour(70);
            button->update();
        }
}

void MyUI::styleSzeneInputWidget2(Ui::SzeneInputWidget2 *form)
{
    frame(form->widget1, form->widget, form->widget_2, 150);
    setBg(form->lblHeadline, 103);
    const QString caption = backgroundColorStyle(103) + ";" + colorStyle(110);
    for (QLabel *l : {form->lblName, form->lblDescription, form->lblTitel})
        l->setStyleSheet(caption);
    setBg(form->chkPreview, 103);
    colours(form->btnSzeneDurchsuchen, 101, 120);
    colours(form->btnSzeneSpeichern, 80, 100);
    colours(form->btnAbbrechen, 101, 120);
    // The four numbers are start x, start y, end x and end y: from 0,0 to 1,0 runs colour 140 at
    // the left to 141 at the right. setGradient uses 0,1 to 0,0 and so runs from bottom to top.
    form->header->setStyleSheet(gradientStyle(140, 141, 0, 0, 1, 0));
    // The font set here also reaches the child widgets that have no font in a sheet of their own.
    form->body->setStyleSheet(backgroundColorStyle(150) + "; " + fontStyle(false) + ";");
    form->lineFileNamen->setStyleSheet(lineEditStyle());
    form->lineTitel->setStyleSheet(lineEditStyle());
    setBg(form->description, 100);
}

void MyUI::styleLektionWidget(Ui::LektionWidget *form)
{
    headerStyle(form->header);
    setBg(form->page, 150);
    setBg(form->page_2, 150);
    setBg(form->widget1, 110);
    setBg(form->widget, 100);
    // This button has its own pair of colours, 230 at rest and 170 while pressed; the others on
    // the form use the shared primary and secondary looks.
    form->btnLoesung->backgroundColor = colour(230);
    form->btnLoesung->pressedBackgroundColor = colour(170);
    form->btnLoesung->update();
    primary(form->btnBeenden);
    secondary(form->btnWiederholen);
    secondary(form->btnNaechsteAufgabe);
    primary(form->btnWechsleKategorie);
    primary(form->btnBeenden_2);
}

void MyUI::styleLektionenWidget(Ui::LektionenWidget *form)
{
    headerStyle(form->header);
    const QString caption
        = backgroundColorStyle(103) + ";" + colorStyle(110) + ";" + fontStyle(true) + ";";
    // findChildren descends through all levels, so a label added to the tab later is styled too.
    // Any sheet such a label already had is replaced.
    for (QLabel *l : form->tab->findChildren<QLabel *>())
        l->setStyleSheet(caption);
    form->cbLektion->setStyleSheet(comboBoxStyle(QString()));
    form->cbAnzahlAufgaben->setStyleSheet(comboBoxStyle(QString()));
    frame(form->widget1, form->widget, form->widget_2, 150);
    setBg(form->wTrenner_2, 100);
    secondary(form->btnAnleitung);
    primary(form->btnStartAufgabe);
}

void MyUI::styleNetworkWidget(QWidget *form)
{
    headerStyle(windowPart<HeaderWidget>(form, "header"));
    QWidget *widget1 = windowPart(form, "widget1");
    QWidget *widget = windowPart(widget1, "widget");
    frame(widget1, widget, windowPart(widget, "widget_2"), 60);
    // The rule sits on the whole form, but its selector limits it to labels, so buttons and input
    // fields do not take its colours.
    setWindowSheet(form, labelRule());
    // The proxy page is a widget of its own that the options window also uses. Its normal button
    // colour is set by the window around it: 80 here, while styleOptionen calls colours() with 101
    // and 120.
    if (auto *page = windowPart<ProxySettingWidget>(form, "proxysetting"))
        for (Button *b :
            {page->form()->btnTestProxy, page->form()->btnOkay, page->form()->btnCancel}) {
            b->backgroundColor = colour(80);
            b->update();
        }
}

void MyUI::styleNetworkInfo(Ui::ZRNetworkInfo *form)
{
    headerStyle(form->header);
    frame(form->widget1, form->widget, form->widget_2, 60);
    // The form record has no pointer to the window itself, so it is reached as the parent of
    // widget1. This holds as long as widget1 lies directly in the window; the same route is used
    // for other forms below.
    setWindowSheet(form->widget1->parentWidget(), labelRule());
    for (Button *b : {form->btnOkay, form->btnCancel, form->btnToNetwork})
        dialogColours(b);
    form->iconLabel->clear();
    // The symbol comes from the widget style, not from the icon store, and is requested at 32 by
    // 32 without scale().
    form->iconLabel->setPixmap(
        form->iconLabel->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
}

void MyUI::styleProxyAuthentication(Ui::ProxyAuthentication *form, QWidget *dialog)
{
    // Without a dialog nothing is styled, not even the parts the form record could reach.
    if (!dialog)
        return;
    headerStyle(form->header);
    frame(form->widget1, form->widget, form->widget_2, 60);
    // The id selectors outrank the QLabel rule in the same sheet, so the font of these two labels
    // can be changed separately. At present both rules give fontStyle(false).
    dialog->setStyleSheet(labelRule() + "#lblPass {" + fontStyle(false) + "}" + "#lblUser {"
        + fontStyle(false) + "}");
    dialogColours(form->btnOkay);
    dialogColours(form->btnCancel);
    form->u1->setStyleSheet(lineEditStyle());
    form->u2->setStyleSheet(lineEditStyle());
}

void MyUI::styleProxySettingWidget(Ui::ProxySettingWidget *form)
{
    const QString caption
        = backgroundColorStyle(103) + ";" + colorStyle(110) + "; " + fontStyle(false) + ";";
    for (QLabel *l : form->proxySupport->findChildren<QLabel *>())
        l->setStyleSheet(caption);
    form->cbProxyType->setStyleSheet(comboBoxStyle(QString()));
    // Outside the manual mode the fields are disabled; they must not look editable.
    form->proxySupport->setStyleSheet(lineEditStyle() + "QLineEdit:disabled { "
        + backgroundColorStyle(103) + "; " + colorStyle(171) + "; }");
    form->sbProxyPort->setStyleSheet(spinBoxStyle());
    // The normal background is deliberately not set here, since it depends on the window holding
    // the page; see styleNetworkWidget and styleOptionen.
    form->btnOkay->pressedBackgroundColor = colour(170);
    form->btnOkay->pressedTextColor = colour(100);
    form->btnOkay->disabledColor = blackAlpha(0.3);
    form->btnOkay->update();
}

void MyUI::styleLanguageSelection(Ui::LanguageSelection *form)
{
    form->comboBox->setStyleSheet(comboBoxStyle(QString()));
}

// --- Overview window and its pages ---

void MyUI::styleUbersichtenWidget2(Ui::UbersichtenWidget2 *form)
{
    setButtonIcon(form->btnClose, QStringLiteral("close"), QString());
    // This picture is fetched from the icon store by number instead of by name and written to the
    // member directly, so the button needs an explicit update().
    form->btnMinMax->pixmap = iconStore()->pixmap(8);
    form->btnMinMax->update();
}

// Uses the same indices as stylePageSachgruppen2; the two form records are unrelated types, so a
// colour change has to be made in both.
void MyUI::stylePageVerzeichnis2(Ui::PageVerzeichnis2 *form)
{
    setBg(form->trenner1, 260);
    setBg(form->trenner2, 260);
    setBg(form->wTopBar, 170);
    setBg(form->wTable, 170);
}

void MyUI::stylePageSachgruppen2(Ui::PageSachgruppen2 *form)
{
    setBg(form->trenner1, 260);
    setBg(form->trenner2, 260);
    setBg(form->wTopBar, 170);
    setBg(form->wTable, 170);
}

void MyUI::stylePageFavoriten2(Ui::PageFavoriten2 *form)
{
    setBg(form->trenner2, 260);
    setBg(form->wTable, 170);
}

// This page uses the same form class as the favourites page, so any change there shows on both.
void MyUI::stylePageVerlauf(Ui::PageFavoriten2 *form)
{
    stylePageFavoriten2(form);
}

void MyUI::stylePageProdukte(QWidget *form)
{
    // The strip is one row high; the rest of the page takes the other pages' gradient instead
    // of staying empty white. Only the page itself: its lists keep their own colours.
    form->setAttribute(Qt::WA_StyledBackground, true);
    // The parameter is a plain QWidget, so the selector is built from the runtime class name.
    // setGradient would not do here: its bare declarations would reach the children as well.
    setWindowSheet(form,
        QStringLiteral("%1 { %2 }")
            .arg(QLatin1String(form->metaObject()->className()),
                gradientStyle(160, 170, 0, 1, 0, 0)));
    setBg(windowPart(form, "trenner1"), 260);
    setBg(windowPart(form, "wProduktAktiv"), 170);
    setGradient(windowPart(form, "wProduktInaktiv"));
    // Each list has an inner object called "widget", so it is searched for below the list and not
    // below the page. A missing list is skipped.
    for (const char *name : {"produktAktiv", "produktInaktiv"})
        if (QWidget *list = windowPart(form, name)) {
            setBg(windowPart(list, "widget"), 103);
            setBg(list, 103);
        }
}

void MyUI::styleTableWidgetUi2(Ui::TableWidgetUi2 *form)
{
    setBg(form->lblTitelText, 103);
    // skinColorText supplies only the colour value, for properties such as selection-color that
    // the two style helpers do not write. Selected text is 120 on 102, other text 100 on 103.
    form->tableWidgetUbersichten->setStyleSheet(backgroundColorStyle(103)
        + "; selection-color: " + skinColorText(120) + "; " + colorStyle(100)
        + "; selection-background-color: " + skinColorText(102) + "; " + fontStyle(false) + ";");
}

void MyUI::styleViewsWidgetUi2(Ui::ViewsWidgetUi2 *form)
{
    setBg(form->wTitel, 170);
    setBg(form->wViewSelection, 170);
    setGradient(form->coverListPage);
}

void MyUI::styleViewSelection(Ui::ViewSelection *form)
{
    setBg(form->btnShowList->parentWidget(), 103);
    const struct
    {
        Button *button;
        const char *icon;
    } buttons[] = {{form->btnShowList, "details"}, {form->btnShowCoverflow, "coverflow"},
        {form->btnShowPreview, "doppelseite_liste"}, {form->btnShowPreviewLarge, "doppelseite"}};
    for (const auto &b : buttons) {
        // The full icon is loaded once and used twice: faded for the normal state, unchanged for
        // the active one, so the button of the current view stands out.
        const QPixmap full = IconStore::icon(QLatin1String(b.icon));
        b.button->pixmap = fadedPixmap(full);
        b.button->activePixmap = full;
        b.button->update();
    }
}

void MyUI::styleKartenTitelWidget3(Ui::KartenTitelWidget3 *form)
{
    setBg(form->widget_8->parentWidget(), 103);
    setBg(form->line, 260);
    form->labelThema->setStyleSheet(
        backgroundColorStyle(103) + "; " + colorStyle(100) + "; " + fontStyle(false) + ";");
    // Differs from the label above only in its font, a fixed 10 points.
    form->labelVerzeichnis->setStyleSheet(
        backgroundColorStyle(103) + "; " + colorStyle(100) + "; " + fontPt(10) + ";");
    setBg(form->tableWidgetKartenTitel, 103);
    setBg(form->thumbnailView, 103);
}

void MyUI::stylePageSzenen2(Ui::PageSzenen2 *form)
{
    setBg(form->trenner2, 260);
    setGradient(form->widget);
    // The details widget keeps its own form record, which may be null. The three parts coloured
    // here with 70 are not among those styleSzenenDetailsWidget sets, so the two methods do not
    // overwrite each other.
    if (Ui::SzenenDetailsWidget *details = form->szenenDetail->ui) {
        const QString sheet
            = backgroundColorStyle(70) + "; " + colorStyle(100) + "; " + fontStyle(false) + ";";
        details->plainTextEdit->setStyleSheet(sheet);
        details->lblTitel->setStyleSheet(sheet);
        details->lblProduktname->setStyleSheet(sheet);
    }
    secondary(form->btnReloadSzenenDir);
    secondary(form->btnSzenenVerzeichnis);
    // A full sheet with selectors, because items need rules of their own. Disabled items repeat
    // text colour 100, the same as normal ones; otherwise the style could grey them.
    form->tree->setStyleSheet(QStringLiteral("QTreeWidget { ") + backgroundColorStyle(103)
        + "; selection-color: " + skinColorText(120) + "; " + colorStyle(100)
        + "; icon-size: " + scaledPx(25) + "; " + fontPt(10) + "; }"
        + "QTreeWidget::item:selected { " + backgroundColorStyle(102) + "; }"
        + "QTreeWidget::item:disabled { " + colorStyle(100) + "; }");
}

void MyUI::styleSzenenDetailsWidget(Ui::SzenenDetailsWidget *form)
{
    // The casts give the braced list one element type; a mix of label and widget pointers would
    // not compile in this loop.
    for (QWidget *w : {static_cast<QWidget *>(form->labelPreview),
             static_cast<QWidget *>(form->label_3), static_cast<QWidget *>(form->label_2),
             static_cast<QWidget *>(form->label), form->widget_2, form->widget})
        setBg(w, 103);
    secondary(form->btnSzeneLaden);
    secondary(form->btnSzeneLoschen);
}

// --- Home, edition and options windows ---

void MyUI::styleHomeWidget(Ui::HomeWidget *form)
{
    setWindowSheet(form->widget1->parentWidget(),
        QStringLiteral("QLabel { ") + backgroundColorStyle(103) + "; }");
    // Sets the font alone; the background still comes from the window's QLabel rule, since a
    // widget's own sheet adds to the inherited ones.
    form->lblName->setStyleSheet(fontPt(30) + "; ");
    QWidget *root = form->widget1->parentWidget();
    // One page is found by name and the others come from the form record; if that page is missing,
    // setGradient skips it.
    for (QWidget *w : {static_cast<QWidget *>(form->stackedWidget),
             windowPart(root, "page_produkte"), form->page_optionen, form->page_kartenmanager})
        setGradient(w);
    labelPixmap(form->lblVeltmar, QStringLiteral("zedore"));
    setButtonIcon(form->btnClose, QStringLiteral("close"), QString());
}

void MyUI::styleProduktSelectWidget(Ui::ProduktSelectWidget *form)
{
    for (QWidget *w : {form->topBar, form->widget_4, form->wWelcome})
        setBg(w, 170);
    setGradient(form->widget_2);
    form->lblName->setStyleSheet(fontPt(30) + "; " + colorStyle(100));
    labelPixmap(form->lblVeltmar, QStringLiteral("zedore"));
    setButtonIcon(form->btnClose, QStringLiteral("close"), QString());
    setButtonIcon(form->btnNetwork, QStringLiteral("netzwerk"), QString());
}

void MyUI::styleProduktWidget2(QWidget *form)
{
    // The sheet goes on the scroll area and reaches its scroll bars from there; a form without
    // that area stays as it is.
    setWindowSheet(windowPart(form, "scrollArea"), horizontalScrollBarStyle());
}

void MyUI::styleProduktansicht(Ui::Produktansicht *form)
{
    setBg(form->widget, 60);
    setWindowSheet(form->widget->parentWidget(),
        QStringLiteral("QLabel { ") + backgroundColorStyle(103) + "; " + colorStyle(120) + "; }");
    // These two sheets carry only the font, so the text colour 120 still comes from the window's
    // rule above.
    form->lblTitel->setStyleSheet(fontStyle(true));
    form->lblDescription->setStyleSheet(fontStyle(false));
    form->btnApply->backgroundColor = colour(80);
    form->btnApply->disabledColor = blackAlpha(0.3);
    form->btnApply->update();
    form->progressBar->setStyleSheet(progressBarStyle());
}

void MyUI::styleKartenDLWidget3(Ui::KartenDLWidget3 *form)
{
    // The prefix "alternate-" is joined directly to the next declaration and turns
    // background-color into alternate-background-color. Rows then switch between 150 and 151,
    // provided alternating rows are turned on in the tree.
    form->treeWidget->setStyleSheet(backgroundColorStyle(150) + "; alternate-"
        + backgroundColorStyle(151) + "; " + colorStyle(110) + "; " + fontStyle(false) + ";");
    form->progressBar->setStyleSheet(progressBarStyle());
    form->widget_2->setStyleSheet(
        backgroundColorStyle(150) + "; " + colorStyle(110) + "; " + fontStyle(false) + ";");
    // Colours the surface around the tree; the tree and widget_2 keep 150 because their own sheets
    // outrank the parent's.
    setBg(form->treeWidget->parentWidget(), 103);
    for (Button *b : {form->btnLaden, form->btnAktualisieren, form->btnAbbrechen}) {
        b->backgroundColor = colour(80);
        b->pressedBackgroundColor = colour(170);
        b->disabledColor = blackAlpha(0.3);
        b->update();
    }
}

void MyUI::styleOptionen(Ui::ZROptionen2 *form)
{
    setBg(form->widget->parentWidget(), 103);
    for (QToolButton *t : form->wButtons->findChildren<QToolButton *>()) {
        // Plain tool buttons lack these members and skip the colours, but still get the margin
        // below. There is no update() here because setting the sheet afterwards restyles and
        // repaints the button.
        if (auto *b = dynamic_cast<Button *>(t)) {
            b->backgroundColor = colour(103);
            b->textColor = colour(120);
            b->checkedBackgroundColor = colour(141);
            b->checkedTextColor = colour(100);
        }
        t->setStyleSheet(QStringLiteral("margin: ") + scaledPx(3));
    }
    setBg(form->stackedWidget, 150);
    setBg(form->wButtons, 150);
    form->impressumText->setStyleSheet(fontStyle(false));
    for (QWidget *w : {form->pageUber, form->pageStart})
        w->setStyleSheet(colorStyle(110) + "; font-weight: normal; ");
    // The terms of use: the page's own text colour on a light page, off its edges.
    setWindowSheet(form->lizenzText,
        backgroundColorStyle(100) + "; " + colorStyle(110) + "; padding: " + scaledPx(8));
    // The same proxy page as in the network window, given this window's button colours.
    for (Button *b : {form->proxySettings->form()->btnOkay, form->proxySettings->form()->btnCancel,
             form->proxySettings->form()->btnTestProxy})
        colours(b, 101, 120);
    colours(form->btnMaterialPath, 101, 120);
    secondary(form->btnApply);
    // Set on the container so that the rule reaches the line edits inside it.
    form->widget_7->setStyleSheet(lineEditStyle());
    form->locationSelection->label()->setStyleSheet(
        backgroundColorStyle(103) + ";" + colorStyle(110) + ";" + fontStyle(true) + ";");
}
