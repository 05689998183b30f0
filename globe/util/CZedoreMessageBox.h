#pragma once

#include <QMessageBox>

// The globe's warning box: a close request from the window frame ends it like OK.
class CZedoreMessageBox : public QMessageBox
{
    Q_OBJECT
public:
    CZedoreMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons, QWidget *parent);

protected:
    void closeEvent(QCloseEvent *event) override;
};
