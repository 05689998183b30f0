/*
 * Implements a rich-text editor and the form with its toolbar. The shared class finds its controls
 * by id in the maps buttons and combos and mostly skips the ones a form leaves out; the form fills
 * the maps, then setupControls() connects them. Clicks and keys change the text through cursors
 * and formats, while the edit's signals run back through the show functions, which set the
 * controls without starting an action. A document is copied in as HTML by attachDocument() and
 * changes only when apply() or close() writes the text back, with bare web and mail addresses
 * turned into links.
 */
#include "annotation/RichTextEdit.h"

#include "annotation/EditorDialogs.h"
#include "annotation/NoteTextWidgets.h"
#include "core/FileHelpers.h"
#include "imagelib/PictureLimit.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegExp>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QSize swatchSize()
{
    // Cut down to whole pixels: a scale of 1.25 gives 30, a scale of 1.3 gives 31 out of 31.2.
    const int side = int(24 * MyUI::scale());
    return QSize(side, side);
}

// QColorDialog::getColor with the editor as parent, an empty title and no options.
QColor askColour(const QColor &initial, QWidget *editor)
{
    QColorDialog dialog(editor);
    dialog.setCurrentColor(initial);
    dialog.exec();
    // After a cancelled dialog this is an invalid colour, which applyColour() takes as the request
    // to remove the colour.
    return dialog.selectedColor();
}

} // namespace

// Creates no controls. The derived form has to set textEdit and fill buttons and combos before it
// calls setupControls(), which uses textEdit without a test.
RichTextEdit::RichTextEdit(QWidget *parent)
    : QWidget(parent)
    , headingSizes {18, 16, 14, 12}
{
}

RichTextEdit::~RichTextEdit() = default;

// Passes the focus on, so that focusing the editor as a whole lets the user type at once.
void RichTextEdit::focusInEvent(QFocusEvent *)
{
    if (textEdit)
        textEdit->setFocus(Qt::TabFocusReason);
}

