/*
 * Supplies the text widgets of notes and the encoder that turns a picture into a data URL. In the
 * editor, pasted or dropped content is sorted by kind: pictures go through embedImage, text files
 * through insertTextFile, and HTML waits in pendingHtml until MyHtmlLoader has worked on it and
 * slotSetNewDoc inserts the result. One loader serves the editor, so several pastes run one after
 * another under a single wait cursor. The browser and the title field mostly turn mouse events
 * into signals for the note around them.
 */
#include "annotation/NoteTextWidgets.h"

#include "annotation/EditorDialogs.h"
#include "annotation/MyHtmlLoader.h"
#include "core/FileHelpers.h"
#include "imagelib/PictureLimit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCodec>
#include <QTimer>

#include <cstdlib>

namespace {

// Shared by all editors and read when an editor creates its loader, so a change does not reach a
// loader that already exists.
int loaderTimeoutMs = MyHtmlLoader::defaultTimeoutMs;

} // namespace

// Encodes the picture in the given format, or as PNG when Qt has no writer for it. The format name
// is compared in lower case, as Qt lists it, and written in upper case into the URL.
QString imageDataUrl(const QImage &image, const QString &format)
{
    QString fmt = format.toUpper();
    // A picture in a format we cannot write (GIF) is kept as PNG rather than lost.
    if (!QImageWriter::supportedImageFormats().contains(fmt.toLower().toLocal8Bit()))
        fmt = QStringLiteral("PNG");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, fmt.toLocal8Bit().constData(), -1);
    const QString base64 = QString::fromLatin1(bytes.toBase64());
    QString wrapped;
    wrapped.reserve(base64.size() + base64.size() / 80 + 2);
    // The test is on the index, so 200 characters get line feeds after characters 1, 81 and 161.
    for (int i = 0; i < base64.size(); ++i) {
        wrapped += base64.at(i);
        if (i % 80 == 0)
            wrapped += QLatin1Char('\n');
    }
    // The number before the format comes from std::rand, so encoding the same picture again
    // normally gives a different URL.
    return QStringLiteral("data:image/%1;base64,%2")
        .arg(QStringLiteral("%1.%2").arg(std::rand()).arg(fmt), wrapped);
}

// --- MTextEdit

void MTextEdit::setLoaderTimeout(int ms)
{
    loaderTimeoutMs = ms;
}

MTextEdit::MTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    qDebug() << "'textedit' hello";
}

// An override cursor is application-wide and would outlive this widget, so it is taken back here.
// The loader has no parent and is deleted by hand, which also ends a running download.
MTextEdit::~MTextEdit()
{
    if (waitCursor)
        QApplication::restoreOverrideCursor();
    delete loader;
}

// Queues the HTML and returns; the text appears later, in slotSetNewDoc, at the place the cursor
// has by then.
void MTextEdit::loadHtml(const QString &html)
{
    // Override cursors stack up, so the flag makes sure that several pastes push one cursor and
    // the last one removes it.
    if (!waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor = true;
    }
    if (!loader) {
        loader = new MyHtmlLoader;
        loader->setTimeout(loaderTimeoutMs);
        connect(loader, &MyHtmlLoader::signalLoadedFlush, this, &MTextEdit::slotSetNewDoc);
        loader->setDownloadFolder(
            QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QLatin1Char('/'));
    }
    pendingHtml.append(html);
    if (!loader->isRunning())
        startNextHtml();
}

// Call this only while the loader is idle: setHtml and start ignore a call during a run, and the
// entry taken from the list here would be lost.
void MTextEdit::startNextHtml()
{
    if (pendingHtml.isEmpty() || !loader)
        return;
    loader->setHtml(pendingHtml.takeFirst());
    loader->start();
}

// Inserts the finished HTML at the cursor and keeps the rest of the document. The wait cursor
// stays until no HTML is pending.
void MTextEdit::slotSetNewDoc()
{
    textCursor().insertHtml(loader->html());
    setLineWrapColumnOrWidth(lineWrapColumnOrWidth());
    if (!pendingHtml.isEmpty()) {
        // Started from the event loop, as this slot still runs inside the loader's own signal.
        QTimer::singleShot(0, this, &MTextEdit::startNextHtml);
        return;
    }
    if (waitCursor) {
        QApplication::restoreOverrideCursor();
        waitCursor = false;
    }
}

// Inserts the picture at the cursor as a data URL. It is scaled before encoding, so the embedded
// data has the size that is shown.
void MTextEdit::embedImage(const QImage &source, const QString &format)
{
    QImage image = source;
    double w = image.width();
    double h = image.height();
    ResizeImageDialog::getImageSize(this, w, h);
    // The sizes are compared and used as whole numbers, cut off rather than rounded: 199.7 counts
    // as 199. Both sides are taken as they are, so the proportions can change.
    if (int(w) != image.width() || int(h) != image.height())
        image = image.scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QTextImageFormat imageFormat;
    imageFormat.setWidth(image.width());
    imageFormat.setHeight(image.height());
    imageFormat.setName(imageDataUrl(image, format));
    textCursor().insertImage(imageFormat);
}

