#include "shell/MessageWidget.h"

#include "mainwindow/kit/DragMoveCharm.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "shell/Application.h"
#include "ui_HeaderWidget.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScopedValueRollback>

namespace {

// One drag helper for every message box, kept until the program ends.
DragMoveCharm *sharedCharm()
{
    static DragMoveCharm *charm = nullptr;
    if (!charm) {
        charm = new DragMoveCharm;
        static struct Holder
        {
            ~Holder() { delete charm; }
        } holder;
    }
    return charm;
}

int scaled(double value)
{
    return static_cast<int>(value * MyUI::scale());
}

// The parts below the shell ask through this box: the application's one, or a new one.
Messages::Box *applicationMessageBox()
{
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    return app ? app->messageWidget() : nullptr;
}

std::unique_ptr<Messages::Box> newMessageWidget()
{
    return std::make_unique<MessageWidget>();
}

const bool messageWidgetInstalled
    = (Messages::install(&applicationMessageBox, &newMessageWidget), true);

} // namespace

MessageWidget::MessageWidget()
    : QMessageBox(nullptr)
{
    setWindowFlags(
        Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    sharedCharm()->activateOn(this);
    setStyleSheet(styleSheetText());

    textLabel = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    iconLabel = findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
    buttonBox = findChild<QDialogButtonBox *>(QStringLiteral("qt_msgbox_buttonbox"));
    // A disabled label lets presses fall through to the box, so the text starts a drag.
    if (textLabel)
        textLabel->setEnabled(false);
    if (buttonBox)
        buttonBox->setCenterButtons(false);

    header = new HeaderWidget(this);
    header->ui->label->show();
    header->ui->widget->hide();
    header->updateStyle();
}

QString MessageWidget::styleSheetText()
{
    const QString s1 = QStringLiteral("%1px").arg(MyUI::scale());
    return QStringLiteral("QMessageBox, QMessageBox * { ") + backgroundColorStyle(150)
        + QStringLiteral("; border-style: solid; border-width: ") + s1
        + QStringLiteral("; border-color: ") + skinColorText(100) + QStringLiteral("; }")
        + QStringLiteral("QLabel { ") + backgroundColorStyle(103) + QStringLiteral("; ")
        + colorStyle(120) + QStringLiteral("; font: ") + QStringLiteral("%1pt").arg(8)
        + QStringLiteral(" \"Verdana\"; border: none; }") + dialogButtonBoxStyle()
        + pushButtonStyle();
}

int MessageWidget::showWithIcon(QMessageBox::Icon icon, QWidget *parent, const QString &title,
    const QString &text, QMessageBox::StandardButtons buttons)
{
    // At an end the system asked for, a box would hold the program until the system kills it,
    // the settings and the process-id file left as after a crash.
    if (Messages::heldForEnd())
        return Messages::logInsteadOfShowing(title, text, buttons);
    // A message that comes while this box still waits for its answer (a timer, a scene handed
    // over by a second start, a close) gets a box of its own: this one would put it over the
    // text being read, and its second exec() would return at once with no answer.
    if (waiting) {
        // Held by a guard: the parent may take the box with it while it waits.
        QPointer<MessageWidget> other = new MessageWidget;
        const int answer = other->showWithIcon(icon, parent, title, text, buttons);
        delete other;
        return answer;
    }
    setWindowFlags(Qt::WindowStaysOnTopHint);
    setIcon(icon);
    return showMessage(parent, title, text, buttons);
}

int MessageWidget::information(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons)
{
    return showWithIcon(QMessageBox::Information, parent, title, text, buttons);
}

int MessageWidget::question(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons)
{
    return showWithIcon(QMessageBox::Question, parent, title, text, buttons);
}

int MessageWidget::critical(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons)
{
    return showWithIcon(QMessageBox::Critical, parent, title, text, buttons);
}

int MessageWidget::warning(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons)
{
    return showWithIcon(QMessageBox::Warning, parent, title, text, buttons);
}

int MessageWidget::plain(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons)
{
    return showWithIcon(QMessageBox::NoIcon, parent, title, text, buttons);
}

int MessageWidget::showMessage(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons)
{
    setText(text);
    setStandardButtons(buttons);
    setParent(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    arrangeLayout(title);
    const QScopedValueRollback<bool> busy(waiting, true);
    return exec();
}

void MessageWidget::arrangeLayout(const QString &title)
{
    header->ui->label->setText(title);
    // The title also names the window for the window list and accessibility tools.
    setWindowTitle(title);
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (!grid)
        return;
    if (textLabel) {
        textLabel->setContentsMargins(scaled(2), 0, 0, 0);
        textLabel->setIndent(scaled(9));
    }
    grid->setMargin(0);
    grid->setVerticalSpacing(scaled(8));
    grid->setHorizontalSpacing(0);
    setContentsMargins(0, 0, 0, scaled(10));

    grid->addWidget(header, 0, 0, 1, 5);
    grid->setRowStretch(1, 100);
    grid->setRowMinimumHeight(2, scaled(6));
    grid->setColumnMinimumWidth(0, scaled(10));
    if (iconLabel)
        grid->addWidget(iconLabel, 3, 1, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    if (textLabel)
        grid->addWidget(textLabel, 3, 2, 1, 1);
    grid->setRowStretch(4, 100);
    grid->setRowMinimumHeight(5, scaled(6));
    if (buttonBox)
        grid->addWidget(buttonBox, 6, 2, 1, 1);
    grid->setColumnMinimumWidth(4, scaled(10));
}

void MessageWidget::setVisible(bool visible)
{
    QMessageBox::setVisible(visible);
    if (visible) {
        const QPoint corner = geometry().topLeft();
        move(corner - QPoint(1, 1));
        move(corner);
        // The box is shown again and again on the window it got for its first message; without
        // a window manager that window keeps its old place under windows made since.
        raise();
    }
}