// Connects the controls to the text and gives them their first state. It runs once, after the form
// is built and its format buttons are checkable, because a button that is not checkable ignores
// setChecked(). The order inside counts too: the combo boxes are filled before showFontState()
// looks up entries in them.
void RichTextEdit::setupControls()
{
    textEdit->setTabStopDistance(40);
    connect(textEdit, &QTextEdit::currentCharFormatChanged, this,
        &RichTextEdit::slotCurrentCharFormatChanged);
    connect(textEdit, &QTextEdit::cursorPositionChanged, this,
        &RichTextEdit::slotCursorPositionChanged);
    if (auto *m = qobject_cast<MTextEdit *>(textEdit))
        connect(m, &MTextEdit::signalDoubleClick, this, &RichTextEdit::imageModSetting);

    styleNames = QStringList {tr("Standard"), tr("Überschrift 1"), tr("Überschrift 2"),
        tr("Überschrift 3"), tr("Überschrift 4"), tr("Monospace")};
    if (QComboBox *c = combos.value(Paragraph)) {
        c->addItems(styleNames);
        connect(c, QOverload<int>::of(&QComboBox::activated), this, &RichTextEdit::textStyle);
    }

    // Gives a button its shortcut and its action, and does nothing for an id the form lacks. The
    // connection has the editor as its context, so it ends with the editor.
    auto wire = [this](int id, const QKeySequence &key, auto slot) {
        QAbstractButton *b = buttons.value(id);
        if (!b)
            return;
        if (!key.isEmpty())
            b->setShortcut(key);
        connect(b, &QAbstractButton::clicked, this, slot);
    };
    QTextDocument *doc = textEdit->document();
    wire(Undo, QKeySequence::Undo, [this] { textEdit->undo(); });
    wire(Redo, QKeySequence::Redo, [this] { textEdit->redo(); });
    // The signal reports only changes, so the present state is set by hand. The connection belongs
    // to the document the edit holds now: giving the edit another one with setDocument() would
    // leave the buttons following the old one.
    if (QAbstractButton *b = buttons.value(Undo)) {
        connect(doc, &QTextDocument::undoAvailable, b, &QWidget::setEnabled);
        b->setEnabled(doc->isUndoAvailable());
    }
    if (QAbstractButton *b = buttons.value(Redo)) {
        connect(doc, &QTextDocument::redoAvailable, b, &QWidget::setEnabled);
        b->setEnabled(doc->isRedoAvailable());
    }
    wire(Cut, QKeySequence::Cut, [this] { textEdit->cut(); });
    wire(Copy, QKeySequence::Copy, [this] { textEdit->copy(); });
    wire(Paste, QKeySequence::Paste, [this] { textEdit->paste(); });
    // Nothing is selected at the start, so both begin disabled; copyAvailable then follows the
    // selection.
    for (int id : {int(Cut), int(Copy)})
        if (QAbstractButton *b = buttons.value(id)) {
            b->setEnabled(false);
            connect(textEdit, &QTextEdit::copyAvailable, b, &QWidget::setEnabled);
        }
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
        &RichTextEdit::slotClipboardDataChanged);
    // The lambda drops the checked flag of the click and so picks the textLink() without an
    // argument, which keeps or edits an existing link instead of toggling it.
    wire(Link, QKeySequence(Qt::CTRL + Qt::Key_L), [this] { textLink(); });
    wire(Bold, QKeySequence(Qt::CTRL + Qt::Key_B), [this] { textBold(); });
    wire(Italic, QKeySequence(Qt::CTRL + Qt::Key_I), [this] { textItalic(); });
    wire(Underline, QKeySequence(Qt::CTRL + Qt::Key_U), [this] { textUnderline(); });
    wire(StrikeOut, QKeySequence(), [this] { textStrikeout(); });

    // The actions are added to the text edit as well as to the menu, so their shortcuts do not
    // depend on the menu button.
    auto *removeFormat = new QAction(tr("Zeichenformatierung entfernen"), this);
    removeFormat->setShortcut(QKeySequence(QStringLiteral("CTRL+M")));
    connect(removeFormat, &QAction::triggered, this, &RichTextEdit::textRemoveFormat);
    textEdit->addAction(removeFormat);
    auto *removeAll = new QAction(tr("Alle Formatierungen entfernen"), this);
    connect(removeAll, &QAction::triggered, this, &RichTextEdit::textRemoveAllFormat);
    textEdit->addAction(removeAll);
    auto *source = new QAction(tr("Dokumenten Quellcode bearbeiten"), this);
    source->setShortcut(QKeySequence(QStringLiteral("CTRL+O")));
    connect(source, &QAction::triggered, this, &RichTextEdit::textSource);
    textEdit->addAction(source);
    menu = new QMenu(this);
    menu->addAction(removeAll);
    menu->addAction(removeFormat);
    menu->addAction(source);
    if (auto *tb = qobject_cast<QToolButton *>(buttons.value(Menu))) {
        tb->setMenu(menu);
        tb->setPopupMode(QToolButton::InstantPopup);
    }

    // Both list slots need the checked flag of the click: it tells switching a list on from
    // switching it off.
    if (QAbstractButton *b = buttons.value(ListBullet)) {
        b->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Minus));
        connect(b, &QAbstractButton::clicked, this, &RichTextEdit::listBullet);
    }
    if (QAbstractButton *b = buttons.value(ListOrdered)) {
        b->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Equal));
        connect(b, &QAbstractButton::clicked, this, &RichTextEdit::listOrdered);
    }
    wire(IndentDec, QKeySequence(Qt::CTRL + Qt::Key_Comma), [this] { decreaseIndentation(); });
    wire(IndentInc, QKeySequence(Qt::CTRL + Qt::Key_Period), [this] { increaseIndentation(); });

    if (QComboBox *c = combos.value(Fonts))
        connect(c, &QComboBox::textActivated, this, &RichTextEdit::textFamily);
    if (QComboBox *c = combos.value(Fontsize)) {
        const QList<int> sizes = QFontDatabase::standardSizes();
        for (int size : sizes)
            c->addItem(QString::number(size));
        connect(c, &QComboBox::textActivated, this, &RichTextEdit::textSize);
        c->setCurrentIndex(c->findText(QString::number(QApplication::font().pointSize())));
    }
    setSwatch(FgColor, palette().color(QPalette::WindowText));
    wire(FgColor, QKeySequence(), [this] { textFgColor(); });
    setSwatch(BgColor, palette().color(QPalette::Window));
    wire(BgColor, QKeySequence(), [this] { textBgColor(); });
    wire(Image, QKeySequence(), [this] { insertImage(); });
    if (QAbstractButton *b = buttons.value(ResizeImage)) {
        // Stays disabled until slotCursorPositionChanged() finds a picture at the cursor.
        b->setEnabled(false);
        connect(b, &QAbstractButton::clicked, this, &RichTextEdit::resizeImage);
    }
    // The buttons are registered under their own ids, so textAlign() receives the same values that
    // showAlignment() uses. The exclusive group releases the old button when another one is
    // checked.
    alignGroup = new QButtonGroup(this);
    alignGroup->setExclusive(true);
    for (int id : {int(Left), int(Center), int(Right), int(Justify)})
        if (QAbstractButton *b = buttons.value(id))
            alignGroup->addButton(b, id);
    connect(alignGroup, &QButtonGroup::idClicked, this, &RichTextEdit::textAlign);

    // The controls are matched to the edit's font, colour and alignment by hand here; afterwards
    // the signals connected above keep them current.
    textEdit->setFont(QFont(QStringLiteral("Verdana"), 8));
    showFontState(textEdit->font());
    showTextColour(textEdit->textColor());
    showAlignment(textEdit->alignment());
    wire(Apply, QKeySequence(), [this] { apply(); });
    // Two filters are needed because keys arrive at the text edit itself and mouse presses at its
    // viewport.
    textEdit->installEventFilter(this);
    textEdit->viewport()->installEventFilter(this);
    textEdit->setFocus(Qt::OtherFocusReason);
}

// A hidden button's shortcut never fires, and the skinned editor hides the row with the list
// and indentation buttons: their keys are taken in the text instead, as a click on the button.
QAbstractButton *RichTextEdit::hiddenButtonFor(const QKeyEvent *event) const
{
    // The minus key of the number pad carries an extra flag; without the mask Ctrl with that key
    // would not match Ctrl+-.
    const int modifiers = int(event->modifiers() & ~Qt::KeypadModifier);
    // Where "=" needs Shift (German keyboards: Shift+0), Ctrl+= arrives with Shift.
    const bool shiftedSymbol = event->key() < Qt::Key_A || event->key() > Qt::Key_Z;
    const QKeySequence pressed(modifiers | event->key());
    // Ctrl+Shift+= becomes Ctrl+= here. The comparison is used only for keys outside A to Z, so
    // that Ctrl+Shift with a letter does not pass for Ctrl with that letter.
    const QKeySequence unshifted((modifiers & ~Qt::ShiftModifier) | event->key());
    // Visible buttons are passed over because their own shortcut works, and taking the key here as
    // well could toggle a list twice. A disabled button stays without effect, just as it would
    // under the mouse.
    for (int id : {int(ListBullet), int(ListOrdered), int(IndentDec), int(IndentInc)}) {
        QAbstractButton *b = buttons.value(id);
        if (!b || !b->isEnabled() || b->isVisible() || b->shortcut().isEmpty())
            continue;
        if (b->shortcut().matches(pressed) == QKeySequence::ExactMatch
            || (shiftedSymbol && b->shortcut().matches(unshifted) == QKeySequence::ExactMatch))
            return b;
    }
    return nullptr;
}