void MTextEdit::insertTextFile(const QUrl &url)
{
    QFile file(url.toLocalFile());
    if (!openRegularFile(file, QIODevice::ReadOnly | QIODevice::Text))
        return;
    QByteArray bytes = file.readAll();
    // Text ends at the first zero byte; whatever follows is dropped.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // Text files of this system are UTF-8; older ones are Latin-1, which is kept for every
    // file that is no valid UTF-8.
    QTextCodec::ConverterState state;
    const QString utf8
        = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // remainingChars catches a file that ends inside a character. A lone byte E4, "ä" in Latin-1,
    // starts a UTF-8 sequence that never ends, so the file is read as Latin-1.
    const bool isUtf8 = state.invalidChars == 0 && state.remainingChars == 0;
    textCursor().insertText(isUtf8 ? utf8 : QString::fromLatin1(bytes));
}

bool MTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasImage() || source->hasUrls() || source->hasText() || source->hasHtml()
        || QTextEdit::canInsertFromMimeData(source);
}

// A picture in the data wins over URLs, and plain text goes to the base class. HTML that comes
// along with a picture or with URLs is loaded in addition.
void MTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (source->hasImage()) {
        embedImage(qvariant_cast<QImage>(source->imageData()), QStringLiteral("PNG"));
    } else if (source->hasUrls()) {
        const QList<QUrl> urls = source->urls();
        for (const QUrl &url : urls) {
            // Only local files are read; other addresses are no files to take in.
            if (!url.isLocalFile())
                continue;
            const QString path = url.toLocalFile();
            // The suffix decides how a file is taken in: one that Qt can read as a picture is
            // embedded or, if reading fails, skipped; any other file, or one without a suffix, is
            // inserted as text.
            const QString suffix = QFileInfo(path).suffix().toLower();
            if (!suffix.isEmpty()
                && QImageReader::supportedImageFormats().contains(suffix.toLatin1())) {
                QFile file(path);
                QImage image;
                // A picture that cannot be read is no empty picture to size and keep.
                if (openRegularFile(file) && PictureLimit::readWholeImage(&file, &image))
                    embedImage(image, suffix.toUpper());
            } else
                insertTextFile(url);
        }
    } else if (!source->hasHtml()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    if (source->hasHtml()) {
        const QString html = source->html();
        // The HTML is copied out first because the mime data need not outlive this call. With
        // `this` as context the delayed call is dropped if the editor is gone.
        QTimer::singleShot(0, this, [this, html] { loadHtml(html); });
    }
}

void MTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The picture under the mouse, not the character before the cursor: a press on a
    // picture's left half puts the cursor in front of it.
    const QTextCursor nearest = cursorForPosition(event->pos());
    const int x = event->pos().x();
    // Turns the nearest cursor position into the index of the character under the mouse. For a 100
    // pixel picture at index 4 whose left edge is at x = 20, a press at 30 gives position 4 and
    // index 4; a press at 90 gives position 5 at x = 120, and so index 4 again.
    const int index = x >= cursorRect(nearest).x() ? nearest.position() : nearest.position() - 1;
    if (index >= 0 && document()->characterAt(index) == QChar::ObjectReplacementCharacter) {
        QTextCursor onPicture(document());
        onPicture.setPosition(index);
        const int left = cursorRect(onPicture).x();
        onPicture.setPosition(index + 1);
        // charFormat describes the character before the cursor, so the cursor has to stand behind
        // the picture here.
        const QTextImageFormat format = onPicture.charFormat().toImageFormat();
        int right = cursorRect(onPicture).x();
        if (right <= left) // the line wraps behind the picture
            right = left + int(format.width());
        // The edges are checked because cursorForPosition also returns the nearest position for a
        // press in the empty space beside a line.
        if (format.isValid() && format.objectType() == QTextFormat::ImageObject && x >= left
            && x < right) {
            // Behind the picture, where the editor's picture commands look for it.
            setTextCursor(onPicture);
            event->accept();
            emit signalDoubleClick();
            return;
        }
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

// Asks for the keyboard focus back as soon as it is lost, after the base class has handled the
// loss.
void MTextEdit::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    if (event->type() == QEvent::FocusOut)
        setFocus(Qt::OtherFocusReason);
}

// --- TextBrowser

TextBrowser::TextBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
}

// The 3 is the id under which NotizWidget::slotClickedItem opens the editor, the same as for the
// pen label.
void TextBrowser::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit signalEdit(3);
    QTextEdit::mouseDoubleClickEvent(event);
}

void TextBrowser::mouseMoveEvent(QMouseEvent *event)
{
    // The layout works in document coordinates: a scrolled note adds its scroll offset.
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // With the note scrolled down by 200, a mouse at y = 30 looks up the link at y = 230.
    const QString href = document()->documentLayout()->anchorAt(QPointF(event->pos() + offset));
    emit signalHoverMoveLink(!href.isEmpty());
    QTextBrowser::mouseMoveEvent(event);
}

// --- HeaderLineEdit

HeaderLineEdit::HeaderLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

// The ignored press goes on to the parent widget, so the note around the title gets it;
// mouseMoveEvent does the same for the drag.
void HeaderLineEdit::mousePressEvent(QMouseEvent *event)
{
    event->ignore();
    deselect();
}

void HeaderLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit signalDoubleClick();
    QLineEdit::mouseDoubleClickEvent(event);
    // The base class selects the word under the mouse, which is undone here.
    deselect();
}

void HeaderLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    event->ignore();
    deselect();
}

// QLineEdit selects its whole text when focus comes by the Tab key, so the selection is cleared
// afterwards.
void HeaderLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    deselect();
}
