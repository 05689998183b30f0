#pragma once

#include "core/Messages.h"

#include <QMessageBox>

class HeaderWidget;
class QDialogButtonBox;
class QLabel;

// The one message box of the program: frameless, in the skin colours, with the program's
// own title bar, movable by dragging.
class MessageWidget : public QMessageBox, public Messages::Box
{
    Q_OBJECT
public:
    MessageWidget();

    int information(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override;
    int question(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override;
    int critical(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override;
    int warning(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override;
    int plain(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override;

    int showMessage(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons);
    void arrangeLayout(const QString &title);

    static QString styleSheetText();

    void setVisible(bool visible) override;

    HeaderWidget *header = nullptr;
    QLabel *textLabel = nullptr;
    QLabel *iconLabel = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

private:
    // From exec() until it has returned, also after the answer closed the box.
    bool waiting = false;

    int showWithIcon(QMessageBox::Icon icon, QWidget *parent, const QString &title,
        const QString &text, QMessageBox::StandardButtons buttons);
};