bool RichTextEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (textEdit && watched == textEdit) {
        // Qt asks with ShortcutOverride before it looks for shortcuts. Accepting it makes the key
        // come back as an ordinary KeyPress, which the next branch turns into a click; without it
        // another shortcut on the same keys could take the key first.
        if (event->type() == QEvent::ShortcutOverride
            && hiddenButtonFor(static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            if (QAbstractButton *b = hiddenButtonFor(static_cast<QKeyEvent *>(event))) {
                // click() also works on a hidden button and toggles a checkable one, so the slot
                // sees the same flag as after a mouse click. Returning true keeps the key out of
                // the text.
                b->click();
                return true;
            }
        }
    } else if (textEdit && watched == textEdit->viewport()
        && event->type() == QEvent::MouseButtonPress && !window()->isActiveWindow()) {
        // A window that bypasses the window manager is not activated by a click: without
        // this the keys typed after a click from the map into the editor went to the map.
        window()->activateWindow();
    }
    return QWidget::eventFilter(watched, event);
}

void RichTextEdit::setSwatch(int id, const QColor &colour)
{
    // A missing button, or one of another class, is skipped. This changes only the picture on the
    // button, not the text.
    auto *b = dynamic_cast<Button *>(buttons.value(id));
    if (!b)
        return;
    b->pixmap = MyUI::colorSwatch(colour, swatchSize(), 0);
    b->update();
}

// The first character alone decides: "<p>Text" is read as HTML, while "Text <b>" or a text with a
// blank before its first tag is shown literally. An empty text goes the plain way, which also
// avoids reading at(0) of nothing.
void RichTextEdit::setText(const QString &text)
{
    if (!text.isEmpty() && text.at(0) == QLatin1Char('<'))
        textEdit->setHtml(text);
    else
        textEdit->setPlainText(text);
}

void RichTextEdit::setPlainText(const QString &text)
{
    textEdit->setPlainText(text);
}

void RichTextEdit::setHtml(const QString &text)
{
    textEdit->setHtml(text);
}

// Merges the format, so only the properties set in it change and the rest of the text's format
// stays. Without a selection the word at the cursor is taken. The cursor is a copy, so the user
// sees no new selection. The second merge covers the characters typed next, and the focus returns
// from the toolbar to the text.
void RichTextEdit::applyCharFormat(const QTextCharFormat &format)
{
    QTextCursor cursor = textEdit->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    textEdit->mergeCurrentCharFormat(format);
    textEdit->setFocus(Qt::TabFocusReason);
}

// A button the form lacks counts as not checked.
static bool isChecked(const QMap<int, QAbstractButton *> &buttons, int id)
{
    QAbstractButton *b = buttons.value(id);
    return b && b->isChecked();
}

static void setChecked(const QMap<int, QAbstractButton *> &buttons, int id, bool on)
{
    if (QAbstractButton *b = buttons.value(id))
        b->setChecked(on);
}

// The click has already toggled the button, so its state is the wanted one. Switching off writes
// the normal weight explicitly, because a merge cannot take a property away; the italic, underline
// and strike-out slots work the same way.
void RichTextEdit::textBold()
{
    QTextCharFormat f;
    f.setFontWeight(isChecked(buttons, Bold) ? QFont::Bold : QFont::Normal);
    applyCharFormat(f);
}

void RichTextEdit::textItalic()
{
    QTextCharFormat f;
    f.setFontItalic(isChecked(buttons, Italic));
    applyCharFormat(f);
}

void RichTextEdit::textUnderline()
{
    QTextCharFormat f;
    f.setUnderlineStyle(isChecked(buttons, Underline) ? QTextCharFormat::SingleUnderline
                                                      : QTextCharFormat::NoUnderline);
    applyCharFormat(f);
}

void RichTextEdit::textStrikeout()
{
    QTextCharFormat f;
    f.setFontStrikeOut(isChecked(buttons, StrikeOut));
    applyCharFormat(f);
}

void RichTextEdit::textFamily(const QString &family)
{
    QTextCharFormat f;
    f.setFontFamily(family);
    applyCharFormat(f);
}

void RichTextEdit::textSize(const QString &p)
{
    // Text that is not a number converts to 0 and is dropped here; written this way the test also
    // refuses "nan", which size <= 0 would let through.
    const qreal size = p.toDouble();
    if (!(size > 0))
        return;
    QTextCharFormat f;
    f.setFontPointSize(size);
    applyCharFormat(f);
}

// Writes plain values over the selection or word and sets the size to 9 points. Font family,
// colours and links are not named in the format and so survive the merge. Changing the buttons
// from code emits no clicked signal, so their slots do not run.
void RichTextEdit::textRemoveFormat()
{
    QTextCharFormat f;
    f.setFontWeight(QFont::Normal);
    f.setUnderlineStyle(QTextCharFormat::NoUnderline);
    f.setFontStrikeOut(false);
    f.setFontItalic(false);
    f.setFontPointSize(9);
    for (int id : {int(Bold), int(Underline), int(Italic), int(StrikeOut)})
        setChecked(buttons, id, false);
    if (QComboBox *c = combos.value(Fontsize))
        c->setCurrentIndex(c->findText(QStringLiteral("9")));
    applyCharFormat(f);
}

void RichTextEdit::textRemoveAllFormat()
{
    for (int id : {int(Bold), int(Underline), int(Italic), int(StrikeOut)})
        setChecked(buttons, id, false);
    if (QComboBox *c = combos.value(Fontsize))
        c->setCurrentIndex(c->findText(QStringLiteral("9")));
    // The way through plain text drops everything a character cannot carry: links, lists,
    // alignment and pictures. It works on the whole document, whatever is selected, and clears the
    // undo history.
    textEdit->setPlainText(textEdit->toPlainText());
}

