/*
 * Shows a single message in a frameless tool window, whose text can be replaced and read back at
 * any time after construction.
 */
#include "dialogs/base/CQtWaitMessageDialog.h"

#include "ui_CQtWaitMessageDialog.h"

CQtWaitMessageDialog::CQtWaitMessageDialog(QWidget *parent)
    : CQtStandardDialog(parent)
    , mUi(new Ui_CQtWaitMessageDialog)
{
    mUi->setupUi(this);
}

CQtWaitMessageDialog::~CQtWaitMessageDialog() = default;

void CQtWaitMessageDialog::Init()
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
}

void CQtWaitMessageDialog::SetMessage(const char *text)
{
    // Null shows an empty line. Each byte becomes one character, so a UTF-8 umlaut would appear as
    // two.
    mUi->labelMessage->setText(QString::fromLatin1(text ? text : ""));
}

QString CQtWaitMessageDialog::GetMessage() const
{
    return mUi->labelMessage->text();
}

void CQtWaitMessageDialog::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}
