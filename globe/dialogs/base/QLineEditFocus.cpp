/*
 * A press in the town search field empties it once and never asks for the keyboard; other fields
 * ask on the left button, and QLineEdit still handles the press.
 */
#include "dialogs/base/QLineEditFocus.h"

#include <QMouseEvent>

QLineEditFocus::QLineEditFocus(QWidget *parent)
    : QLineEdit(parent)
{
}

void QLineEditFocus::mousePressEvent(QMouseEvent *event)
{
    if (mDialogType == ETPXDIALOG_TOWNSEARCH) {
        if (!mCleared) {
            clear();
            mCleared = 1;
        }
    } else if (event->button() == Qt::LeftButton) {
        emit SignalActivateKeyboard(this, mButton, mDialogType);
    }
    QLineEdit::mousePressEvent(event);
}

void QLineEditFocus::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
}