// The index is the position in styleNames. The old format is replaced, not merged, so colours and
// links in the range go too; without a selection that range is the paragraph at the cursor. Index
// 0 leaves the new format empty, which is the standard look. The edit block makes it all one undo
// step.
void RichTextEdit::textStyle(int index)
{
    QTextCursor cursor = textEdit->textCursor();
    cursor.beginEditBlock();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::BlockUnderCursor);
    cursor.setCharFormat(QTextCharFormat());
    textEdit->setCurrentCharFormat(QTextCharFormat());
    QTextCharFormat f;
    switch (index) {
    case 1:
    case 2:
    case 3:
    case 4:
        // The list is shifted by one because index 0 is the standard style: index 3 reads
        // headingSizes[2], 14 points. Headings 2 and 4 are italic as well.
        f.setFontPointSize(headingSizes[index - 1]);
        f.setFontWeight(QFont::Bold);
        if (index == 2 || index == 4)
            f.setFontItalic(true);
        break;
    case 5:
        // Fixed pitch and this family name are what showFontState() looks for when it shows the
        // style again.
        f = cursor.charFormat();
        f.setFontFamily(QStringLiteral("Monospace"));
        f.setFontStyleHint(QFont::Monospace);
        f.setFontStyleStrategy(QFont::PreferDefault);
        f.setFontFixedPitch(true);
        break;
    default: break;
    }
    cursor.setCharFormat(f);
    textEdit->setCurrentCharFormat(f);
    cursor.endEditBlock();
}

void RichTextEdit::textFgColor()
{
    const QColor colour = askColour(textEdit->textColor(), this);
    applyColour(QTextFormat::ForegroundBrush, colour);
    showTextColour(colour);
}

void RichTextEdit::textBgColor()
{
    const QColor colour = askColour(textEdit->textBackgroundColor(), this);
    applyColour(QTextFormat::BackgroundBrush, colour);
    showHighlightColour(colour);
}

// Only the colour changes: taking one character's whole format over the selection would drop
// the bold, italics, fonts and links of the rest of it. A cancelled dialog still removes the
// colour, fragment by fragment.
void RichTextEdit::applyColour(QTextFormat::Property brush, const QColor &colour)
{
    QTextCursor cursor = textEdit->textCursor();
    // Noted before the next step gives the cursor copy a selection; the end of the method needs to
    // know whether the user had one.
    const bool ownSelection = cursor.hasSelection();
    if (!ownSelection)
        cursor.select(QTextCursor::WordUnderCursor);
    if (colour.isValid()) {
        QTextCharFormat f;
        f.setProperty(brush, QBrush(colour));
        cursor.mergeCharFormat(f);
        textEdit->mergeCurrentCharFormat(f);
        return;
    }
    // A merge can add or change a property but not remove one. Each piece therefore gets its own
    // format back without the colour, and all pieces together form one undo step.
    cursor.beginEditBlock();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = textEdit->document()->findBlock(start);
         block.isValid() && block.position() <= end; block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Cuts the piece down to the selection: with 5 to 12 selected, a fragment at 8 of
            // length 10 yields 8 to 12. The block loop may also reach a paragraph starting exactly
            // at 12; there from and to are equal and it is skipped.
            const int from = qMax(start, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            if (!fragment.isValid() || from >= to)
                continue;
            QTextCharFormat f = fragment.charFormat();
            if (!f.hasProperty(brush))
                continue;
            f.clearProperty(brush);
            QTextCursor part(textEdit->document());
            part.setPosition(from);
            part.setPosition(to, QTextCursor::KeepAnchor);
            part.setCharFormat(f);
        }
    }
    cursor.endEditBlock();
    // With a selection of its own the edit reads its current format off the text just changed;
    // without one, the format for the next typed characters loses the colour too.
    if (!ownSelection) {
        QTextCharFormat current = textEdit->currentCharFormat();
        current.clearProperty(brush);
        textEdit->setCurrentCharFormat(current);
    }
}

// An invalid colour means that the text has none of its own; the swatch then shows the palette's
// colour.
void RichTextEdit::showTextColour(const QColor &colour)
{
    setSwatch(FgColor, colour.isValid() ? colour : palette().color(QPalette::WindowText));
}

void RichTextEdit::showHighlightColour(const QColor &colour)
{
    setSwatch(BgColor, colour.isValid() ? colour : palette().color(QPalette::Window));
}

// The two list buttons are in no exclusive group, because both may be off. Checking one therefore
// has to release the other by hand.
void RichTextEdit::listBullet(bool checked)
{
    if (checked)
        setChecked(buttons, ListOrdered, false);
    setListStyle(checked, QTextListFormat::ListDisc);
}

void RichTextEdit::listOrdered(bool checked)
{
    if (checked)
        setChecked(buttons, ListBullet, false);
    setListStyle(checked, QTextListFormat::ListDecimal);
}

void RichTextEdit::setListStyle(bool on, QTextListFormat::Style style)
{
    QTextCursor cursor = textEdit->textCursor();
    cursor.beginEditBlock();
    if (on) {
        // Starting from the present list's format keeps its indentation when only the kind of list
        // changes.
        QTextListFormat f
            = cursor.currentList() ? cursor.currentList()->format() : QTextListFormat();
        f.setStyle(style);
        cursor.createList(f);
    } else {
        // setBlockFormat() replaces the paragraph format, and one that names no list takes the
        // paragraph out of its list. Only the indentation is carried over, so other settings such
        // as the alignment return to their defaults.
        QTextBlockFormat plain;
        plain.setIndent(cursor.blockFormat().indent());
        cursor.setBlockFormat(plain);
    }
    cursor.endEditBlock();
}

void RichTextEdit::increaseIndentation()
{
    changeIndent(1);
}

void RichTextEdit::decreaseIndentation()
{
    changeIndent(-1);
}

