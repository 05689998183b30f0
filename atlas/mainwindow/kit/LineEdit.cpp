/*
 * Text inputs that differ from Qt's in how they react to focus and presses. LineEdit and
 * PlainTextEdit announce a press through signalFocus() before the base class handles it, and on
 * gaining focus drop the placeholder text when clearsPlaceholder() permits. LineEdit3 instead
 * turns unwanted focus away.
 */
#include "mainwindow/kit/LineEdit.h"

#include "core/Language.h"

#include <QFocusEvent>

namespace {
// Decides by object names: the parent is "textstyle" or "body_keyboard", or the edit itself has
// ownName. Renaming one of these in a form changes which edits are emptied.
bool clearsPlaceholder(const QWidget *edit, const char *ownName)
{
    const QWidget *parent = edit->parentWidget();
    const QString parentName = parent ? parent->objectName() : QString();
    return parentName == QLatin1String("textstyle") || parentName == QLatin1String("body_keyboard")
        || edit->objectName() == QLatin1String(ownName);
}
} // namespace

LineEdit2::LineEdit2(QWidget *parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

LineEdit::LineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

LineEdit::LineEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

void LineEdit::mousePressEvent(QMouseEvent *event)
{
    emit signalFocus(this, true);
    QLineEdit::mousePressEvent(event);
}

void LineEdit::focusInEvent(QFocusEvent *event)
{
    // The placeholder is real text here and must match exactly, so other content stays.
    if (clearsPlaceholder(this, "lineEdit") && text() == textPlaceholder())
        clear();
    QLineEdit::focusInEvent(event);
}

LineEdit3::LineEdit3(QWidget *parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

void LineEdit3::focusInEvent(QFocusEvent *event)
{
    // Shift+Tab arrives as BacktabFocusReason and a plain setFocus() as OtherFocusReason, so both
    // are turned away.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::TabFocusReason) {
        clearFocus();
        return;
    }
    QLineEdit::focusInEvent(event);
}

PlainTextEdit::PlainTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

void PlainTextEdit::mousePressEvent(QMouseEvent *event)
{
    emit signalFocus(this, true);
    QPlainTextEdit::mousePressEvent(event);
}

void PlainTextEdit::focusInEvent(QFocusEvent *event)
{
    if (clearsPlaceholder(this, "plainTextEdit") && toPlainText() == textPlaceholder())
        clear();
    QPlainTextEdit::focusInEvent(event);
}
