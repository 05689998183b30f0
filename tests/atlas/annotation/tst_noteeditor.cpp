// The note editor: its dialogs, automatic links, writing the text back into a note, and the
// text area taking pasted HTML (pictures from a real server on 127.0.0.1 and from local files)
// and dropped files.
#include "PictureServer.h"
#include "annotation/EditorDialogs.h"
#include "annotation/MyHtmlLoader.h"
#include "annotation/NoteTextWidgets.h"
#include "annotation/NotizItem.h"
#include "annotation/RichTextEdit.h"
#include "annotation/ZRTextEditor2.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"

#include "../../ScreenTools.h"
#include "../../TestTools.h"
#include "../ProgramSkin.h"

#include <QAbstractSpinBox>
#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QtTest>

#include <functional>

namespace {

// Acts on the next modal dialog of type T as soon as it shows.
template <typename T> struct ModalAnswer
{
    // Must exist before the call that opens the dialog: that call blocks in the dialog's own event
    // loop, where this timer goes on firing. Going out of scope ends the answering.
    explicit ModalAnswer(std::function<void(T *)> act)
    {
        timer.setInterval(10);
        // Every dialog that comes is answered once, so that an unexpected second one is
        // counted rather than left waiting.
        QObject::connect(&timer, &QTimer::timeout, [this, act] {
            // The cast gives null when no dialog is open or the open one is of another class. Two
            // answers for different classes can therefore run side by side, each taking only its
            // own dialog.
            auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog == answered)
                return;
            // Noted before acting, since act may run an event loop of its own, and a tick in there
            // must not answer the same dialog again.
            answered = dialog;
            ++count;
            act(dialog);
        });
        timer.start();
    }
    QTimer timer;
    // A QPointer turns null when the dialog is deleted, so a later dialog that happens to get the
    // same address still counts as a new one.
    QPointer<T> answered;
    // Number of dialogs answered so far; tests compare it to prove that a dialog came, or that
    // none did.
    int count = 0;
};

// Looks in QDir::tempPath(), which initTestCase points to this test's own folder, so the list
// holds only what this program made.
QStringList notesFolders()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("notes-*")}, QDir::Dirs);
}

} // namespace

// One picture server and one temporary folder serve all tests; editors, notes and windows are made
// anew in each. A slot ending in "_data" fills the table for the test of the same name, which then
// runs once per row.
class TestNoteEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void resizeDialog_data();
    void resizeDialog();
    void resizeDialogWithoutSizeKeepsNoRatio();
    void resizeDialogKeepsRatioAfterRoundedStep();
    void titleDialogCancelKeepsTitle();
    void linkPrefix_data();
    void linkPrefix();
    void automaticLinks_data();
    void automaticLinks();
    void applyKeepsExistingLinks();
    void editorWritesBackAndCloses();
    void secondNoteKeepsEditsOfTheFirst();
    void scrolledNoteFindsLinkUnderMouse();
    void pastedHtmlEmbedsPicturesOnly();
    void twoPastesWhileLoading();
    void droppedFiles();
    void droppedTextFileEncodings_data();
    void droppedTextFileEncodings();
    void doubleClickOnPictureAsksSize_data();
    void doubleClickOnPictureAsksSize();
    void sizeTextIgnoresNonNumbers();
    void colourKeepsOtherFormatting_data();
    void colourKeepsOtherFormatting();
    void toolButtonsDrawTheirDividerBar();
    void standardDialogsReadable_data();
    void standardDialogsReadable();
    void unreadablePictureIsNamed_data();
    void unreadablePictureIsNamed();
    void listsFromTheKeyboard_data();
    void listsFromTheKeyboard();
    void alignmentButtonsFollowTheCursorInAList();
    void keysAfterClickFromMainWindow();

private:
    // Created with the test object, before TMPDIR changes, so this folder itself still lies in the
    // system's temporary folder.
    QTemporaryDir ownTemp;
    QTemporaryDir served;
    QProcess server;
    QString base;
};

void TestNoteEditor::initTestCase()
{
    // The loader's "notes-*" folders are counted in a temporary folder of this test's own:
    // tests running beside it make theirs in the system's.
    QVERIFY(ownTemp.isValid());
    qputenv("TMPDIR", QFile::encodeName(ownTemp.path()));
    // If Qt did not take the variable, notesFolders would count the folders of other programs, so
    // the run stops here instead.
    QCOMPARE(QDir::tempPath(), QDir::cleanPath(ownTemp.path()));
    QImage image(10, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(served.filePath("remote.png")));
    base = notestest::startPictureServer(server, served.path());
    QVERIFY(!base.isEmpty());
}

void TestNoteEditor::cleanupTestCase()
{
    notestest::stopPictureServer(server);
}

// An empty box name leaves both fields as offered, which shows what the dialog makes of the
// offered size alone. With the ratio kept, a width of 400 out of 800 x 600 gives a height of 400 *
// 600 / 800 = 300.
void TestNoteEditor::resizeDialog_data()
{
    QTest::addColumn<QSizeF>("offered");
    QTest::addColumn<bool>("keepRatio");
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QSizeF>("result");
    QTest::newRow("width keeps ratio")
        << QSizeF(800, 600) << true << "width" << 400.0 << true << QSizeF(400, 300);
    QTest::newRow("height keeps ratio")
        << QSizeF(800, 600) << true << "height" << 300.0 << true << QSizeF(400, 300);
    QTest::newRow("free width") << QSizeF(800, 600) << false << "width" << 400.0 << true
                                << QSizeF(400, 600);
    // The 100 typed before cancelling does not count; the offered size comes back with its
    // fractions cut, 800.7 x 600.2 as 800 x 600.
    QTest::newRow("cancel cuts offered")
        << QSizeF(800.7, 600.2) << true << "width" << 100.0 << false << QSizeF(800, 600);
    // Beyond the largest size the picture keeps its shape, as the ticked box says.
    QTest::newRow("too wide is capped")
        << QSizeF(5000, 1000) << true << "" << 0.0 << true << QSizeF(4000, 800);
    QTest::newRow("too tall is capped")
        << QSizeF(1000, 5000) << true << "" << 0.0 << true << QSizeF(800, 4000);
    // The larger side comes down to 4000 and the other by the same factor: 3024 * 4000 / 4032 =
    // 3000.
    QTest::newRow("phone photo is capped")
        << QSizeF(4032, 3024) << true << "" << 0.0 << true << QSizeF(4000, 3000);
}

