/*
 * Builds Qt style-sheet text from the skin colour table and the display scale. Small helpers turn
 * an index or a length into a CSS fragment, the widget functions join fragments into rules, and
 * applicationStyleSheet joins those rules with many of its own into one sheet. Colours and scale
 * are read at each call and nothing is cached, so the colour files must be loaded first and the
 * text built again after either changes. Most fragments leave the closing semicolon to the caller.
 */
#include "mainwindow/skin/StyleSheets.h"

#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"

#include <algorithm>
#include <cmath>

namespace {
QString px(double k)
{
    return scaledPx(k);
}
// Point size without the display scale, unlike the pixel lengths, which go through scaledPx.
QString pt8()
{
    return QStringLiteral("%1pt").arg(8);
}
// The scaled value is cut to a whole number: at scale 1.3, 8 * 1.3 = 10.4 gives "10pt". It serves
// as a corner radius in searchLineEditStyle.
QString ptInt8()
{
    return QStringLiteral("%1pt").arg(int(8 * MyUI::scale()));
}
QString rgb(int n)
{
    return skinColorText(n);
}
QString bg(int n)
{
    return backgroundColorStyle(n);
}
QString fg(int n)
{
    return colorStyle(n);
}
QString icon(const QString &name)
{
    return iconUrl(name);
}
} // namespace

// Fractions are kept: at scale 1.5, 17.5 becomes "26.25px" and 1 becomes "1.5px".
QString scaledPx(double k)
{
    return QStringLiteral("%1px").arg(k * MyUI::scale());
}

