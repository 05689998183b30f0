// The floating note editor window: edits a copy of one note's text and writes it back when
// it applies or closes.
#pragma once

#include "mainwindow/kit/ZRWidget.h"

#include <QPointer>

class HeaderWidget;
class NotizWidget;
class ZRRichTextEdit2;

class ZRTextEditor2 : public ZRWidget
{
    Q_OBJECT
public:
    explicit ZRTextEditor2(QWidget *parent = nullptr);
    ~ZRTextEditor2() override;

    void retranslate();
    void setNotizWidget(NotizWidget *note);
    // Lets go of the note, its edits written back, and empties the editor.
    void reset();
    NotizWidget *notizWidget() const { return notiz; }
    ZRRichTextEdit2 *richTextEdit() const { return m_richTextEdit; }
    HeaderWidget *headerWidget() const { return header; }

public slots:
    void slotClickedItem(int id);

private slots:
    void slotTitleChanged(const QString &title);

private:
    HeaderWidget *header = nullptr;
    ZRRichTextEdit2 *m_richTextEdit = nullptr;
    QPointer<NotizWidget> notiz;
};