void TestNoteEditor::resizeDialog()
{
    QFETCH(QSizeF, offered);
    QFETCH(bool, keepRatio);
    QFETCH(QString, box);
    QFETCH(double, value);
    QFETCH(bool, accept);
    QFETCH(QSizeF, result);
    ModalAnswer<ResizeImageDialog> answer([&](ResizeImageDialog *dlg) {
        QVERIFY(dlg->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(dlg->windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(dlg->okButton()->isEnabled());
        // Ticked or cleared before a value is set, because the box decides whether the other side
        // follows that value.
        dlg->keepRatioBox()->setChecked(keepRatio);
        if (box == "width")
            dlg->widthBox()->setValue(value);
        else if (box == "height")
            dlg->heightBox()->setValue(value);
        (accept ? dlg->okButton() : dlg->cancelButton())->click();
    });
    // getImageSize takes both values by reference: they go in as the offered size and come out as
    // the result. The call returns only after the answer above has clicked a button.
    double w = offered.width();
    double h = offered.height();
    ResizeImageDialog::getImageSize(nullptr, w, h);
    QCOMPARE(answer.count, 1);
    QCOMPARE(QSizeF(w, h), result);
}

// From 0 x 0 no ratio can be formed, so each side must keep its own value. The state of the OK
// button is followed along the way: enabled at 0 x 0 and 50 x 0, disabled at 0 x 30, enabled again
// at 7 x 30.
void TestNoteEditor::resizeDialogWithoutSizeKeepsNoRatio()
{
    ResizeImageDialog dlg(nullptr, 0, 0);
    QVERIFY(dlg.okButton()->isEnabled());
    dlg.widthBox()->setValue(50);
    QCOMPARE(dlg.heightBox()->value(), 0.0);
    QVERIFY(dlg.okButton()->isEnabled());
    dlg.heightBox()->setValue(30);
    QCOMPARE(dlg.widthBox()->value(), 50.0);
    dlg.widthBox()->setValue(0);
    QVERIFY(!dlg.okButton()->isEnabled());
    dlg.widthBox()->setValue(7);
    QVERIFY(dlg.okButton()->isEnabled());
}

void TestNoteEditor::resizeDialogKeepsRatioAfterRoundedStep()
{
    ResizeImageDialog dlg(nullptr, 800, 600);
    // 801 and 802 move the height; 803 gives 602.25, which the box already shows.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(dlg.widthBox(), Qt::Key_Up);
    QCOMPARE(dlg.widthBox()->value(), 803.0);
    QCOMPARE(dlg.heightBox()->value(), 602.0);
    // The third step left the height at 602, so the height box had no change to signal. A guard
    // released only by that signal would still be set here and keep the width at 803. The width
    // has to follow: 603 * 800 / 600 = 804.
    QTest::keyClick(dlg.heightBox(), Qt::Key_Up);
    QCOMPARE(dlg.heightBox()->value(), 603.0);
    QCOMPARE(dlg.widthBox()->value(), 804.0);
}

void TestNoteEditor::titleDialogCancelKeepsTitle()
{
    QWidget parent;
    NotizItem5 item(&parent);
    NotizWidget *note = item.noteWidget();
    note->setTitle(QStringLiteral("Alpen"));
    {
        // The block ends this answer before the second dialog opens; otherwise both answers would
        // act on it.
        ModalAnswer<NotizTitelDialog> answer([](NotizTitelDialog *dlg) {
            dlg->lineEdit->setText(QStringLiteral("Nie"));
            dlg->cancelButton->click();
        });
        note->titleButton()->click();
        QCOMPARE(answer.count, 1);
    }
    QCOMPARE(note->title(), QStringLiteral("Alpen"));
    // Made after the cancelled dialog, so the one signal counted at the end belongs to the
    // accepted title.
    QSignalSpy changed(note, &NotizWidget::signalTitleChanged);
    ModalAnswer<NotizTitelDialog> answer([](NotizTitelDialog *dlg) {
        // The dialog opens with the note's title, not with the "Nie" typed into the cancelled one.
        QCOMPARE(dlg->lineEdit->text(), QStringLiteral("Alpen"));
        dlg->lineEdit->setText(QStringLiteral("Donau"));
        dlg->okButton->click();
    });
    note->titleButton()->click();
    QCOMPARE(note->title(), QStringLiteral("Donau"));
    QCOMPARE(changed.count(), 1);
}

void TestNoteEditor::linkPrefix_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("href");
    QTest::newRow("no scheme") << "example.org"
                               << "http://example.org";
    QTest::newRow("https kept") << "https://example.org"
                                << "https://example.org";
    QTest::newRow("ftp prefixed") << "ftp://example.org"
                                  << "http://ftp://example.org";
}

void TestNoteEditor::linkPrefix()
{
    QFETCH(QString, entered);
    QFETCH(QString, href);
    ZRRichTextEdit2 editor;
    editor.setText(QStringLiteral("Rhein"));
    QTextCursor cursor = editor.editor()->textCursor();
    // The cursor stands inside the word with nothing selected. The first fragment, which begins at
    // "R", must still become the link, so the link cannot just start at the cursor.
    cursor.setPosition(2);
    editor.editor()->setTextCursor(cursor);
    ModalAnswer<InsertLinkDialog> answer([&](InsertLinkDialog *dlg) {
        dlg->lineEdit->setText(entered);
        dlg->okButton->click();
    });
    editor.button(RichTextEdit::Link)->click();
    QCOMPARE(answer.count, 1);
    const QTextBlock block = editor.editor()->document()->firstBlock();
    const QTextCharFormat f = block.begin().fragment().charFormat();
    QVERIFY(f.isAnchor());
    QCOMPARE(f.anchorHref(), href);
    // Typing goes on at the end without the link.
    QVERIFY(editor.editor()->textCursor().atEnd());
    QVERIFY(!editor.editor()->currentCharFormat().isAnchor());
}

void TestNoteEditor::automaticLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hrefs");
    QTest::newRow("mail after blank")
        << "Frage an lehrer@schule.de bitte" << QStringList {"mailto:lehrer@schule.de"};
    QTest::newRow("mail with three-label domain")
        << "Frage an lehrer@mail.schule.de." << QStringList {"mailto:lehrer@mail.schule.de"};
    QTest::newRow("web after blank")
        << "Siehe http://example.org/karte heute" << QStringList {"http://example.org/karte"};
    QTest::newRow("https") << "Siehe https://example.org" << QStringList {"https://example.org"};
    QTest::newRow("file never linked") << "Datei file:///etc/passwd hier" << QStringList {};
    QTest::newRow("after colon not linked") << "Adresse:http://example.org" << QStringList {};
    QTest::newRow("dotted local part not linked") << "an max.muster@schule.de" << QStringList {};
}

