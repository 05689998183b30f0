// The rich-text editor of notes: drives a text edit and toolbar controls registered under
// fixed control ids, so the logic does not depend on the form. The skinned editor builds the
// form and attaches a note's document; it writes the edited text back with automatic links.
#pragma once

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextImageFormat>
#include <QTextListFormat>
#include <QWidget>

// A widget base holds the editing slots and the state behind them, and a derived class supplies
// the form and the saving. Controls live in two maps by number, so the slots reach a button or
// combo box by lookup and have to cope with one that is absent. The base versions of apply and
// close do nothing; the derived class overrides both. Document and list objects are held through
// guarded pointers, because they can be destroyed while the widget lives on.
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QKeyEvent;
class QMenu;
class QTextDocument;
class QTextEdit;
class QTextList;

class RichTextEdit : public QWidget
{
    Q_OBJECT
public:
    // Values count up from 1, so Undo is 2, Bold is 8 and ResizeImage is 27. A new entry in the
    // middle renumbers all later ones; append it at the end if a plain number is used elsewhere.
    enum Control {
        Paragraph = 1,
        Undo,
        Redo,
        Cut,
        Copy,
        Paste,
        Link,
        Bold,
        Italic,
        Underline,
        StrikeOut,
        ListBullet,
        ListOrdered,
        IndentDec,
        IndentInc,
        FgColor,
        BgColor,
        Fonts,
        Fontsize,
        Image,
        Menu,
        Left,
        Center,
        Right,
        Justify,
        Apply,
        ResizeImage
    };

    explicit RichTextEdit(QWidget *parent = nullptr);
    ~RichTextEdit() override;

    QTextEdit *editor() const { return textEdit; }
    // An unregistered id yields null and adds no entry to the map, so test the result before using
    // it. Combo boxes are in the other map and are not searched here.
    QAbstractButton *button(int id) const { return buttons.value(id); }
    QComboBox *combo(int id) const { return combos.value(id); }

public slots:
    void setText(const QString &text);

protected slots:
    void setPlainText(const QString &text);
    void setHtml(const QString &text);
    void textRemoveFormat();
    void textRemoveAllFormat();
    void textBold();
    void textUnderline();
    void textStrikeout();
    void textItalic();
    void textFamily(const QString &f);
    void textSize(const QString &p);
    void textLink();
    // The overload makes the bare name ambiguous in a pointer-based connect; choose one with
    // qOverload.
    void textLink(bool checked);
    void textStyle(int index);
    void textFgColor();
    void textBgColor();
    void listBullet(bool checked);
    void listOrdered(bool checked);
    void slotCurrentCharFormatChanged(const QTextCharFormat &format);
    void slotCursorPositionChanged();
    void slotClipboardDataChanged();
    void increaseIndentation();
    void decreaseIndentation();
    void insertImage();
    void textSource();
    void textAlign(int id);
    void resizeImage();
    void imageModSetting();
    // Both hooks are virtual, so a connection made in the base class still runs the derived
    // version.
    virtual void apply() { }
    virtual void close() { }

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void setupControls();
    void applyCharFormat(const QTextCharFormat &format);
    void applyColour(QTextFormat::Property brush, const QColor &colour);
    void showFontState(const QFont &font);
    void showTextColour(const QColor &colour);
    void showHighlightColour(const QColor &colour);
    void showAlignment(Qt::Alignment alignment);
    void setListStyle(bool on, QTextListFormat::Style style);
    void changeIndent(int delta);
    void showListState(QTextList *list);
    void setSwatch(int id, const QColor &colour);
    QAbstractButton *hiddenButtonFor(const QKeyEvent *event) const;
    QTextCharFormat linkFormat(const QString &href) const;
    QTextCharFormat noLinkFormat() const;

    QTextEdit *textEdit = nullptr;
    QMap<int, QAbstractButton *> buttons;
    QMap<int, QComboBox *> combos;
    QButtonGroup *alignGroup = nullptr;
    QStringList styleNames;
    int headingSizes[4];
    // Turns null when the list object is destroyed, for instance together with its document, so
    // check it before each use.
    QPointer<QTextList> trackedList;
    QTextImageFormat imageFormat;
    QMenu *menu = nullptr;
};

// There is no Q_OBJECT here, so tr() looks texts up in the RichTextEdit context. Signals or slots
// added to this class need the macro first.
class ZRRichTextEdit2 : public RichTextEdit
{
public:
    explicit ZRRichTextEdit2(QWidget *parent = nullptr);
    ~ZRRichTextEdit2() override;

    void attachDocument(QTextDocument *document);
    QTextDocument *attachedDocument() const;
    void apply() override;
    void close() override;
    void retranslate();
    // The title is accepted and dropped; calling this changes nothing.
    void setNoteTitle(const QString &) { }
    QString linkifiedHtml() const;

private:
    void buildForm();

    QList<QAbstractButton *> formatButtons;
    // The note's document; a note deleted while attached simply detaches it.
    QPointer<QTextDocument> document;
    QWidget *secondRow = nullptr;
    QMap<QString, QWidget *> items;
};