void RichTextEdit::changeIndent(int delta)
{
    QTextCursor cursor = textEdit->textCursor();
    cursor.beginEditBlock();
    QTextBlockFormat f = cursor.blockFormat();
    // At indentation 0 a decrease changes nothing, so the value cannot become negative.
    if (f.indent() + delta >= 0)
        f.setIndent(f.indent() + delta);
    cursor.setBlockFormat(f);
    cursor.endEditBlock();
}

// Called with the button id from alignGroup. AlignAbsolute keeps left at the left and right at the
// right in paragraphs that run from right to left, where Qt would otherwise swap them.
void RichTextEdit::textAlign(int id)
{
    switch (id) {
    case Left: textEdit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    case Center: textEdit->setAlignment(Qt::AlignHCenter); break;
    case Right: textEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case Justify: textEdit->setAlignment(Qt::AlignJustify); break;
    default: break;
    }
}

void RichTextEdit::showAlignment(Qt::Alignment alignment)
{
    // 0 stands for no match and leaves the buttons as they are. Checking the matching button is
    // enough, since the exclusive group releases the others.
    int id = 0;
    if (alignment & Qt::AlignLeft)
        id = Left;
    else if (alignment & Qt::AlignHCenter)
        id = Center;
    else if (alignment & Qt::AlignRight)
        id = Right;
    else if (alignment & Qt::AlignJustify)
        id = Justify;
    if (id)
        setChecked(buttons, id, true);
}

void RichTextEdit::showListState(QTextList *list)
{
    // Without a list, or with a style other than disc or decimal, both buttons go off.
    const QTextListFormat::Style style
        = list ? list->format().style() : QTextListFormat::ListStyleUndefined;
    setChecked(buttons, ListBullet, list && style == QTextListFormat::ListDisc);
    setChecked(buttons, ListOrdered, list && style == QTextListFormat::ListDecimal);
}