void TestNoteEditor::automaticLinks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, hrefs);
    ZRRichTextEdit2 editor;
    editor.setText(text);
    // linkifiedHtml returns the linked text as a new string. Hrefs are collected from it in text
    // order, so a link too many fails the comparison just as one too few does.
    const QString html = editor.linkifiedHtml();
    QStringList found;
    const QRegularExpression rx(QStringLiteral("<a href=\"([^\"]*)\""));
    for (auto it = rx.globalMatch(html); it.hasNext();)
        found << it.next().captured(1);
    QCOMPARE(found, hrefs);
    // The editor's own text is left as it was.
    QVERIFY(!editor.editor()->toHtml().contains("<a href"));
}

// Apply leaves the links a note already has as they are, also where a link's text is an
// address of its own.
void TestNoteEditor::applyKeepsExistingLinks()
{
    QWidget parent;
    NotizItem5 item(&parent);
    NotizWidget *note = item.noteWidget();
    // The text of each existing link is an address other than its target. Linking by text alone
    // would replace the target or nest a second link inside.
    note->textBrowser()->setHtml(QStringLiteral(
        "<p>Siehe <a href=\"http://ziel.example/karte\">http://text.example/</a> oder "
        "<a href=\"mailto:sekretariat@schule.de\">lehrer@schule.de</a>, neu http://neu.example "
        "und hausmeister@schule.de</p>"));
    ZRTextEditor2 window;
    window.show();
    window.setNotizWidget(note);
    // In the second round the links made by the first are existing ones themselves, so applying
    // again must change nothing.
    for (int round = 0; round < 2; ++round) {
        window.richTextEdit()->button(RichTextEdit::Apply)->click();
        QStringList hrefs;
        // Neighbouring characters of equal format form one fragment, so each link adds a single
        // entry to the list.
        for (QTextBlock::iterator it = note->document()->firstBlock().begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                hrefs << it.fragment().charFormat().anchorHref();
        QCOMPARE(hrefs,
            QStringList({"http://ziel.example/karte", "mailto:sekretariat@schule.de",
                "http://neu.example", "mailto:hausmeister@schule.de"}));
        QCOMPARE(note->document()->toPlainText(),
            QStringLiteral("Siehe http://text.example/ oder lehrer@schule.de, neu "
                           "http://neu.example und hausmeister@schule.de"));
        // Loads the note's text, now with the new links, back into the editor for the next round.
        window.richTextEdit()->attachDocument(note->document());
    }
}

void TestNoteEditor::editorWritesBackAndCloses()
{
    QWidget parent;
    NotizItem5 item(&parent);
    NotizWidget *note = item.noteWidget();
    note->textBrowser()->setPlainText(QStringLiteral("alt"));
    ZRTextEditor2 window;
    window.show();
    window.setNotizWidget(note);
    QCOMPARE(window.richTextEdit()->editor()->toPlainText(), QStringLiteral("alt"));
    window.richTextEdit()->editor()->setPlainText(QStringLiteral("neu https://example.org"));
    window.richTextEdit()->button(RichTextEdit::Apply)->click();
    QVERIFY(note->document()->toHtml().contains("<a href=\"https://example.org\""));
    window.richTextEdit()->editor()->setPlainText(QStringLiteral("zuletzt"));
    // This call writes the text back, lets go of the note and hides the window, as the three
    // checks after it show. "zuletzt" was not applied first, so closing alone has to save it.
    window.slotClickedItem(5);
    QCOMPARE(note->document()->toPlainText(), QStringLiteral("zuletzt"));
    QVERIFY(!window.notizWidget());
    QVERIFY(!window.isVisible());
    // With no note attached any more, the same call must leave the former note untouched.
    window.richTextEdit()->editor()->setPlainText(QStringLiteral("danach"));
    window.slotClickedItem(5);
    QCOMPARE(note->document()->toPlainText(), QStringLiteral("zuletzt"));
}

// Opening another note, or the same one again, while one is being edited keeps what was typed.
void TestNoteEditor::secondNoteKeepsEditsOfTheFirst()
{
    QWidget parent;
    NotizItem5 first(&parent);
    NotizItem5 second(&parent);
    first.noteWidget()->textBrowser()->setPlainText(QStringLiteral("eins"));
    second.noteWidget()->textBrowser()->setPlainText(QStringLiteral("zwei"));
    ZRTextEditor2 window;
    window.setNotizWidget(first.noteWidget());
    window.richTextEdit()->editor()->setPlainText(QStringLiteral("geändert"));
    // Changing notes has to store the first text before the second one is loaded; "geändert" was
    // never applied by a button.
    window.setNotizWidget(second.noteWidget());
    QCOMPARE(window.richTextEdit()->editor()->toPlainText(), QStringLiteral("zwei"));
    QCOMPARE(first.noteWidget()->document()->toPlainText(), QStringLiteral("geändert"));
    window.richTextEdit()->editor()->setPlainText(QStringLiteral("zwei und mehr"));
    // For the same note the order matters even more: loading before storing would put the old
    // "zwei" back over what was typed.
    window.setNotizWidget(second.noteWidget());
    QCOMPARE(window.richTextEdit()->editor()->toPlainText(), QStringLiteral("zwei und mehr"));
    QCOMPARE(second.noteWidget()->document()->toPlainText(), QStringLiteral("zwei und mehr"));
}

void TestNoteEditor::scrolledNoteFindsLinkUnderMouse()
{
    QWidget parent;
    parent.resize(600, 600);
    NotizItem5 item(&parent);
    NotizWidget *note = item.noteWidget();
    TextBrowser *browser = note->textBrowser();
    QString html;
    // Forty lines are far more than a note 160 pixels high can show, so the link in the last one
    // can only be reached by scrolling.
    for (int i = 0; i < 40; ++i)
        html += QStringLiteral("<p>Zeile %1</p>").arg(i);
    html += QStringLiteral("<p><a href=\"https://example.org\">Verweis</a></p>");
    browser->setHtml(html);
    note->resize(220, 160);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Set once the window is exposed, because the scroll range is known only after the text has
    // been laid out at its size.
    browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->maximum());
    QVERIFY(browser->verticalScrollBar()->value() > 0);
    QTextCursor link(browser->document());
    link.movePosition(QTextCursor::End);
    link.movePosition(QTextCursor::StartOfBlock);
    // Two characters into "Verweis", so that the point lies well within the link and not on its
    // edge. cursorRect gives viewport coordinates, in which mouse events arrive as well.
    link.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    const QPoint onLink = browser->cursorRect(link).center();
    QVERIFY(browser->viewport()->rect().contains(onLink));
    // The browser has to add the scroll offset to the mouse position. Without it the first move
    // would look up a line near the top of the text and report no link.
    QSignalSpy hover(browser, &TextBrowser::signalHoverMoveLink);
    // A move over the shown link, then one over plain text above it.
    for (const QPoint &pos : {onLink, QPoint(onLink.x(), 4)}) {
        QMouseEvent move(QEvent::MouseMove, pos, browser->viewport()->mapToGlobal(pos),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Sent straight to the viewport, so the test does not depend on where the real mouse
        // pointer is.
        QApplication::sendEvent(browser->viewport(), &move);
    }
    QCOMPARE(hover.count(), 2);
    QCOMPARE(hover.at(0).at(0).toBool(), true);
    QCOMPARE(hover.at(1).at(0).toBool(), false);
}

void TestNoteEditor::pastedHtmlEmbedsPicturesOnly()
{
    QTemporaryDir local;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(local.filePath("karte.png")));
    QFile text(local.filePath("notizen.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("geheim\n");
    // Closed at once so that the text is on disk when the loader opens the file.
    text.close();
    // Taken before the paste; the same list afterwards shows that the loader's private folder was
    // removed again.
    const QStringList foldersBefore = notesFolders();

    ZRRichTextEdit2 editor;
    MTextEdit *edit = qobject_cast<MTextEdit *>(editor.editor());
    QVERIFY(edit);
    QMimeData mime;
    mime.setHtml("<p>A<img src=\"" + base + "/remote.png\">B<img src=\""
        + local.filePath("karte.png") + "\">C<img src=\"" + local.filePath("notizen.txt")
        + "\">D</p>");
    edit->insertFromMimeData(&mime);
    QVERIFY(edit->toPlainText().isEmpty()); // loaded after the paste returned
    QTRY_VERIFY_WITH_TIMEOUT(edit->toHtml().count("data:image/") == 2, 15000);
    const QString html = edit->toHtml();
    QVERIFY2(!html.contains(base), qPrintable(html));
    QVERIFY(!html.contains(local.path()));
    QVERIFY(!html.contains("notizen.txt"));
    // An embedded picture stands in the plain text as one object replacement character. With those
    // removed the four letters must be left in order, also around the dropped tag between C and D.
    QCOMPARE(edit->toPlainText().remove(QChar::ObjectReplacementCharacter), QStringLiteral("ABCD"));
    QCOMPARE(notesFolders(), foldersBefore);
    // A non-null cursor would mean that a busy cursor set for the loading was not taken back, and
    // it would stay over the whole program.
    QVERIFY(!QApplication::overrideCursor());
}

void TestNoteEditor::twoPastesWhileLoading()
{
    ZRRichTextEdit2 editor;
    MTextEdit *edit = qobject_cast<MTextEdit *>(editor.editor());
    edit->loadHtml("<span>eins<img src=\"" + base + "/remote.png\"></span>");
    // This text needs no download and could be ready before the first one. It still has to be
    // inserted after it, as "einszwei" checks.
    edit->loadHtml(QStringLiteral("<span>zwei</span>"));
    // The second text comes last, so once it is there both pastes are done.
    QTRY_VERIFY_WITH_TIMEOUT(edit->toPlainText().contains("zwei"), 15000);
    QCOMPARE(
        edit->toPlainText().remove(QChar::ObjectReplacementCharacter), QStringLiteral("einszwei"));
    QCOMPARE(edit->toHtml().count("data:image/"), 1);
    QVERIFY(!QApplication::overrideCursor());
}

void TestNoteEditor::doubleClickOnPictureAsksSize_data()
{
    // Where across the picture as drawn (its width on screen follows the display's resolution),
    // and how many pixels beyond that.
    QTest::addColumn<double>("across");
    QTest::addColumn<int>("beyond");
    QTest::addColumn<bool>("asksSize");
    QTest::addColumn<bool>("inList");
    // The same three places are tried in plain text and in a list, where the indentation moves the
    // picture to the right.
    for (const bool inList : {false, true}) {
        const char *where = inList ? " in a bulleted list" : "";
        // Both halves are needed: Qt puts the text cursor at the nearer edge, before the picture
        // for a click on the left and behind it for one on the right. Looking only at the
        // character on one side of the cursor would find the picture in just one of the two rows.
        QTest::addRow("left half%s", where) << 0.25 << 0 << true << inList;
        QTest::addRow("right half%s", where) << 0.75 << 0 << true << inList;
        QTest::addRow("word behind the picture%s", where) << 1.0 << 1 << false << inList;
    }
}

void TestNoteEditor::doubleClickOnPictureAsksSize()
{
    QFETCH(double, across);
    QFETCH(int, beyond);
    QFETCH(bool, asksSize);
    QFETCH(bool, inList);
    ZRRichTextEdit2 editor;
    editor.resize(500, 400);
    QTextEdit *edit = editor.editor();
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QTextImageFormat picture;
    picture.setWidth(80);
    picture.setHeight(40);
    picture.setName(imageDataUrl(image, QStringLiteral("PNG")));
    QTextCursor cursor(edit->document());
    // A list as a pasted text brings it: the editor offers no list button of its own.
    if (inList)
        cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText(QStringLiteral("Bild "));
    // The picture takes one character in the text, from position at to at + 1. The cursor
    // rectangles of these two positions later give its left and right edge.
    const int at = cursor.position();
    cursor.insertImage(picture);
    cursor.insertText(QStringLiteral("danach"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QAbstractButton *resize = editor.button(RichTextEdit::ResizeImage);
    QTextCursor before(edit->document());
    before.setPosition(at);
    const QRect left = edit->cursorRect(before);
    QTextCursor after(edit->document());
    after.setPosition(at + 1);
    const int drawn = edit->cursorRect(after).x() - left.x();
    // A picture too narrow, or wrapped onto another line, would make the click positions
    // meaningless.
    QVERIFY(drawn > 10);
    // For a picture drawn 80 pixels wide the rows click 20 or 60 pixels from its left edge, or 81,
    // which is one pixel behind it. Ten pixels above the bottom of the line is still within the
    // picture's height of 40.
    const QPoint pos(left.x() + qRound(across * drawn) + beyond, left.bottom() - 10);
    ModalAnswer<ResizeImageDialog> answer([](ResizeImageDialog *dlg) {
        dlg->widthBox()->setValue(40);
        dlg->okButton()->click();
    });
    // A real double-click begins with a single one, which already places the cursor and sets the
    // state of the button.
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    // The dialog runs within the double-click.
    QTest::mouseDClick(edit->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(answer.count, asksSize ? 1 : 0);
    // The button offers the same as the double-click.
    QCOMPARE(resize->isEnabled(), asksSize);
    QTextCursor check(edit->document());
    // A cursor's character format is that of the character before it, so at + 1 reads the format
    // of the picture.
    check.setPosition(at + 1);
    QCOMPARE(check.charFormat().toImageFormat().width(), asksSize ? 40.0 : 80.0);
    // Behind the picture the word is selected as usual (Qt counts the picture into it).
    QCOMPARE(edit->textCursor().selectedText().contains(QStringLiteral("danach")), !asksSize);
}

void TestNoteEditor::droppedFiles()
{
    QTemporaryDir local;
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QVERIFY(image.save(local.filePath("bild.png")));
    QFile text(local.filePath("text.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    // The length is given because the text contains a null byte, at which a plain C string would
    // end: 12 characters, the null and 6 more make 19. Only the part before the null may reach the
    // note.
    text.write(QByteArray("vor der Null\0danach", 19));
    text.close();
    // A picture cut off in its header, as a broken copy leaves it: no picture to size or keep.
    QFile whole(local.filePath("bild.png"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    // Twenty bytes of a PNG hold the signature, the start of the header chunk and the width, but
    // no longer the height.
    QVERIFY(testtools::writeFileWithFolders(local.filePath("kaputt.png"), whole.read(20)));

    MTextEdit edit;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(local.filePath("kaputt.png")),
        QUrl::fromLocalFile(local.filePath("bild.png")),
        QUrl::fromLocalFile(local.filePath("text.txt")), QUrl("http://example.org/x.png")});
    // Cancelling the size does not cancel the insertion: the picture comes in at its own width of
    // 30.
    ModalAnswer<ResizeImageDialog> answer([](ResizeImageDialog *dlg) { dlg->reject(); });
    QVERIFY(edit.canInsertFromMimeData(&mime));
    edit.insertFromMimeData(&mime);
    // Only the whole picture asks for a size. The broken file and the web address open no dialog
    // and, as the next checks show, leave neither picture nor text behind.
    QCOMPARE(answer.count, 1);
    QCOMPARE(edit.toPlainText().count(QChar::ObjectReplacementCharacter), 1);
    QCOMPARE(edit.toPlainText().remove(QChar::ObjectReplacementCharacter),
        QStringLiteral("vor der Null"));
    const QTextCharFormat f = edit.document()->firstBlock().begin().fragment().charFormat();
    QVERIFY(f.isImageFormat());
    QCOMPARE(f.toImageFormat().width(), 30.0);
    QVERIFY(f.toImageFormat().name().contains(".PNG;base64,"));
}

void TestNoteEditor::droppedTextFileEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString euro = QString::fromUtf8("Größe €");
    // The literal is split before the "e" because a hex escape takes in all hex digits that
    // follow: "\x9fe" would be read as a single, too large character.
    QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xb6\xc3\x9f"
                                         "e \xe2\x82\xac")
                           << euro;
    // The three bytes of the mark in front must not show up as a character in the text.
    QTest::newRow("UTF-8 with mark") << QByteArray("\xef\xbb\xbfGr\xc3\xb6\xc3\x9f"
                                                   "e \xe2\x82\xac")
                                     << euro;
    // The bytes f6 and df do not form valid UTF-8 here, which is how the editor can tell this file
    // apart. In Latin-1 a4 is the currency sign, not the euro.
    QTest::newRow("Latin-1") << QByteArray("Gr\xf6\xdf"
                                           "e \xa4")
                             << QString::fromUtf8("Größe ¤");
}

void TestNoteEditor::droppedTextFileEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir local;
    QVERIFY(testtools::writeFile(local.filePath("notiz.txt"), bytes));
    MTextEdit edit;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(local.filePath("notiz.txt"))});
    edit.insertFromMimeData(&mime);
    QCOMPARE(edit.toPlainText(), text);
}

void TestNoteEditor::sizeTextIgnoresNonNumbers()
{
    ZRRichTextEdit2 editor;
    editor.setText(QStringLiteral("Wort"));
    // The slot is called by name with the text as a size box would deliver it. None of the three
    // texts may leave a size behind, so the check below asks for the property itself and not for
    // its value.
    for (const QString &bad : {QStringLiteral("0"), QStringLiteral("-3"), QStringLiteral("abc")})
        QMetaObject::invokeMethod(&editor, "textSize", Q_ARG(QString, bad));
    const QTextCharFormat f
        = editor.editor()->document()->firstBlock().begin().fragment().charFormat();
    QVERIFY(!f.hasProperty(QTextFormat::FontPointSize));
    // A size with a decimal point is accepted. The test makes no selection, and the word still
    // gets the size.
    QMetaObject::invokeMethod(&editor, "textSize", Q_ARG(QString, QStringLiteral("10.5")));
    const QTextCharFormat g
        = editor.editor()->document()->firstBlock().begin().fragment().charFormat();
    QCOMPARE(g.fontPointSize(), 10.5);
}

void TestNoteEditor::colourKeepsOtherFormatting_data()
{
    // The note's text, the colour button and whether the colour dialog is cancelled.
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("cancel");
    const QString mixed
        = QStringLiteral("<p><b>fett</b> <i>schräg</i> <a href=\"https://example.org\">Verweis</a> "
                         "<span style=\"font-family:'DejaVu Serif'\">Serif</span> normal</p>");
    QTest::newRow("text colour") << mixed << int(RichTextEdit::FgColor) << false;
    QTest::newRow("highlight") << mixed << int(RichTextEdit::BgColor) << false;
    // Here the text has both colours from the start, so that cancelling one dialog can be seen to
    // remove its own colour and leave the other.
    const QString coloured = QStringLiteral(
        "<p><span style=\"color:#00a000; background-color:#a0a000;\"><b>fett</b> "
        "<i>schräg</i> <a href=\"https://example.org\">Verweis</a> "
        "<span style=\"font-family:'DejaVu Serif'\">Serif</span> normal</span></p>");
    QTest::newRow("text colour cancelled") << coloured << int(RichTextEdit::FgColor) << true;
    QTest::newRow("highlight cancelled") << coloured << int(RichTextEdit::BgColor) << true;
}

// Colouring a selection of mixed text changes its colour only: bold, italics, links and fonts
// stay; a cancelled dialog removes the colour and nothing else.
void TestNoteEditor::colourKeepsOtherFormatting()
{
    QFETCH(QString, html);
    QFETCH(int, button);
    QFETCH(bool, cancel);
    ZRRichTextEdit2 editor;
    editor.resize(700, 400);
    editor.setText(html);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTextEdit *edit = editor.editor();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Makes sure that everything is selected before the colour is chosen; a partial selection
    // would leave some words without it.
    QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("fett schräg Verweis Serif normal"));
    QTextDocument *doc = edit->document();
    // The format of a cursor belongs to the character before it, so the position one behind the
    // start of the word reads its first letter.
    auto formatOf = [doc](const QString &word) {
        const QTextCursor found = doc->find(word);
        QTextCursor at(doc);
        at.setPosition(found.selectionStart() + 1);
        return at.charFormat();
    };
    const QStringList words {QStringLiteral("fett"), QStringLiteral("schr"),
        QStringLiteral("Verweis"), QStringLiteral("Serif"), QStringLiteral("normal")};
    // Copies of the formats taken before the change, one per word and in the same order as words.
    QList<QTextCharFormat> before;
    for (const QString &word : words)
        before << formatOf(word);
    const QColor chosen(200, 30, 90);
    ModalAnswer<QColorDialog> answer([&](QColorDialog *dlg) {
        if (cancel) {
            dlg->reject();
            return;
        }
        dlg->setCurrentColor(chosen);
        dlg->accept();
    });
    QAbstractButton *b = editor.button(button);
    // The highlight button sits in the form's hidden second row: its slot stands for it.
    if (button == RichTextEdit::BgColor) {
        QVERIFY(!b->isVisible());
        QMetaObject::invokeMethod(&editor, "textBgColor");
    } else {
        QVERIFY(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QCOMPARE(answer.count, 1);
    // The property the chosen button changes; the other of the two brushes must stay as it was.
    const QTextFormat::Property brush = button == RichTextEdit::FgColor
        ? QTextFormat::ForegroundBrush
        : QTextFormat::BackgroundBrush;
    for (int i = 0; i < words.size(); ++i) {
        const QByteArray word = words.at(i).toUtf8();
        QTextCharFormat f = formatOf(words.at(i));
        if (cancel)
            QVERIFY2(!f.hasProperty(brush), word);
        else
            QCOMPARE(f.brushProperty(brush).color(), chosen);
        // Everything but that colour is as it was.
        QTextCharFormat was = before.at(i);
        // The brush is cleared from both copies, then the formats are compared as a whole. This
        // catches a change in any other property without naming it, and the document itself is not
        // touched.
        f.clearProperty(brush);
        was.clearProperty(brush);
        QVERIFY2(f == was, word);
    }
    // What the mixed text had: each word its own.
    QCOMPARE(formatOf("fett").fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf("normal").fontWeight(), int(QFont::Normal));
    QVERIFY(formatOf("schr").fontItalic());
    QCOMPARE(formatOf("Verweis").anchorHref(), QStringLiteral("https://example.org"));
    QCOMPARE(formatOf("Serif").fontFamily(), QStringLiteral("DejaVu Serif"));
    // The colour that was not asked about has to survive the cancelled dialog.
    if (cancel)
        QVERIFY(formatOf("fett").hasProperty(button == RichTextEdit::FgColor
                ? QTextFormat::BackgroundBrush
                : QTextFormat::ForegroundBrush));
}

// Every tool button of the editor draws the thin divider bar at its right edge.
void TestNoteEditor::toolButtonsDrawTheirDividerBar()
{
    QTemporaryDir dir;
    // Gives entry 90 a colour of its own, in which the bar is then looked for. It is loaded before
    // the editor is made, so the buttons are drawn with it.
    QVERIFY(testtools::writeFile(dir.filePath("colors.txt"), "90\t1,200,3\n"));
    loadSkinColors(dir.filePath("colors.txt"), true);
    ZRRichTextEdit2 editor;
    editor.resize(700, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Enabled buttons: a disabled one draws its whole face faded.
    for (const char *name : {"Bold", "Link", "Apply"}) {
        auto *item = editor.findChild<UtilsItem *>(QLatin1String(name));
        QVERIFY2(item, name);
        const QImage shot = item->button()->grab().toImage();
        // The bar is expected in the last pixel column. The middle of the same row must differ, so
        // a button filled with that colour all over would not pass.
        QCOMPARE(QColor(shot.pixel(shot.width() - 1, 5)), QColor(1, 200, 3));
        QVERIFY(QColor(shot.pixel(shot.width() / 2, 5)) != QColor(1, 200, 3));
    }
}

void TestNoteEditor::standardDialogsReadable_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QByteArray>("dialogClass");
    // Lower bounds on what the inspection has to find. Without them a dialog in which no caption
    // or field was recognised would count as readable.
    QTest::addColumn<int>("minCaptions");
    QTest::addColumn<int>("minFields");
    QTest::newRow("text colour") << int(RichTextEdit::FgColor) << QByteArray("QColorDialog") << 3
                                 << 1;
    QTest::newRow("picture") << int(RichTextEdit::Image) << QByteArray("QFileDialog") << 3 << 1;
    // A link that is no address: the editor says so in a message box of no parent, which only
    // the program's own sheet reaches.
    QTest::newRow("invalid link") << int(RichTextEdit::Link) << QByteArray("QMessageBox") << 1 << 0;
}

// The colour and picture dialogs and the message box open from the editor's dark-and-light
// panels under the program's own style sheet (light captions for dark panels, borderless
// fields): they still draw their captions readable and their text fields framed.
void TestNoteEditor::standardDialogsReadable()
{
    QFETCH(int, button);
    QFETCH(QByteArray, dialogClass);
    QFETCH(int, minCaptions);
    QFETCH(int, minFields);
    // Set up before the window and kept to the end of the test, so that the editor and the dialogs
    // it opens are drawn under the program's style.
    const screentest::ProgramSkin skin;
    QVERIFY(skin.isReady());
    ZRTextEditor2 window;
    window.resize(700, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    screentest::DialogLook look;
    QString opened;
    int seen = 0;
    QTimer timer;
    timer.setInterval(10);
    // ModalAnswer does not fit here: the expected class comes from the table as a name, and the
    // link row passes through a first dialog before the one to inspect.
    connect(&timer, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        // The address asked for first, one the editor cannot take.
        if (auto *link = qobject_cast<InsertLinkDialog *>(dialog)) {
            // An opening bracket in the host begins an IPv6 address; without the closing one the
            // address is invalid. The timer keeps running for the message box that follows.
            link->lineEdit->setText(QStringLiteral("http://[Rhein"));
            link->okButton->click();
            return;
        }
        // Stopped before the wait below, which runs the event loop: another tick would enter this
        // function again for the same dialog.
        timer.stop();
        ++seen;
        opened = QLatin1String(dialog->metaObject()->className());
        if (dialog->inherits(dialogClass) && QTest::qWaitForWindowExposed(dialog))
            look = screentest::dialogLook(dialog);
        // Also done for a dialog of the wrong class, so that the click returns and the comparison
        // of class names can report it.
        static_cast<QDialog *>(dialog)->reject();
    });
    timer.start();
    QAbstractButton *b = window.richTextEdit()->button(button);
    QVERIFY(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
    QTRY_COMPARE(seen, 1);
    QCOMPARE(opened, QLatin1String(dialogClass));
    QVERIFY(look.captions >= minCaptions);
    QVERIFY(look.fields >= minFields);
    QVERIFY2(look.unreadable.isEmpty(), qPrintable(look.unreadable.join(QStringLiteral("; "))));
    QVERIFY2(look.frameless.isEmpty(), qPrintable(look.frameless));
}

void TestNoteEditor::unreadablePictureIsNamed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not a picture") << QByteArray("kein Bild, nur Text\n");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The first 40 bytes still hold the complete header, 8 for the signature and 25 for its chunk.
    // The size of the picture can be read, but none of its pixels.
    QTest::newRow("cut") << png.left(40);
    // A cut JPEG still decodes, its missing part grey; only the decoder's warning tells.
    QImage photo(320, 240, QImage::Format_RGB32);
    // A busy pattern gives the JPEG plenty of pixel data, so that cutting the file in half falls
    // into that data and leaves the header whole.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    QByteArray jpeg;
    QBuffer jpegBuffer(&jpeg);
    jpegBuffer.open(QIODevice::WriteOnly);
    photo.save(&jpegBuffer, "JPG", 90);
    QTest::newRow("cut JPEG") << jpeg.left(jpeg.size() / 2);
}

// "Insert picture" on a file that holds no readable picture: the teacher is told which file
// could not be read, and the note stays as it was.
void TestNoteEditor::unreadablePictureIsNamed()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Bild.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ZRTextEditor2 window;
    window.resize(700, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The whole HTML is kept for comparison, so an empty picture or a changed format would be
    // noticed as well.
    const QString before = window.richTextEdit()->editor()->toHtml();
    ModalAnswer<QFileDialog> choose([&path](QFileDialog *dialog) {
        dialog->selectFile(path);
        // Called by name because accept is protected in QFileDialog, and queued so that it runs
        // from the dialog's loop after this function has returned.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    QString told;
    // Both answers stand ready before the click, since the message box may follow the file dialog
    // within the same call.
    ModalAnswer<QMessageBox> box([&told](QMessageBox *message) {
        told = message->text();
        message->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(window.richTextEdit()->button(RichTextEdit::Image), Qt::LeftButton);
    QTRY_COMPARE(box.count, 1);
    QCOMPARE(choose.count, 1);
    // The path is shown with the separators of the platform, so the expected text converts it too.
    QCOMPARE(told,
        QStringLiteral("Das Bild kann nicht gelesen werden: \"%1\"")
            .arg(QDir::toNativeSeparators(path)));
    QCOMPARE(window.richTextEdit()->editor()->toHtml(), before);
}

// The last row sends the key "=" together with Shift, so the shortcut must not insist on Ctrl
// alone.
void TestNoteEditor::listsFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("style");
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("bullets, Ctrl+-")
        << int(Qt::Key_Minus) << ctrl << int(QTextListFormat::ListDisc);
    QTest::newRow("numbers, Ctrl+=")
        << int(Qt::Key_Equal) << ctrl << int(QTextListFormat::ListDecimal);
    // On a German keyboard "=" is Shift+0.
    QTest::newRow("numbers, Ctrl+Shift+0 giving =")
        << int(Qt::Key_Equal) << int(ctrl | int(Qt::ShiftModifier))
        << int(QTextListFormat::ListDecimal);
}

// The list buttons sit in the editor's hidden second row; their keys still make a list in the
// note, as the program runs it: the editor a window of its own beside the main window, which
// a click into the editor does not activate. The list is kept through closing the editor,
// saving the note and reading it again.
void TestNoteEditor::listsFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, style);
    QWidget main;
    main.resize(800, 600);
    NotizItem5 item(&main);
    NotizWidget *note = item.noteWidget();
    note->textBrowser()->setPlainText(QString());
    ZRTextEditor2 window(&main);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    window.show();
    window.setNotizWidget(note);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // In Qt the shortcut of a hidden button does not fire, so the key has to be handled apart from
    // the button. If the button were visible, the test would no longer show that.
    QVERIFY(
        !window.richTextEdit()
             ->button(key == Qt::Key_Minus ? RichTextEdit::ListBullet : RichTextEdit::ListOrdered)
             ->isVisible());
    // Shortcuts are looked up in the active window, so the keys below need this one to be active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTextEdit *edit = window.richTextEdit()->editor();
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("eins"));
    // Pressed after the first word, it turns that paragraph into a list item; Return then
    // continues the list with the second.
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("zwei"));
    QTextDocument *doc = edit->document();
    // Collects the texts of the blocks that belong to a list of the wanted style. An item that
    // lost its list, or got the other style, is left out and fails the comparison.
    auto listed = [style](QTextDocument *d) {
        QStringList items;
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
            if (b.textList() && b.textList()->format().style() == style)
                items << b.text();
        return items;
    };
    const QStringList both {QStringLiteral("eins"), QStringLiteral("zwei")};
    QCOMPARE(listed(doc), both);
    // The indentation keys of the same hidden row: Ctrl+. in, Ctrl+, out.
    QTest::keyClick(edit, Qt::Key_Period, Qt::ControlModifier);
    QCOMPARE(edit->textCursor().blockFormat().indent(), 1);
    QTest::keyClick(edit, Qt::Key_Comma, Qt::ControlModifier);
    QCOMPARE(edit->textCursor().blockFormat().indent(), 0);
    // The keys must act as commands only; a typed "." or "," would show up in the text of the
    // item.
    QCOMPARE(edit->textCursor().block().text(), QStringLiteral("zwei"));

    // Closed through its header, the editor writes the list into the note.
    auto *close = window.headerWidget()->findChild<QWidget *>(QStringLiteral("lblClose"));
    // The close mark is clicked like a user would do it, so the way from the header to saving the
    // note is covered as well.
    QVERIFY(close && close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(listed(note->document()), both);

    // Saved and read into a new note, then opened in the editor again.
    QDomDocument xml;
    QDomElement element = xml.createElement(QStringLiteral("item"));
    xml.appendChild(element);
    // Writes the note as a child element "notiz" of the given one, from which the second note is
    // read below.
    note->toXml(element, nullptr);
    NotizItem5 again(&main);
    QVERIFY(
        again.noteWidget()->fromXml(element.firstChildElement(QStringLiteral("notiz")), nullptr));
    QCOMPARE(listed(again.noteWidget()->document()), both);
    // The same window is used again after closing; its editor, still held in edit, must take up
    // the new note.
    window.show();
    window.setNotizWidget(again.noteWidget());
    QCOMPARE(listed(edit->document()), both);
}

// After a click on the map (the main window active), a click into the editor's text makes the
// typed text and the menu's keys reach the editor.
void TestNoteEditor::keysAfterClickFromMainWindow()
{
    QWidget main;
    main.resize(800, 600);
    ZRTextEditor2 window(&main);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    main.activateWindow();
    // The click below proves something only if the other window really was the active one before.
    QTRY_COMPARE(QApplication::activeWindow(), &main);
    QTextEdit *edit = window.richTextEdit()->editor();
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("Quelle"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("Quelle"));
    // Ctrl+M takes the bold off the word.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
    // A button's own key clicks it a moment later.
    QTRY_COMPARE(
        edit->document()->begin().begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
    // This key takes effect at once, so the check after it does not wait as the one for bold has
    // to.
    QTest::keyClick(edit, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(
        edit->document()->begin().begin().fragment().charFormat().fontWeight(), int(QFont::Normal));
    QString shown;
    // Answers a dialog of whatever class. If it has no plain text field, shown stays empty and the
    // last check fails, but the dialog is closed in either case.
    ModalAnswer<QDialog> answer([&](QDialog *dlg) {
        if (auto *source = dlg->findChild<QPlainTextEdit *>())
            shown = source->toPlainText();
        dlg->reject();
    });
    QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(answer.count, 1);
    QVERIFY2(shown.contains(QLatin1String("Quelle")), qPrintable(shown));
}

// Moving from a centred to a right-aligned item of the same list checks "Right".
void TestNoteEditor::alignmentButtonsFollowTheCursorInAList()
{
    ZRRichTextEdit2 editor;
    editor.setText(QStringLiteral(
        "<ul><li align=\"center\">eins</li><li align=\"right\">zwei</li></ul><p>drei</p>"));
    QTextEdit *edit = editor.editor();
    QTextCursor cursor(edit->document());
    // Blocks 0 and 1 are the list items, block 2 the paragraph behind them. The order 2, 0, 1
    // makes the step within the list come last, from "Center" to "Right". The buttons are cast to
    // int so that all pairs have one type, as the list in braces requires.
    for (const auto &[block, button] : {std::pair {2, int(RichTextEdit::Left)},
             std::pair {0, int(RichTextEdit::Center)}, std::pair {1, int(RichTextEdit::Right)}}) {
        // One character into the block, so the cursor stands inside its text and not on the border
        // to the block before.
        cursor.setPosition(edit->document()->findBlockByNumber(block).position() + 1);
        edit->setTextCursor(cursor);
        QVERIFY2(editor.button(button)->isChecked(), qPrintable(QString::number(block)));
    }
}

// Makes the QApplication that the widgets need and runs the slots. The moc output is included
// after it because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestNoteEditor)
#include "tst_noteeditor.moc"
