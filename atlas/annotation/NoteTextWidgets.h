// The text widgets of notes and the note editor: the editor's text area that embeds every
// picture it receives as a data URL, the note's read-only body, and the note's title field.
#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QTextBrowser>
#include <QTextEdit>

class MyHtmlLoader;
class QImage;

// "data:image/<n>.<FORMAT>;base64,..." with a line feed after the first character and after
// every 80th one thereafter; an empty string when the picture cannot be written.
QString imageDataUrl(const QImage &image, const QString &format);

class MTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit MTextEdit(QWidget *parent = nullptr);
    ~MTextEdit() override;

    void loadHtml(const QString &html);
    void embedImage(const QImage &image, const QString &format);
    void insertTextFile(const QUrl &url);
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    MyHtmlLoader *htmlLoader() const { return loader; }

    // The loader's time-out for tests; 60 s otherwise.
    static void setLoaderTimeout(int ms);

signals:
    void signalDoubleClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void slotSetNewDoc();

private:
    void startNextHtml();

    MyHtmlLoader *loader = nullptr;
    // HTML pasted while the loader still works on an earlier paste, in order.
    QStringList pendingHtml;
    bool waitCursor = false;
};

class TextBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit TextBrowser(QWidget *parent = nullptr);

signals:
    void signalEdit(int id);
    void signalHoverMoveLink(bool isLink);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

class HeaderLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit HeaderLineEdit(QWidget *parent = nullptr);

signals:
    void signalDoubleClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};