void RichTextEdit::showFontState(const QFont &font)
{
    // QFontInfo names the family really used on the screen, which can differ from the one asked
    // for. A family not in the box gives index -1, and nothing is selected.
    if (QComboBox *c = combos.value(Fonts))
        c->setCurrentIndex(
            c->findText(QFontInfo(font).family(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (QComboBox *c = combos.value(Fontsize))
        c->setCurrentIndex(c->findText(
            QString::number(font.pointSizeF()), Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Weights above medium count as bold, so semi-bold text checks the button too.
    setChecked(buttons, Bold, font.weight() > QFont::Medium);
    setChecked(buttons, Italic, font.style() != QFont::StyleNormal);
    setChecked(buttons, Underline, font.underline());
    setChecked(buttons, StrikeOut, font.strikeOut());
    if (QComboBox *c = combos.value(Paragraph)) {
        int index = 0;
        // A heading is recognised by its size alone: any 16 point text shows as heading 2, bold or
        // not. The monospace style is tried only when no size fits, and the remaining text shows
        // as standard.
        for (int i = 0; i < 4; ++i)
            if (font.pointSize() == headingSizes[i]) {
                index = i + 1;
                break;
            }
        if (!index && font.fixedPitch() && font.family() == QLatin1String("Monospace"))
            index = 5;
        c->setCurrentIndex(index);
    }
    showListState(textEdit->textCursor().currentList());
}

void RichTextEdit::slotCurrentCharFormatChanged(const QTextCharFormat &format)
{
    showFontState(format.font());
    // A brush that is absent or not fully opaque is passed on as an invalid colour, so the swatch
    // falls back to the palette's colour.
    const QBrush bg = format.background();
    showHighlightColour(bg.isOpaque() && bg.style() != Qt::NoBrush ? bg.color() : QColor());
    const QBrush fg = format.foreground();
    showTextColour(fg.isOpaque() && fg.style() != Qt::NoBrush ? fg.color() : QColor());
}

void RichTextEdit::slotCursorPositionChanged()
{
    // The picture under the cursor is looked at on every move: skipping it inside a list left
    // a picture in a list without its size dialog and its ResizeImage button.
    imageFormat = textEdit->textCursor().charFormat().toImageFormat();
    if (QAbstractButton *b = buttons.value(ResizeImage))
        b->setEnabled(
            imageFormat.isValid() && imageFormat.objectType() == QTextFormat::ImageObject);
    // The items of one list may be aligned each its own way.
    showAlignment(textEdit->alignment());
    QTextList *list = textEdit->textCursor().currentList();
    // The list buttons need no change while the cursor stays in one list or moves to another of
    // the same style. Leaving a list makes list null, which passes this test and switches both
    // buttons off.
    if (trackedList
        && (list == trackedList
            || (list && list->format().style() == trackedList->format().style())))
        return;
    trackedList = list;
    showListState(list);
}

void RichTextEdit::slotClipboardDataChanged()
{
    // Only switches Paste on: a clipboard with other content leaves the button as it was.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (data && (data->hasText() || data->hasImage() || data->hasHtml()))
        if (QAbstractButton *b = buttons.value(Paste))
            b->setEnabled(true);
}

// Shows the HTML in a modal window and takes it over however that window is closed; there is no
// separate button to confirm. setHtml() also clears the undo history. The text field belongs to
// the dialog, so it is read before the dialog is deleted.
void RichTextEdit::textSource()
{
    auto *dialog = new QDialog(this);
    auto *edit = new QPlainTextEdit(dialog);
    auto *grid = new QGridLayout(dialog);
    grid->addWidget(edit, 0, 0, 1, 1);
    edit->setPlainText(textEdit->toHtml());
    dialog->setWindowTitle(tr("Dokumenten Quellcode"));
    dialog->setMinimumWidth(400);
    dialog->setMinimumHeight(600);
    dialog->exec();
    textEdit->setHtml(edit->toPlainText());
    delete dialog;
}

// --- links and pictures

QTextCharFormat RichTextEdit::linkFormat(const QString &href) const
{
    // Being an anchor does not change the look of a character format, so the link colour and the
    // underline are set along with the address.
    QTextCharFormat f;
    f.setAnchor(true);
    f.setAnchorHref(href);
    f.setForeground(QBrush(QApplication::palette().color(QPalette::Link)));
    f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    return f;
}

// Made for merging over a link: since a merge removes nothing, each property that linkFormat()
// sets for the look gets a plain value instead.
QTextCharFormat RichTextEdit::noLinkFormat() const
{
    QTextCharFormat f;
    f.setAnchor(false);
    f.setForeground(QBrush(QApplication::palette().color(QPalette::Text)));
    f.setUnderlineStyle(QTextCharFormat::NoUnderline);
    return f;
}

// Edits the link at the cursor, with its address filled in. Cancelling falls back to that address,
// so an existing link survives, while confirming an empty field removes it.
void RichTextEdit::textLink()
{
    const QTextCharFormat kept = textEdit->currentCharFormat();
    const QString href = kept.anchorHref();
    bool ok = false;
    QString address = InsertLinkDialog::getText(
        this, tr("Link einfügen:"), tr("URL:"), QLineEdit::Normal, href, &ok);
    if (!ok && address.isEmpty())
        address = href;
    QTextCharFormat f;
    if (address.isEmpty()) {
        f = noLinkFormat();
        f.setAnchorHref(QString());
    } else {
        // A bare host name would be read as a relative address; with the scheme in front it names
        // a web page.
        if (!address.startsWith(QLatin1String("http://"))
            && !address.startsWith(QLatin1String("https://")))
            address.prepend(QLatin1String("http://"));
        // The parsed URL serves only as a check: the link gets the text as typed, not the form
        // corrected by the tolerant mode. An invalid address ends here, before the text is
        // touched.
        const QUrl url(address, QUrl::TolerantMode);
        if (!url.isValid()) {
            QMessageBox::information(nullptr, QCoreApplication::applicationName(),
                QStringLiteral("Ungültige URL:") + address, QMessageBox::Ok);
            return;
        }
        f = linkFormat(address);
    }
    applyCharFormat(f);
    // The cursor goes to the end of the document with the format noted before the change;
    // otherwise the next typed characters would continue the new link.
    QTextCursor cursor = textEdit->textCursor();
    cursor.movePosition(QTextCursor::End);
    textEdit->setTextCursor(cursor);
    textEdit->setCurrentCharFormat(kept);
}

// The toggling form: switching off or cancelling both remove the link. A confirmed address goes in
// as typed, without a scheme added or a check.
void RichTextEdit::textLink(bool checked)
{
    QTextCharFormat f;
    bool ok = false;
    if (checked) {
        const QString text = InsertLinkDialog::getText(this, tr("Link einfügen:"), tr("URL:"),
            QLineEdit::Normal, textEdit->currentCharFormat().anchorHref(), &ok);
        if (ok)
            f = linkFormat(text);
    }
    if (!checked || !ok)
        f = noLinkFormat();
    applyCharFormat(f);
}

void RichTextEdit::insertImage()
{
    const QString start = QSettings().value(QStringLiteral("general/filedialog-path")).toString();
    // QFileDialog::getOpenFileName.
    QFileDialog dialog(this, tr("Bild auswählen"), start,
        tr("JPEG (*.jpg);; Gif(*.gif);; PNG (*.png);; BMP (*.bmp);; Alle (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString file = dialog.selectedFiles().value(0);
    if (file.isEmpty())
        return;
    QFile picture(file);
    QImage image;
    // The order matters, as the reader needs the opened file. If either step fails, the user gets
    // the message and the text stays unchanged.
    if (!openRegularFile(picture) || !PictureLimit::readWholeImage(&picture, &image)) {
        QMessageBox::information(this, QCoreApplication::applicationName(),
            tr("Das Bild kann nicht gelesen werden: \"%1\"")
                .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())),
            QMessageBox::Ok);
        return;
    }
    // Only an MTextEdit can embed pictures. The kind of picture is taken from the file name, so
    // "foto.jpg" is passed on as "JPG".
    if (auto *m = qobject_cast<MTextEdit *>(textEdit))
        m->embedImage(image, QFileInfo(file).suffix().toUpper());
}

// Looks through the paragraph at the cursor for the first picture with the name noted in
// imageFormat by slotCursorPositionChanged(), because a paragraph may hold several pictures
// between its pieces of text.
void RichTextEdit::resizeImage()
{
    const QTextBlock block = textEdit->textCursor().block();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        QTextImageFormat f = fragment.charFormat().toImageFormat();
        if (!f.isValid() || f.objectType() != QTextFormat::ImageObject
            || f.name() != imageFormat.name())
            continue;
        // The dialog starts from the stored size, so a picture without a width and a height is
        // left alone.
        if (!(f.width() > 0) || !(f.height() > 0))
            return;
        double w = f.width();
        double h = f.height();
        ResizeImageDialog::getImageSize(this, w, h);
        f.setWidth(w);
        f.setHeight(h);
        // A cursor of its own covers the picture, so the user's cursor and selection stay put. The
        // format comes from the same fragment, so replacing it changes nothing but the size.
        QTextCursor cursor(textEdit->document());
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(f);
        return;
    }
}

// Answers a double-click in the text; with the cursor at no picture it does nothing.
void RichTextEdit::imageModSetting()
{
    if (imageFormat.isValid() && imageFormat.objectType() == QTextFormat::ImageObject)
        resizeImage();
}

// --- ZRRichTextEdit2

ZRRichTextEdit2::ZRRichTextEdit2(QWidget *parent)
    : RichTextEdit(parent)
{
    // The order is fixed: buildForm() fills the maps that the loop reads without a null test, and
    // the buttons must be checkable before setupControls() sets their first state. Each id in the
    // loop therefore needs its entry in the table of buildForm().
    buildForm();
    for (int id : {int(Bold), int(Italic), int(Underline), int(StrikeOut), int(ListBullet),
             int(ListOrdered), int(Left), int(Center), int(Right), int(Justify)}) {
        formatButtons.append(buttons.value(id));
        buttons.value(id)->setCheckable(true);
    }
    combos.value(Fontsize)->setEditable(false);
    combos.value(Fonts)->setEditable(false);
    setupControls();
    MyUI::instance()->styleRichTextEdit2(this, formatButtons);
    retranslate();
}

ZRRichTextEdit2::~ZRRichTextEdit2() = default;

// Builds two tool rows, a divider and the text edit, and registers the controls for the shared
// code. The second row is hidden at the end, yet its controls exist and keep their state; the keys
// for lists and indentation reach them through hiddenButtonFor().
void ZRRichTextEdit2::buildForm()
{
    const double s = MyUI::scale();
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    auto *row1 = new QWidget(this);
    row1->setObjectName(QStringLiteral("widget"));
    auto *horizontalLayout = new QHBoxLayout(row1);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(int(5 * s), 0, 0, 0);
    auto *divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("widget_3"));
    divider->setFixedHeight(1);
    secondRow = new QWidget(this);
    secondRow->setObjectName(QStringLiteral("widget_2"));
    auto *horizontalLayout_2 = new QHBoxLayout(secondRow);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    auto *edit = new MTextEdit(this);
    edit->setObjectName(QStringLiteral("textEdit"));
    edit->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    edit->setLineWidth(0);
    verticalLayout->addWidget(row1);
    verticalLayout->addWidget(divider);
    verticalLayout->addWidget(secondRow);
    verticalLayout->addWidget(edit);

    auto *fonts = new QFontComboBox(row1);
    fonts->setObjectName(QStringLiteral("Fonts"));
    horizontalLayout->addWidget(fonts);
    auto *sizes = new QComboBox(row1);
    sizes->setObjectName(QStringLiteral("Fontsize"));
    horizontalLayout->addWidget(sizes);
    auto *paragraph = new QComboBox(secondRow);
    paragraph->setObjectName(QStringLiteral("Paragraph"));
    paragraph->setEditable(true);
    horizontalLayout_2->addWidget(paragraph);

    // name is both the object name and the key for the tooltip, fallback is the text shown when
    // there is no icon, and first chooses the upper row. The order in the table is the order on
    // the screen.
    struct Item
    {
        const char *name;
        int id;
        const char *icon;
        const char *fallback;
        bool first;
    };
    static const Item table[] = {{"Undo", Undo, "zurueck", "↶", true},
        {"Redo", Redo, "vor", "↷", true}, {"Bold", Bold, "schrift-fett", "B", true},
        {"Italic", Italic, "schrift-kursiv", "I", true},
        {"Underline", Underline, "unterstrichen", "U", true}, {"Left", Left, "links", "⯇", true},
        {"Center", Center, "zentriert", "≡", true}, {"Right", Right, "rechts", "⯈", true},
        {"Justify", Justify, "block", "☰", true}, {"FgColor", FgColor, "", "", true},
        {"Paste", Paste, "einfuegen", "⎘", true}, {"Link", Link, "link", "🔗", true},
        {"Image", Image, "bild", "▣", true}, {"ResizeImage", ResizeImage, "skalieren", "⤡", true},
        {"Apply", Apply, "apply", "✓", true}, {"Cut", Cut, "", "✂", false},
        {"Copy", Copy, "", "⧉", false}, {"StrikeOut", StrikeOut, "", "S", false},
        {"ListBullet", ListBullet, "", "•", false}, {"ListOrdered", ListOrdered, "", "1.", false},
        {"IndentDec", IndentDec, "", "⇤", false}, {"IndentInc", IndentInc, "", "⇥", false},
        {"BgColor", BgColor, "", "", false}, {"Menu", Menu, "", "…", false}};
    for (const Item &entry : table) {
        auto *item = new UtilsItem(entry.first ? row1 : secondRow);
        item->setObjectName(QString::fromLatin1(entry.name));
        Button *b = item->button();
        // The thin divider bar at the right edge of every tool button.
        b->indicatorVisible = true;
        b->indicatorAlignment = Qt::AlignRight;
        b->setCheckable(false);
        // The two colour buttons have neither icon nor text here, because setSwatch() gives them
        // their picture later.
        const QPixmap icon
            = *entry.icon ? IconStore::icon(QString::fromLatin1(entry.icon)) : QPixmap();
        if (!icon.isNull())
            b->pixmap = icon;
        else if (*entry.fallback)
            b->setText(QString::fromUtf8(entry.fallback));
        b->textColor = Qt::black;
        // The stretch pushes the menu button to the right edge, so it has to stay the last entry
        // of the second row.
        if (entry.id == Menu)
            horizontalLayout_2->addStretch(1);
        (entry.first ? horizontalLayout : horizontalLayout_2)->addWidget(item);
        // Actions need the inner button, while the tooltips go on the item around it, so both are
        // kept.
        buttons.insert(entry.id, b);
        items.insert(QString::fromLatin1(entry.name), item);
    }
    horizontalLayout->addStretch(1);
    secondRow->hide();
    textEdit = edit;
    combos.insert(Paragraph, paragraph);
    combos.insert(Fontsize, sizes);
    combos.insert(Fonts, fonts);
    row1->setStyleSheet(backgroundColorStyle(150));
    divider->setStyleSheet(backgroundColorStyle(80));
}

// Finds each control by its object name, so a renamed control loses its tooltip without an error.
// The combo boxes are not in items and are found through findChild().
void ZRRichTextEdit2::retranslate()
{
    static const char *const tips[][2] = {{"Fontsize", "Schriftgröße"},
        {"Undo", "Aktion rückgängig (Strg+Z)"}, {"Redo", "Aktion wiederherstellen"},
        {"Bold", "Fett (Strg+B)"}, {"Italic", "Kursiv (Strg+I)"},
        {"Underline", "Unterstrichen (Strg+U)"}, {"Left", "Text linksbündig ausrichten"},
        {"Center", "Zentrieren"}, {"Right", "Text rechtbündig ausrichten"},
        {"Justify", "Im Blocksatz ausrichten"}, {"FgColor", "Textfarbe"},
        {"Paste", "Einfügen (Strg+V)"}, {"Link", "Link einfügen (Strg+L)"},
        {"Image", "Bild einfügen"}, {"ResizeImage", "Bildgröße verändern"}, {"Apply", "Übernehmen"},
        {"Paragraph", "Absatzformatierung"}, {"Cut", "Ausschneiden (Strg+X)"},
        {"Copy", "Kopieren (Strg+C)"}, {"StrikeOut", "Durchgestrichen"},
        {"ListBullet", "Aufzählungszeichen (Strg+-)"}, {"ListOrdered", "Nummerierung (CTRL+=)"},
        {"IndentDec", "Einzug verkleinern (Strg+,)"}, {"IndentInc", "Einzug vergrößern (Strg+.)"},
        {"BgColor", "Texthervorhebungsfarbe"}, {"Menu", "Sonstige Einstellungen"}};
    for (const auto &tip : tips) {
        const QString name = QString::fromLatin1(tip[0]);
        QWidget *w = items.value(name);
        if (!w)
            w = findChild<QWidget *>(name);
        if (w)
            w->setToolTip(QCoreApplication::translate("ZRRichTextEdit2", tip[1]));
    }
}

// Works on a copy of the text: typing here does not reach the document until apply(). A null
// document is ignored and leaves the earlier one attached. Text still meant for an earlier
// document has to be applied first, because setText() replaces it.
void ZRRichTextEdit2::attachDocument(QTextDocument *doc)
{
    if (!doc)
        return;
    document = doc;
    setText(doc->toHtml());
}

QTextDocument *ZRRichTextEdit2::attachedDocument() const
{
    return document;
}

// Only the attached document receives the added links; the text in the editor stays as it is.
void ZRRichTextEdit2::apply()
{
    if (document)
        document->setHtml(linkifiedHtml());
}

// Ends the work on the document, not the display: it hides QWidget::close() and leaves the widget
// visible with its text. Once the document is dropped, a second call does nothing.
void ZRRichTextEdit2::close()
{
    if (!document)
        return;
    apply();
    document = nullptr;
}

namespace {

// Replaces every match of rx by prefix + the first group + the link made of the second group,
// except where the address already lies inside a link. The editor writes a link as
// <a href="..."><span style="...">text</span></a>, and that span would count as the tag in
// front of an address: a link whose text is an address would get a second link, which
// takes over its target.
QString linkOutsideAnchors(const QString &html, QRegExp rx, const QString &scheme)
{
    // Each range runs from the opening tag to just behind the closing one. For <a href="x">y</a>
    // at 0 the tag is 12 long, the closing tag starts at 13, and the range is 0 to 17 with 17
    // outside. An unclosed link reaches to the end of the text.
    QVector<QPair<int, int>> anchors;
    const QRegExp open(QStringLiteral("<a\\s[^>]*>"));
    for (int at = open.indexIn(html); at >= 0; at = open.indexIn(html, at)) {
        int end = html.indexOf(QLatin1String("</a>"), at + open.matchedLength());
        end = end < 0 ? html.size() : end + 4;
        anchors.append(qMakePair(at, end));
        at = end;
    }
    // Asked about the address, not about the start of the match, because the tag in front may be
    // the closing tag of an earlier link. That tag still lies in the range, while an address right
    // behind it begins exactly at the end and does get its link.
    auto insideAnchor = [&anchors](int position) {
        for (const auto &range : anchors)
            if (position >= range.first && position < range.second)
                return true;
        return false;
    };
    QString result;
    // Everything before this position is already in the result. A skipped match does not move it,
    // so its text is copied unchanged with the next piece.
    int copied = 0;
    for (int at = rx.indexIn(html); at >= 0;) {
        const int length = rx.matchedLength();
        const QString before = rx.cap(1);
        const QString address = rx.cap(2);
        if (!insideAnchor(at + before.size())) {
            result += html.midRef(copied, at - copied);
            result += before + QStringLiteral("<a href=\"") + scheme + address
                + QStringLiteral("\">") + address + QStringLiteral("</a>");
            copied = at + length;
        }
        // The search goes on behind the match, and by at least one character, so that an empty
        // match could not loop forever.
        at = rx.indexIn(html, at + qMax(length, 1));
    }
    result += html.midRef(copied);
    return result;
}

} // namespace

// Runs two passes over the HTML, mail addresses first. The second pass collects the links afresh
// and so leaves alone those the first one made. Both patterns want a blank or a tag in front of
// the address, and that tag may not begin with the letter a.
QString ZRRichTextEdit2::linkifiedHtml() const
{
    QString html = textEdit->toHtml();
    // The whole domain goes into the address: "a@mail.schule.de" cut after "schule" would
    // send the mail nowhere.
    html = linkOutsideAnchors(html,
        QRegExp(QStringLiteral("(<[^a][^>]+>(?:<span[^>]+>)?|\\s)"
                               "([a-zA-Z\\d]+@[a-zA-Z\\d]+(?:\\.[a-zA-Z\\d]+)*\\.[a-zA-Z]+)")),
        QStringLiteral("mailto:"));
    // Local files are never made into links: notes open only web and mail links.
    html = linkOutsideAnchors(html,
        QRegExp(QStringLiteral("(<[^a][^>]+>(?:<span[^>]+>)?|\\s)((?:https?|ftp)://[^\\s'\"<>]+)")),
        QString());
    return html;
}
