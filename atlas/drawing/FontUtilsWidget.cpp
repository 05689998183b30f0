/*
 * Builds the text tool's panel and passes its input to the selected TextContent through the
 * PaintItemManager, which may be absent. The constructor creates the widgets under object names by
 * which the other methods find them; initialize then connects them and restores the saved font.
 * requestConfig opens the panel beside an item and loads its colour, font and text. Typing changes
 * the item at once, while rememberedText keeps the earlier text so that closing without OK can
 * bring it back. The closing buttons meet in slotClickedItem, which tells them apart by id.
 */
#include "drawing/FontUtilsWidget.h"

#include "annotation/TextContent.h"
#include "catalogue/Iconbutton.h"
#include "core/Settings.h"
#include "drawing/ColorMenu.h"
#include "drawing/PaintItemManager.h"
#include "drawing/PanelTools.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/LineEdit.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "mapview/MapViewTypes.h"
#include "ui_HeaderWidget.h"

#include <QButtonGroup>
#include <QFontComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSignalMapper>
#include <QtMath>

namespace {

// Where the panel opens below its item: the top bar's height and a gap.
constexpr int topBarOffset = 44;
constexpr int gapBelowItem = 15;

// Creates a label without text; retranslate finds it by this name and fills it in.
QLabel *label(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QFrame *line(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFixedHeight(1);
    return f;
}

} // namespace

FontUtilsWidget::FontUtilsWidget(QWidget *mainWindow)
    : ZRWidget(QStringLiteral("textwerkzeugwidget"), mainWindow)
    , m_mainWindow(mainWindow)
    , m_transformMapper(new QSignalMapper(this))
{
    resize(467, 487);
    setAutoFillBackground(true);
    static const char *const names[4]
        = {"verticalLayout_3", "verticalLayout_4", "verticalLayout_2", "verticalLayout"};
    panels::Frames frames = panels::buildFrames(this, names);
    header = new HeaderWidget(frames.inner);
    header->setObjectName(QStringLiteral("header"));
    frames.innerLayout->addWidget(header);
    QWidget *body = namedWidget(frames.inner, "textstyle");
    frames.innerLayout->addWidget(body);
    auto *grid = new QGridLayout(body);
    grid->setObjectName(QStringLiteral("gridLayout"));

    grid->addWidget(label(body, "label_4"), 0, 0);
    m_fontBox = new QFontComboBox(body);
    m_fontBox->setObjectName(QStringLiteral("fontComboBox"));
    m_fontBox->setFrame(false);
    m_fontBox->setCurrentFont(QFont(QStringLiteral("Verdana")));
    grid->addWidget(m_fontBox, 0, 1, 1, 6);
    grid->addWidget(line(body, "line"), 1, 0, 1, 7);
    grid->addWidget(label(body, "label"), 2, 0);
    // The grid has seven columns. The loop fills 1 to 3, label_5 takes 4 and the colour button
    // spans 5 and 6, so the row ends level with the separator lines.
    int column = 1;
    for (const char *name : {"text_normal", "text_fett", "text_kursiv"}) {
        auto *b = new Iconbutton(body);
        b->setObjectName(QLatin1String(name));
        grid->addWidget(b, 2, column++);
    }
    grid->addWidget(label(body, "label_5"), 2, column++);
    auto *colour = new Button(body);
    colour->setObjectName(QStringLiteral("text_color"));
    grid->addWidget(colour, 2, column, 1, 2);
    grid->addWidget(line(body, "line_2"), 3, 0, 1, 7);
    grid->addWidget(label(body, "label_3"), 4, 0);
    column = 1;
    for (const char *name : {"btnScale_plus", "btnScale_minus"}) {
        auto *b = new Iconbutton(body);
        b->setObjectName(QLatin1String(name));
        // While the button is held down it keeps emitting clicked, and each click requests one
        // more transform step.
        b->setAutoRepeat(true);
        grid->addWidget(b, 4, column++);
    }
    grid->addWidget(label(body, "label_10"), 4, column++);
    for (const char *name : {"btnRotateLeft", "btnRotateRight"}) {
        auto *b = new Iconbutton(body);
        b->setObjectName(QLatin1String(name));
        b->setAutoRepeat(true);
        grid->addWidget(b, 4, column++);
    }
    grid->addWidget(line(body, "line_3"), 5, 0, 1, 7);

    QWidget *textRow = namedWidget(body, "widget_3");
    QBoxLayout *h9 = boxLayout(QBoxLayout::LeftToRight, textRow, "horizontalLayout_9", 0);
    QWidget *labelBox = namedWidget(textRow, "widget_9");
    QBoxLayout *v5 = boxLayout(QBoxLayout::TopToBottom, labelBox, "verticalLayout_5", 0);
    v5->addWidget(label(labelBox, "label_6"));
    v5->addStretch();
    h9->addWidget(labelBox);
    m_edit = new PlainTextEdit(textRow);
    m_edit->setObjectName(QStringLiteral("plainTextEdit"));
    h9->addWidget(m_edit);
    grid->addWidget(textRow, 6, 0, 1, 7);

    QWidget *buttons = namedWidget(body, "widget_15");
    QBoxLayout *v6 = boxLayout(QBoxLayout::TopToBottom, buttons, "verticalLayout_6", 0);
    QWidget *row13 = namedWidget(buttons, "widget_13");
    QBoxLayout *h10 = boxLayout(QBoxLayout::LeftToRight, row13, "horizontalLayout_10", 0);
    h10->addStretch();
    QWidget *row14 = namedWidget(buttons, "widget_14");
    QBoxLayout *h11 = boxLayout(QBoxLayout::LeftToRight, row14, "horizontalLayout_11", 0);
    h11->addStretch();
    // The order of this table is the order of the buttons from left to right within their row.
    const struct
    {
        const char *name;
        QBoxLayout *layout;
        QWidget *parent;
    } buttonRows[] = {{"btnDelete", h10, row13}, {"btnApply", h10, row13}, {"btnOk", h11, row14},
        {"btnAbbrechen", h11, row14}};
    for (const auto &row : buttonRows) {
        auto *b = new Button(row.parent);
        b->setObjectName(QLatin1String(row.name));
        row.layout->addWidget(b);
    }
    // A stretch on both sides centres btnOk and btnAbbrechen. The row above has just the leading
    // stretch, which pushes its buttons to the right.
    h11->addStretch();
    v6->addWidget(row13);
    v6->addWidget(row14);
    grid->addWidget(buttons, 7, 0, 1, 7);

    QList<QLayout *> layouts = frames.layouts;
    // The layouts created here join those from buildFrames so that scaleLayouts handles them
    // together; a new layout has to be added to this list as well.
    layouts << grid << v6 << h10 << h11 << h9 << v5;
    MyUI::instance()->scaleLayouts(layouts);
    header->ui->label->show();
    header->ui->lblMinimize->hide();
    header->ui->lblClose->show();
    // slotClickedItem treats this id like Cancel, so closing by the header also takes back what
    // was typed.
    header->ui->lblClose->id = HeaderClose;
    header->connectClicked(this);
    storesGeometry = false;
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    textButton("btnDelete")->setCheckable(false);
    MyUI::instance()->styleFontUtilsWidget(this);
    // Runs after all widgets exist, because it uses the result of each lookup by name without a
    // check. The size is taken afterwards, as the texts determine how much room the panel needs.
    retranslate();
    resize(minimumSizeHint());
}

FontUtilsWidget::~FontUtilsWidget()
{
    // The button group and the colour menu go while the buttons they refer to still exist; the
    // child widgets are deleted later by the base class.
    m_buttonGroup.reset();
    delete m_transformMapper;
    m_colorMenu.reset();
}

// Gives null for a name that no Iconbutton has. The callers use the result directly, so their
// names must match those given in the constructor.
Iconbutton *FontUtilsWidget::styleButton(const char *name) const
{
    return findChild<Iconbutton *>(QLatin1String(name));
}

Button *FontUtilsWidget::textButton(const char *name) const
{
    return findChild<Button *>(QLatin1String(name));
}

void FontUtilsWidget::retranslate()
{
    // QT_TR_NOOP merely marks the strings for translation. The tr() calls in the loops look them
    // up at run time, so calling this method again after a language change gives the new texts.
    const struct
    {
        const char *name;
        const char *text;
    } labels[] = {{"label_4", QT_TR_NOOP("Schrift")}, {"label", QT_TR_NOOP("Stil")},
        {"label_5", QT_TR_NOOP("Farbe")}, {"label_3", QT_TR_NOOP("Größe")},
        {"label_10", QT_TR_NOOP("Drehung")}, {"label_6", QT_TR_NOOP("Text")}};
    // The header has a "label" of its own.
    QWidget *body = findChild<QWidget *>(QStringLiteral("textstyle"));
    for (const auto &l : labels)
        body->findChild<QLabel *>(QLatin1String(l.name))->setText(tr(l.text));
    const struct
    {
        const char *name;
        const char *tip;
    } tips[] = {{"text_normal", QT_TR_NOOP("Normal")}, {"text_fett", QT_TR_NOOP("Fett")},
        {"text_kursiv", QT_TR_NOOP("Kursiv")},
        {"btnScale_plus", QT_TR_NOOP("Schriftgrad vergrößern")},
        {"btnScale_minus", QT_TR_NOOP("Schriftgrad verkleinern")},
        {"btnRotateLeft", QT_TR_NOOP("Drehen gegen den Uhrzeigersinn")},
        {"btnRotateRight", QT_TR_NOOP("Drehen im Uhrzeigersinn")}};
    for (const auto &t : tips)
        styleButton(t.name)->setToolTip(tr(t.tip));
    styleButton("btnScale_plus")->setAccessibleName(QStringLiteral("0x7517"));
    styleButton("btnScale_minus")->setAccessibleName(QStringLiteral("0x7516"));
    styleButton("btnRotateLeft")->setAccessibleName(QStringLiteral("0x7515"));
    styleButton("btnRotateRight")->setAccessibleName(QStringLiteral("0x7514"));
    textButton("text_color")->setToolTip(tr("Schriftfarbe"));
    textButton("btnDelete")->setText(tr("Textobjekt löschen"));
    textButton("btnApply")->setText(tr("Vorschau"));
    textButton("btnOk")->setText(tr("OK"));
    textButton("btnAbbrechen")->setText(tr("Abbrechen"));
    header->setTitle(tr("Textwerkzeug"));
    // The constructor calls this method before initialize has created the colour menu.
    if (m_colorMenu)
        m_colorMenu->retranslate();
}

// To be called once after construction: each call connects the signals again, and after a second
// one a click would run its slot twice.
void FontUtilsWidget::initialize(QButtonGroup *toolGroup, QButtonGroup *actionGroup)
{
    m_edit->clear();
    m_edit->setFocus();
    connect(m_edit, &QPlainTextEdit::textChanged, this, &FontUtilsWidget::slotItemTextChange);
    if (!m_colorMenu) {
        m_colorMenu = std::make_unique<ColorMenu>();
        // The table must be in place before attach, which fills the menu from it right away.
        m_colorMenu->colours = paintColours();
        m_colorMenu->attach(
            textButton("text_color"), paintColour(m_colorMenu->colours, QStringLiteral("schwarz")));
        connect(m_colorMenu.get(), &ColorMenu::signalChangePaintColor, this,
            &FontUtilsWidget::slotChangePaintColor);
    }
    // attach emits no colour, so the starting black is handed to the manager directly.
    slotChangePaintColor(QColor(0, 0, 0, 255));
    m_fontBox->setEditable(false);
    // Set before the signal is connected, so this default does not run slotCurrentFontChanged and
    // is not sent to the manager as a user's choice.
    m_fontBox->setCurrentFont(QFont(QStringLiteral("Verdana"), 16));
    connect(m_fontBox, &QFontComboBox::currentFontChanged, this,
        &FontUtilsWidget::slotCurrentFontChanged);
    Iconbutton *normal = styleButton("text_normal");
    normal->setCheckable(true);
    normal->setChecked(true);
    connect(normal, &QToolButton::clicked, this, &FontUtilsWidget::slotChangeFontNormal);
    // Bold and italic share one slot, which reads the state of both buttons, so they can be
    // combined freely.
    for (const char *name : {"text_fett", "text_kursiv"}) {
        styleButton(name)->setCheckable(true);
        connect(
            styleButton(name), &QToolButton::clicked, this, &FontUtilsWidget::slotHandleFontChange);
    }
    const struct
    {
        const char *name;
        int id;
    } transforms[] = {{"btnRotateRight", RotateRight}, {"btnRotateLeft", RotateLeft},
        {"btnScale_plus", Enlarge}, {"btnScale_minus", Shrink}};
    for (const auto &t : transforms) {
        Iconbutton *b = styleButton(t.name);
        // The mapper turns four clicks without arguments into one signal that carries the id set
        // below, so slotSetItemTransform can serve all four buttons.
        connect(b, &QToolButton::clicked, m_transformMapper, qOverload<>(&QSignalMapper::map));
        m_transformMapper->setMapping(b, t.id);
    }
    connect(
        m_transformMapper, &QSignalMapper::mappedInt, this, &FontUtilsWidget::slotSetItemTransform);
    // The ids given here are the values slotClickedItem receives and switches on.
    m_buttonGroup = std::make_unique<QButtonGroup>();
    m_buttonGroup->addButton(textButton("btnDelete"), DeleteText);
    m_buttonGroup->addButton(textButton("btnOk"), Confirm);
    m_buttonGroup->addButton(textButton("btnAbbrechen"), Cancel);
    m_buttonGroup->addButton(textButton("btnApply"), ApplyHidden);
    connect(m_buttonGroup.get(), &QButtonGroup::idClicked, this, &FontUtilsWidget::slotClickedItem);
    m_toolGroup = toolGroup;
    m_actionGroup = actionGroup;
    restoreSettings();
}

void FontUtilsWidget::restoreSettings()
{
    const QString family = settings->value(QStringLiteral("font")).toString();
    // No family means nothing was saved yet: the style falls back to plain and the font box keeps
    // the Verdana set by initialize.
    if (family.isEmpty()) {
        styleButton("text_normal")->setChecked(true);
        styleButton("text_fett")->setChecked(false);
        styleButton("text_kursiv")->setChecked(false);
        return;
    }
    m_fontBox->setCurrentFont(QFont(family));
    // setChecked does not emit clicked, so restoring the buttons does not run the slots connected
    // to their clicks.
    styleButton("text_normal")->setChecked(settings->value(QStringLiteral("normal")).toBool());
    styleButton("text_fett")->setChecked(settings->value(QStringLiteral("bold")).toBool());
    styleButton("text_kursiv")->setChecked(settings->value(QStringLiteral("italic")).toBool());
}

void FontUtilsWidget::saveSettings()
{
    // Just the family is stored, not the point size.
    settings->setValue(QStringLiteral("font"), m_fontBox->currentFont().family());
    settings->setValue(QStringLiteral("normal"), styleButton("text_normal")->isChecked());
    settings->setValue(QStringLiteral("bold"), styleButton("text_fett")->isChecked());
    settings->setValue(QStringLiteral("italic"), styleButton("text_kursiv")->isChecked());
}

// Gives the first selected item if it is a text, otherwise null; the type check is what permits
// the static_cast. A result other than null also proves that the manager exists, which is why
// callers then use panels::controller() without testing it.
TextContent *FontUtilsWidget::selectedText() const
{
    PaintItemManager *controller = panels::controller();
    AbstractContent *item = controller ? controller->firstSelectedItem() : nullptr;
    if (!item || item->type() != ItemKindTextContent)
        return nullptr;
    return static_cast<TextContent *>(item);
}

void FontUtilsWidget::requestConfig(const QString &itemId, bool show)
{
    PaintItemManager *controller = panels::controller();
    AbstractContent *item = controller ? controller->itemById(itemId) : nullptr;
    // An unknown id or an item of another kind leaves the panel as it is, even when hiding was
    // requested.
    if (!item || item->type() != ItemKindTextContent)
        return;
    if (!show) {
        hide();
        return;
    }
    auto *text = static_cast<TextContent *>(item);
    const QString plain = text->toPlainText();
    // An item still showing the placeholder has no font to take over, so the panel keeps its own
    // font and style; the colour is selected in either case.
    showFont(PaintItem::Text, text->textColor(), text->textFont(),
        plain != TextContent::placeholderText());
    const QRectF bounds = item->boundingRect();
    // Takes the item's position as its centre and puts the panel's left edge at the item's left
    // edge. An item at (400, 200) that measures 100 x 40 gives x = 400 - 50 = 350 and y = 200 + 44
    // + 20 + 15 = 279.
    int x = int(qRound(item->scenePos().x()) - bounds.width() / 2);
    int y = int(qRound(item->scenePos().y()) + topBarOffset + bounds.height() / 2 + gapBelowItem);
    if (m_mainWindow) {
        // Before its first show the panel's size is the form's, not the laid-out one: keep the
        // whole panel, buttons included, inside the main window.
        ensurePolished();
        const QSize size = this->size().expandedTo(sizeHint());
        const QRect window = m_mainWindow->geometry();
        if (!window.contains(QRect(QPoint(x, y), size))) {
            // The lower bound is applied last, so a panel larger than the window keeps its left
            // and top edges inside. In a window 1000 wide starting at 0, right() is 999; a panel
            // 467 wide that asks for x 700 lands at 532.
            x = qMax(qMin(x, window.right() - size.width()), window.left());
            y = qMax(qMin(y, window.bottom() - size.height()), window.top());
        }
    }
    move(x, y);
    // The text is loaded just on opening; a further request while the panel is visible leaves the
    // typed text and the cursor alone. setPlainText also triggers slotItemTextChange, which can
    // already remember the text of the selected item here.
    if (isHidden()) {
        this->show();
        m_edit->setPlainText(plain);
    }
    m_edit->setFocus();
}

void FontUtilsWidget::showFont(
    int paintMode, const QColor &colour, const QFont &font, bool updateFont)
{
    if (paintMode != PaintItem::Text)
        return;
    // selectColour emits the colour if the table has it, so it also reaches the manager through
    // slotChangePaintColor.
    if (m_colorMenu)
        m_colorMenu->selectColour(colour);
    if (!updateFont)
        return;
    if (m_fontBox->currentFont() != font) {
        // Changing the box emits currentFontChanged. The flag makes slotCurrentFontChanged drop
        // that one signal, so a font that is merely being displayed is not sent back to the
        // manager.
        ignoreNextFontChange = true;
        m_fontBox->setCurrentFont(font);
    }
    styleButton("text_normal")
        ->setChecked(font.weight() == QFont::Normal && font.style() == QFont::StyleNormal
            && !font.underline());
    // A weight other than Normal or Bold leaves the bold button as it was: DemiBold switches
    // text_normal off but does not touch text_fett.
    if (font.weight() == QFont::Bold)
        styleButton("text_fett")->setChecked(true);
    else if (font.weight() == QFont::Normal)
        styleButton("text_fett")->setChecked(false);
    // Oblique counts as italic here.
    styleButton("text_kursiv")->setChecked(font.style() != QFont::StyleNormal);
}

void FontUtilsWidget::slotChangePaintColor(QColor color)
{
    if (PaintItemManager *controller = panels::controller())
        controller->setColour(color, PaintItem::Text);
}

void FontUtilsWidget::slotSetItemTransform(int id)
{
    if (PaintItemManager *controller = panels::controller())
        controller->transformText(id);
}

void FontUtilsWidget::slotCurrentFontChanged(const QFont &)
{
    // Returns the focus to the text field after a font was chosen, so typing can go on; this also
    // happens for an ignored change.
    m_edit->setFocus();
    if (ignoreNextFontChange) {
        ignoreNextFontChange = false;
        return;
    }
    slotHandleFontChange();
}

void FontUtilsWidget::slotChangeFontNormal()
{
    // A click on text_normal while it is checked would switch it off. With bold and italic
    // cleared, slotHandleFontChange checks it again, so plain style cannot be clicked away.
    styleButton("text_fett")->setChecked(false);
    styleButton("text_kursiv")->setChecked(false);
    slotHandleFontChange();
}

void FontUtilsWidget::slotHandleFontChange()
{
    QFont font = m_fontBox->currentFont();
    const bool bold = styleButton("text_fett")->isChecked();
    const bool italic = styleButton("text_kursiv")->isChecked();
    // The normal button has no state of its own but follows the other two: bold alone switches it
    // off, and with neither bold nor italic it comes on.
    styleButton("text_normal")->setChecked(!bold && !italic);
    // The box may hold a bold or italic font from showFont, so weight and style are set in both
    // directions instead of just being switched on.
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    if (PaintItemManager *controller = panels::controller())
        controller->setFont(font);
}

void FontUtilsWidget::slotItemTextChange()
{
    const QString typed = m_edit->toPlainText();
    // An emptied field is not passed on: the item keeps its last text.
    if (typed.isEmpty())
        return;
    TextContent *text = selectedText();
    if (!text)
        return;
    // Stores the item's text before the first change overwrites it. Typing on from "Abc" to "Abcd"
    // and "Abcde" leaves "Abc" remembered, which closePanel can put back.
    if (text->rememberedText.isEmpty())
        text->rememberedText = text->toPlainText();
    panels::controller()->setItemTextById(text->name, typed);
}

void FontUtilsWidget::selectPointer()
{
    // A click instead of setChecked, so that whatever listens to the tool button's clicks runs
    // too. Without a group or without this id nothing happens.
    if (QAbstractButton *pointer = m_toolGroup ? m_toolGroup->button(3157) : nullptr)
        pointer->click();
}

// Closes the panel without accepting its content. A text never confirmed with OK is deleted; a
// confirmed one gets its remembered text back if the field now differs from it. forget decides
// whether the remembered text is dropped on restoring.
void FontUtilsWidget::closePanel(bool forget)
{
    hide();
    TextContent *text = selectedText();
    if (!text)
        return;
    PaintItemManager *controller = panels::controller();
    if (!text->confirmed) {
        controller->deleteSelectedItem();
        return;
    }
    // Nothing remembered means nothing was typed since the panel opened.
    if (text->rememberedText.isEmpty() || m_edit->toPlainText() == text->rememberedText)
        return;
    // Copied first, because clearing rememberedText would otherwise lose the text to restore.
    const QString before = text->rememberedText;
    if (forget)
        text->rememberedText.clear();
    controller->setItemTextById(text->name, before);
}

void FontUtilsWidget::slotClose()
{
    // Unlike Cancel, this way of closing keeps the remembered text and does not switch to the
    // pointer tool.
    slotClickedItem(CloseKeep);
}

void FontUtilsWidget::slotClickedItem(int id)
{
    switch (id) {
    case HeaderClose:
    case Cancel:
        closePanel(true);
        selectPointer();
        break;
    case CloseKeep: closePanel(false); break;
    case DeleteText:
        if (PaintItemManager *controller = panels::controller())
            controller->deleteSelectedItem();
        hide();
        selectPointer();
        break;
    case Confirm:
        if (TextContent *text = selectedText()) {
            // From now on closePanel restores this text instead of deleting it. With an empty
            // field the item is still confirmed and keeps the text it last had.
            text->confirmed = true;
            if (!m_edit->toPlainText().isEmpty()) {
                QString before;
                panels::controller()->commitText(m_edit->toPlainText(), before);
            }
        }
        hide();
        selectPointer();
        break;
    default: break;
    }
}