QString rgbText(const QColor &colour)
{
    // An invalid colour, which is what skinColor returns for an index missing from the table, is
    // written as black so that the rule still parses.
    const QColor c = colour.isValid() ? colour : QColor(0, 0, 0);
    if (c.alpha() == 255)
        return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
    // Alpha is written on the 0 to 255 scale, so half-transparent black reads "rgba(0, 0, 0,
    // 128)".
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

namespace {
// Undoes the gamma curve of each channel before weighting them. The three weights add up to 1, so
// black gives 0 and white gives 1.
double relativeLuminance(const QColor &c)
{
    const auto channel
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The order of the arguments does not matter, because the lighter one always goes on top. Equal
// colours give 1, and black with white gives 1.05 / 0.05 = 21.
double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

// With an invalid ground or other there is nothing to compare, so preferred stays. Example: (51,
// 51, 51) on mid grey (128, 128, 128) reaches about 3.2 and white about 3.9, so white is taken
// although it misses 4.5 as well. A tie keeps preferred.
QColor readableInk(const QColor &preferred, const QColor &other, const QColor &ground)
{
    if (!ground.isValid() || !other.isValid() || contrastRatio(preferred, ground) >= 4.5)
        return preferred;
    return contrastRatio(other, ground) > contrastRatio(preferred, ground) ? other : preferred;
}

QString skinColorText(int index)
{
    return rgbText(skinColor(index));
}

QString backgroundColorStyle(int index)
{
    return QStringLiteral("background-color: ") + skinColorText(index);
}

QString backgroundColorStyleOf(const QColor &colour)
{
    return QStringLiteral("background-color: ") + rgbText(colour);
}

// The text starts with the bare property name, which lets callers put a prefix in front: "border-"
// + fg(141) becomes a border-color and "selection-" + fg(100) a selection-color. Changing the
// start of this string would break those rules.
QString colorStyle(int index)
{
    return QStringLiteral("color: ") + skinColorText(index);
}

// The stop at 0 takes colour a and the stop at 1 colour b. Coordinates are fractions of the
// painted box, so 0, 0, 1, 0 runs from left to right. Unlike the other fragments, this one already
// ends with its semicolon.
QString gradientStyle(int a, int b, int x1, int y1, int x2, int y2)
{
    return QStringLiteral("background-color: qlineargradient(spread:pad, ")
        + QStringLiteral("x1:%1, y1:%2, ").arg(x1).arg(y1)
        + QStringLiteral("x2:%1, y2:%2, ").arg(x2).arg(y2) + QStringLiteral("stop:0 ") + rgb(a)
        + QStringLiteral(", stop:1 ") + rgb(b) + QStringLiteral(");");
}

QString fontStyle(bool bold)
{
    return QStringLiteral("font: ") + (bold ? QStringLiteral("bold ") : QString()) + pt8()
        + QStringLiteral(" \"Verdana\"");
}

// Gives a resource path such as ":/icons/arrow_down.png". An extension passed in must bring its
// own dot. Backslashes are turned round because resource paths use forward slashes only.
QString iconUrl(const QString &name, const QString &extension)
{
    const QString ext = extension.isEmpty() ? QStringLiteral(".png") : extension;
    QString url = QStringLiteral(":/icons") + QStringLiteral("/") + name + ext;
    url.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return url;
}

QString progressBarStyle()
{
    return "QProgressBar { " + bg(100) + "; border: none; }" + "QProgressBar::chunk { "
        + gradientStyle(140, 141, 0, 0, 1, 0) + "; }";
}

// Items carry a transparent border in the normal, selected and pressed states alike, so the box
// keeps its size as the state changes; selection shows in bold type.
QString menuStyle()
{
    return "QMenu { border: " + px(1) + " solid transparent; " + bg(80) + "; }"
        + "QMenu::item { width: " + px(18) + "; height: " + px(22) + "; text-align: left; " + bg(80)
        + "; " + fg(100) + "; font: " + pt8() + " \"Verdana\"; padding-left: " + px(2)
        + "; border: " + px(1) + " solid transparent; } " + "QMenu::item:selected { font: bold "
        + pt8() + " \"Verdana\"; border: " + px(1) + " solid transparent; } "
        + "QMenu::item:pressed { border: " + px(1) + " solid transparent; } ";
}

QString lineEditStyle()
{
    return lineEditStyleWith(110, 100);
}

// Takes the text index first and the background index second, so lineEditStyle means text 110 on
// background 100.
QString lineEditStyleWith(int t, int b)
{
    return "QLineEdit { border: none; padding: " + px(3) + "; " + bg(b) + "; " + fg(t)
        + "; font: " + pt8() + " \"Verdana\"; }";
}

// The border keeps its width of 2 in each state, so focus does not shift the frame; disabling
// swaps the border colour from 140 to 142 and the text to 171. The radius is in whole points, the
// other lengths in scaled pixels.
QString searchLineEditStyle()
{
    return "QLineEdit { " + bg(150) + "; " + fg(120) + "; selection-color: white; border: " + px(2)
        + " " + rgb(140) + "; border-radius: " + ptInt8() + "; padding: " + px(3) + "; font: bold "
        + pt8() + "\"Verdana\"; }" + "QLineEdit:disabled { background-color: transparent; color: "
        + rgb(171) + "; selection-color: white; border: " + px(2) + " " + rgb(142)
        + "; border-radius: " + ptInt8() + "; padding: " + px(2) + " " + px(4) + "; font: bold "
        + pt8() + " \"Verdana\"; }" + "QLineEdit:focus { " + fg(120)
        + "; selection-color: white; border: " + px(2) + " " + rgb(140)
        + "; border-radius: " + ptInt8() + "; padding: " + px(2) + " " + px(4) + "; }"
        + "QLineEdit:edit-focus { " + fg(120) + "; selection-color: white; border: " + px(2) + " "
        + rgb(140) + "; border-radius: " + ptInt8() + "; padding: " + px(2) + " " + px(4) + "; }";
}

namespace {
// One template for both directions. o is the orientation state, while extent and minExtent are
// property names: a vertical bar sets width to 10 for its thickness and min-height to 20 so that
// the handle stays large enough to grab. handleGap is only white space between two declarations.
QString scrollBarStyle(
    const QString &o, const QString &extent, const QString &minExtent, const QString &handleGap)
{
    // The line buttons get zero height, and the track, pages and arrows share colour 141, so just
    // the handle in colour 80 stands out.
    return "QScrollBar:" + o + " { border: " + px(0) + " solid; border-" + fg(141) + "; " + bg(141)
        + "; " + extent + ": " + px(10) + "; margin: " + px(0) + "; }" + "QScrollBar::handle:" + o
        + " { border: " + px(0) + " solid; border-" + fg(141) + ";" + handleGap + bg(80) + "; "
        + minExtent + ": " + px(20) + "; margin: " + px(0) + "; }" + "QScrollBar::add-line:" + o
        + " { border: " + px(0) + " solid; border-" + fg(141) + "; " + bg(141)
        + "; height: " + px(0) + "; subcontrol-position: bottom; subcontrol-origin: margin; } "
        + "QScrollBar::sub-line:" + o + " { border: " + px(0) + " solid; border-" + fg(141) + "; "
        + bg(141) + "; height: " + px(0)
        + "; subcontrol-position: top; subcontrol-origin: margin; }" + "QScrollBar::up-arrow:" + o
        + ", QScrollBar::down-arrow:" + o + " { border: " + px(0) + " solid; border-" + fg(141)
        + "; width: " + px(3) + "; height: " + px(3) + "; " + bg(141) + "; } "
        + "QScrollBar::add-page:" + o + ", QScrollBar::sub-page:" + o + " { " + bg(141) + "; }";
}
} // namespace

QString horizontalScrollBarStyle()
{
    return scrollBarStyle("horizontal", "height", "min-width", " ");
}

QString verticalScrollBarStyle()
{
    return scrollBarStyle("vertical", "width", "min-height", "  ");
}

// Type selectors match the class name including its case, so "Iconbutton" must stay spelled like
// the class. The disabled rule comes last: it weighs the same as the checked rule, and for a
// button that is both, the later background wins.
QString iconButtonStyle()
{
    return "Iconbutton { font: bold " + pt8() + "\"Verdana\"; border: none; padding-top: " + px(2)
        + "; padding-right: " + px(2) + "; padding-bottom: " + px(2) + "; padding-left: " + px(2)
        + "; " + fg(100) + "; } " + "Iconbutton:unchecked { " + bg(103) + " } "
        + "Iconbutton:checked { " + bg(70) + "; " + fg(120) + " } " + "Iconbutton:disabled { "
        + bg(103) + " } ";
}

// The wider left and right padding, 23 and 15, sets the text in from both edges. Disabling changes
// the text colour only, so a checked button keeps background 102.
QString menuButtonStyle()
{
    return "MenuButton { font: bold " + pt8() + "\"Verdana\"; border: none; padding-top: " + px(2)
        + "; padding-right: " + px(15) + "; padding-bottom: " + px(2) + "; padding-left: " + px(23)
        + "; " + fg(100) + "; } " + "MenuButton:unchecked { " + bg(103) + " } "
        + "MenuButton:checked { " + bg(102) + "; " + fg(120) + " } " + "MenuButton:disabled { "
        + fg(130) + "} ";
}

QString radioButtonStyle()
{
    return "QRadioButton::indicator::unchecked { width: " + px(19) + "; height: " + px(17.5)
        + "; image: url(" + icon("radiobutton_unchecked") + "); } "
        + "QRadioButton::indicator::checked   { width: " + px(19) + "; height: " + px(17.5)
        + "; image: url(" + icon("radiobutton_checked") + "); } ";
}

// The disabled indicator rules name one more state than the plain ones and therefore win over them
// for a disabled box.
QString checkBoxStyle()
{
    return "QCheckBox { background-color: transparent; color: black; " + fontStyle(false) + "; } "
        + "QCheckBox:disabled{ color: rgb(151, 151, 151); } "
        + "QCheckBox::indicator::unchecked { width: " + px(19) + "; height: " + px(19)
        + "; image: url(" + icon("checkbox_unchecked") + "); } "
        + "QCheckBox::indicator::checked { width: " + px(19) + "; height: " + px(19)
        + "; image: url(" + icon("checkbox_checked") + "); } "
        + "QCheckBox::indicator::checked:disabled { width: " + px(19) + "; height: " + px(19)
        + "; image: url(" + icon("checkbox_checked_disabled") + "); } "
        + "QCheckBox::indicator::unchecked:disabled { width: " + px(19) + "; height: " + px(19)
        + "; image: url(" + icon("checkbox_unchecked_disabled") + "); } ";
}

// The size is factor * 8 points, so 1.5 gives "12pt". The display scale is not applied here.
QString arialBoldLabelStyle(double factor)
{
    return "QLabel { " + fg(110) + "; font: bold " + QStringLiteral("%1pt").arg(factor * 8)
        + " \"Arial\"; } ";
}

QString arialLabelStyle(double factor)
{
    return "QLabel { " + fg(110) + "; font: " + QStringLiteral("%1pt").arg(factor * 8)
        + " \"Arial\"; } ";
}

// While the list is open, the top padding grows from 1 to 3 and the left from 3 to 4, and the
// arrow moves by 1, which gives a pressed look. The right padding of 18 keeps the text clear of
// the drop-down part, which is 15 wide.
QString comboBoxStyle(const QString &)
{
    return "QComboBox { border: " + px(1) + " solid white; padding: " + px(1) + " " + px(18) + " "
        + px(1) + " " + px(3) + "; background: white; font: " + pt8() + " \"Verdana\"; }"
        + "QComboBox:on { padding-top: " + px(3) + ";  padding-left: " + px(4) + "; }"
        + "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: top right; "
          "width: "
        + px(15) + "; border-left-width: " + px(1)
        + "; border-left-color: white; border-left-style: solid; }"
        + "QComboBox::down-arrow { width: " + px(6) + "; height: " + px(4) + "; image: url("
        + icon("arrow_down") + "); }" + "QComboBox QAbstractItemView { background: white; "
        + fontStyle(false)
        // Without its own colours the open list's highlight came out white on white.
        + "; selection-background-color: " + rgb(102) + "; selection-" + fg(120) + "; }"
        + "QComboBox:!editable, QComboBox::drop-down:editable { background: white; }"
        + "QComboBox:!editable:on, QComboBox::drop-down:editable:on { background: white; }"
        + "QComboBox::down-arrow:on { top: " + px(1) + "; left: " + px(1) + "; }";
}

// The border has the same colour as the background, 70, so it adds to the size without being seen.
QString pushButtonStyle()
{
    return "QPushButton { " + bg(70) + "; " + fg(100) + ";" + fontStyle(true) + "; border: " + px(1)
        + " solid " + rgb(70) + "; padding-top: " + px(2) + "; padding-right: " + px(25)
        + "; padding-bottom: " + px(2) + "; padding-left: " + px(25) + "}"
        + "QPushButton:disabled { " + fg(102) + "; }";
}

// The border of 5 in the background's own colour acts as a margin around the buttons.
QString dialogButtonBoxStyle()
{
    return "QDialogButtonBox { " + bg(80) + "; " + fg(100) + "; " + fontStyle(true)
        + "; border: " + px(5) + " solid " + rgb(80) + "; }";
}

QString labelStyle(int t)
{
    return "QLabel { " + bg(103) + "; " + fg(t) + "; " + fontStyle(false) + "; border: none; }";
}

// Sets no text colour, so that comes from elsewhere.
QString spinBoxStyle()
{
    return "QSpinBox { " + bg(100) + "; border: none; " + fontStyle(false) + "; }";
}

// Joins all rules into one string. Where two rules weigh the same, the later one wins, so the
// order of the blocks below matters; a rule with an object name outranks one with only a class
// name wherever it stands.
QString applicationStyleSheet()
{
    const QString grad = gradientStyle(140, 141, 0, 0, 1, 0);
    QString s;
    s += "QLabel { " + fg(100) + "; " + fontStyle(true) + "; } ";
    s += "QSplitter::handle:horizontal { " + bg(141) + "; border: " + px(1) + " solid; border-"
        + fg(141) + "; width: " + px(13) + "; } ";
    s += "QSplitter::handle:vertical   { " + bg(141) + "; border: " + px(1) + " solid; border-"
        + fg(141) + "; height: " + px(4) + "; } ";
    s += "QToolTip { background-image: url(:/tt_pixel.png); " + fg(100)
        + "; border: none; text-align: center; } ";
    s += lineEditStyle();
    s += radioButtonStyle();
    s += "QSizeGrip { width: " + px(14) + "; height: " + px(14) + "; image: url(" + icon("sizegrip")
        + "); } ";
    s += verticalScrollBarStyle();
    s += horizontalScrollBarStyle();
    // The result rows' dark grey needs a light table; on a skin whose table colour (150) is
    // darker, it read at under 3:1, so the rows take the skin's light text there instead.
    const QColor rowInk = readableInk(QColor(51, 51, 51), skinColor(100), skinColor(150));
    // These object-name rules outrank the QTreeWidget rule further down, so its black text does
    // not override rowInk if the trees are of that class.
    for (const char *tree : {"tvAllMaps", "tvCurrentMap"}) {
        const QString t = QString::fromLatin1(tree);
        s += "#" + t + " { color: " + rgbText(rowInk) + "; selection-" + fg(100)
            + "; font: " + pt8() + " \"Verdana\"; } ";
        s += "#" + t + "::item { border-bottom: " + px(1) + " solid white; padding: " + px(5)
            + "; } ";
        s += "#" + t + "::item:selected { " + bg(141) + "; } ";
    }
    s += "QMenu { border: none; padding: " + px(4) + "; " + bg(141) + "; } ";
    s += "QMenu::item:selected { " + fg(100) + "; " + bg(70) + "; } ";
    s += "QMenu::indicator:non-exclusive:checked { " + fg(100) + "; " + bg(70) + "; } ";
    s += "#zoomwidget QSlider::groove:vertical { width: " + px(3)
        + "; position: absolute; background-color: black; border: none; } ";
    s += "#zoomwidget QSlider::groove:vertical:disabled { background-color: rgba(0, 0, 0, 84); "
         "} ";
    // The groove is only 3 wide; the negative side margins let the handle of 23 reach out beyond
    // it instead of being squeezed into it.
    s += "#zoomwidget QSlider::handle:vertical { height: " + px(23) + "; width: " + px(23)
        + "; margin-left: " + px(-23) + "; margin-right: " + px(-23) + "; image: url("
        + icon("sliderhandle") + "); } ";
    s += "#zoomwidget QSlider::handle:vertical:disabled { height: " + px(23) + "; width: " + px(23)
        + "; image: url(" + icon("sliderhandle_disabled") + "); } ";
    s += "QHeaderView { " + bg(270) + "; border: none; } ";
    s += "QHeaderView::section { padding-left: " + px(3) + "; padding-top: " + px(3)
        + "; padding-bottom: " + px(3) + "; " + bg(270) + "; " + fg(120)
        + "; border: none; font: bold " + pt8() + "  \"Verdana\";  } ";
    s += "QTreeWidget { background-color: transparent; color: black; font: " + pt8()
        + " \"Verdana\"; } ";
    s += "#treeWidget::item { background: transparent; border-bottom-width: " + px(1)
        + "; border-bottom-style: solid;  border-bottom-color: white; padding: " + px(2) + "; } ";
    // The closed arrow is 8 by 12 and the open one 12 by 8, as the sides swap when the arrow
    // turns. Each selector pair covers items with and without siblings.
    s += "#tree::branch:has-children:!has-siblings:closed, "
         "#tree::branch:closed:has-children:has-siblings { border-image: none; width: "
        + px(8) + "; height: " + px(12) + "; image: url(" + icon("menu_indicator") + "); } ";
    s += "#tree::branch:open:has-children:!has-siblings, "
         "#tree::branch:open:has-children:has-siblings  { border-image: none; width: "
        + px(12) + "; height: " + px(8) + "; image: url(" + icon("menu_indicator2") + "); } ";
    s += "#tree::item { background: transparent; border: none; padding-top: " + px(8)
        + "; padding-bottom: " + px(8) + "; } ";
    // The object-name rules for #treeWidget and #tree above outrank this one, so they keep their
    // own border line and padding.
    s += "QTreeWidget::item { background: transparent; border: none; padding: " + px(2) + "; } ";
    // Four numbers belong to rgba(): Qt reads them after rgb() too, but warns at every set.
    s += "QTreeWidget::item::disabled { color: rgba(0, 0, 0, 128); } ";
    // Hover and selection are cleared on purpose in the rules from here on, since the style's own
    // highlight would otherwise cover the transparent items.
    s += "QTreeWidget::item:hover { background: transparent; } ";
    s += "QTreeWidget::item:selected { background: transparent; } ";
    s += "QTreeView::item:selected:active { background: transparent; } ";
    s += "QTreeView::item:selected:!active { background: transparent; } ";
    s += "QTreeWidget::indicator { width: " + px(19) + "; height: " + px(19) + "; } ";
    // Trees use the same four images as checkBoxStyle, so ticks look alike in lists and dialogs.
    s += "QTreeWidget::indicator::unchecked { image: url(" + icon("checkbox_unchecked") + "); } ";
    s += "QTreeWidget::indicator::checked { image: url(" + icon("checkbox_checked") + "); } ";
    s += "QTreeWidget::indicator::checked:disabled { image: url("
        + icon("checkbox_checked_disabled") + "); } ";
    s += "QTreeWidget::indicator::unchecked:disabled { image: url("
        + icon("checkbox_unchecked_disabled") + "); } ";
    s += checkBoxStyle();
    s += iconButtonStyle();
    s += menuButtonStyle();
    // From here on, rules pair a container's name with a child's, because names such as topBar and
    // widget1 occur in several containers and need different colours.
    s += "#centralwidget #lblLogoBar { " + bg(103) + "; }";
    s += "#centralwidget #topBar { " + bg(103) + "; }";
    s += "#centralwidget #topBar2 { " + bg(103) + "; }";
    for (const char *w : {"widgetA", "widgetB", "widgetC"})
        s += "#kartenbrowserwidget2 #" + QString::fromLatin1(w) + " { " + bg(103) + "; }";
    s += "#suchergebniswidget #wHeader { " + bg(103) + "; }";
    s += "#pageSzenen #topBar { " + bg(103) + "; }";
    s += "#centralwidget #topBarWidget { " + gradientStyle(290, 291, 0, 0, 1, 0) + "; }";
    s += "#kartenbrowserwidget2 #topBarUbersichten { " + grad + "; }";
    s += "#homewidget #widgetE { " + grad + "; }";
    s += "#ebenenwidget #tabwidget { " + grad + "; }";
    s += "#suchergebniswidget #wTopBar { " + grad + "; }";
    s += "#legendewidget #tabwidget { " + grad + "; }";
    s += "#pageSzenen #wTopBar { " + grad + "; }";
    // Weighs the same as the #centralwidget #topBar rule above. Where both match a widget, this
    // one wins by coming later, so it must stay below.
    s += "#homewidget #topBar { " + bg(170) + "; }";
    s += "#homewidget #widgetD { " + bg(170) + "; }";
    s += "#homewidget #wWelcome { " + bg(170) + "; }";
    for (const char *o : {"ebenenwidget", "suchergebniswidget", "legendewidget", "palettewidget",
             "textwerkzeugwidget"})
        s += "#" + QString::fromLatin1(o) + " #widget_2 { " + bg(150) + "; }";
    // Shared by the two loops that follow: in each of these containers widget1 gets colour 110 and
    // widget gets 100. A container added here receives both.
    const char *framed[] = {"ebenenwidget", "suchergebniswidget", "legendewidget",
        "kartenbrowserwidget2", "homewidget", "palettewidget", "textwerkzeugwidget",
        "produktauswahlwidget", "ResultLegende"};
    for (const char *o : framed)
        s += "#" + QString::fromLatin1(o) + " #widget1 { " + bg(110) + "; }";
    for (const char *o : framed)
        s += "#" + QString::fromLatin1(o) + " #widget { " + bg(100) + "; }";
    return s;
}
