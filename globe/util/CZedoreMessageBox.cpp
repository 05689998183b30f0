#include "util/CZedoreMessageBox.h"

CZedoreMessageBox::CZedoreMessageBox(QMessageBox::Icon icon, const QString &title,
    const QString &text, QMessageBox::StandardButtons buttons, QWidget *parent)
    : QMessageBox(icon, title, text, buttons, parent)
{
}

void CZedoreMessageBox::closeEvent(QCloseEvent *)
{
    // Deliberately empty: the close is accepted and ends the box like its OK button.
}
