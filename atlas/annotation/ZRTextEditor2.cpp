/*
 * Builds the note editor window in code, a header above a rich text edit inside nested frames, and
 * ties it to one note at a time. A note enters through setNotizWidget(), which attaches its
 * document to the text edit; title changes go straight to the note's title line. Closing the text
 * edit is the step that ends work on a note, so each path that changes or drops the note calls it.
 */
#include "annotation/ZRTextEditor2.h"

#include "annotation/NotizItem.h"
#include "annotation/RichTextEdit.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "ui_HeaderWidget.h"

#include <QLineEdit>
#include <QSizeGrip>
#include <QVBoxLayout>

ZRTextEditor2::ZRTextEditor2(QWidget *parent)
    : ZRWidget(QStringLiteral("texteditorwidget"), parent)
{
    centerWhenUnplaced = true;
    resize(334, 305);
    setAutoFillBackground(false);
    auto *verticalLayout_1 = new QVBoxLayout(this);
    verticalLayout_1->setObjectName(QStringLiteral("verticalLayout_1"));
    verticalLayout_1->setSpacing(0);
    verticalLayout_1->setContentsMargins(0, 0, 0, 0);
    auto *widget1 = new QWidget(this);
    widget1->setObjectName(QStringLiteral("widget1"));
    verticalLayout_1->addWidget(widget1);
    auto *verticalLayout_6 = new QVBoxLayout(widget1);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    verticalLayout_6->setSpacing(0);
    verticalLayout_6->setContentsMargins(1, 1, 1, 1);
    auto *widget = new QWidget(widget1);
    widget->setObjectName(QStringLiteral("widget"));
    verticalLayout_6->addWidget(widget);
    auto *verticalLayout_4 = new QVBoxLayout(widget);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(1, 1, 1, 1);
    auto *widget_2 = new QWidget(widget);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    widget_2->setAutoFillBackground(false);
    verticalLayout_4->addWidget(widget_2);
    auto *verticalLayout = new QVBoxLayout(widget_2);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    header = new HeaderWidget(widget_2);
    header->setObjectName(QStringLiteral("header"));
    header->setAutoFillBackground(false);
    verticalLayout->addWidget(header);
    m_richTextEdit = new ZRRichTextEdit2(widget_2);
    m_richTextEdit->setObjectName(QStringLiteral("richTextEdit"));
    verticalLayout->addWidget(m_richTextEdit);
    // Comes after the spacing and margins are set, so the layouts are handed over with their final
    // values, including the one-pixel borders of the two middle ones.
    MyUI::instance()->scaleLayouts(
        {verticalLayout_1, verticalLayout_6, verticalLayout_4, verticalLayout});

    header->ui->label->show();
    header->ui->lblClose->show();
    header->ui->lblMinimize->hide();
    header->connectClicked(this);

    sizeGrip = new QSizeGrip(this);

    MyUI::instance()->styleTextEditor2(this);
    retranslate();
}

ZRTextEditor2::~ZRTextEditor2() = default;

// Also called at the end of the constructor, so the header and the text edit must exist by then.
void ZRTextEditor2::retranslate()
{
    m_richTextEdit->retranslate();
    m_richTextEdit->setNoteTitle(QString());
    header->retranslate();
    header->setTitle(tr("Notiz Editor"));
}

void ZRTextEditor2::setNotizWidget(NotizWidget *note)
{
    // What was typed for the note being edited goes into it before the editor takes another
    // (or reloads the same) one; dropping it would lose the teacher's text without a word.
    m_richTextEdit->close();
    // A QPointer, so it turns null by itself if the note is deleted while it is being edited. A
    // null note leaves the text edit closed with no new document attached.
    notiz = note;
    if (note)
        m_richTextEdit->attachDocument(note->document());
}

void ZRTextEditor2::reset()
{
    // Closing must come before the emptying, or the blank text would take the place of the edits
    // still to be written back.
    m_richTextEdit->close();
    m_richTextEdit->setText(QString());
    notiz = nullptr;
}

void ZRTextEditor2::slotClickedItem(int id)
{
    if (id != 5)
        return;
    // With the note already let go, a title change raised while closing finds no note in
    // slotTitleChanged() and is dropped.
    notiz = nullptr;
    m_richTextEdit->close();
    ZRWidget::close();
}

void ZRTextEditor2::slotTitleChanged(const QString &title)
{
    if (notiz)
        notiz->titleLineEdit()->setText(title);
}
