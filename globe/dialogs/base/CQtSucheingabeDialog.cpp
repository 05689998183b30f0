/*
 * Builds the search form in code and keeps it at a stored offset from a point the caller supplies.
 * The constructor creates the edit; Init then turns the widget into a tool window, records the
 * offset and connects Return. That signal carries no text, so GetText reads the entry.
 */
#include "dialogs/base/CQtSucheingabeDialog.h"

#include "dialogs/base/QLineEditFocus.h"
#include "util/TextTable.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

QString sucheTr(const char *text)
{
    return QCoreApplication::translate("CQtSucheingabeDialog", text);
}

} // namespace

CQtSucheingabeDialog::CQtSucheingabeDialog(QWidget *parent)
    : CQtStandardDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CQtSucheingabeDialog"));
    setWindowModality(Qt::NonModal);
    resize(162, 20);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    setStyleSheet(QString());
    lineEditSuche = new QLineEditFocus(this);
    lineEditSuche->setObjectName(QStringLiteral("lineEditSuche"));
    lineEditSuche->setGeometry(0, 0, 162, 20);
    lineEditSuche->setFocusPolicy(Qt::ClickFocus);
    setWindowTitle(sucheTr("Dialog"));
    lineEditSuche->setPlaceholderText(sucheTr("Suchen..."));
    QMetaObject::connectSlotsByName(this);
}

void CQtSucheingabeDialog::Init(int x, int y, int dx, int dy)
{
    // Changing window flags hides a visible widget, so show it after Init.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_Moved, true);
    lineEditSuche->mDialogType = ETPXDIALOG_TOWNSEARCH;
    mOffsetX = dx;
    mOffsetY = dy;
    MoveTo(x + dx, y + dy);
    // Each Init call adds another connection; a second would run the slot twice per Return.
    if (mParent)
        connect(lineEditSuche, SIGNAL(returnPressed()), mParent, SLOT(SlotSucheOkButton()));
}

void CQtSucheingabeDialog::MoveToOffset(int x, int y)
{
    // After Init(100, 50, 10, 5), MoveToOffset(200, 80) lands at (210, 85).
    MoveTo(x + mOffsetX, y + mOffsetY);
}

QString CQtSucheingabeDialog::GetText() const
{
    return lineEditSuche->text();
}

void CQtSucheingabeDialog::SetLanguage(int language)
{
    CQtStandardDialog::SetLanguage(language);
    // The leading :: is needed because the member GetText() hides the text table's function.
    lineEditSuche->setPlaceholderText(QString::fromUtf8(::GetText(2600)));
}

void CQtSucheingabeDialog::changeEvent(QEvent *event)
{
    CQtStandardDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(sucheTr("Dialog"));
        // Typed text is lost on a language change.
        lineEditSuche->clear();
        lineEditSuche->setPlaceholderText(sucheTr("Suchen..."));
    }
}
