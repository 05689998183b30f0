/*
 * Keeps one function pointer and calls it anew for each dialog, so the parent is the window that
 * is on top at that moment. With nothing installed the parent is null.
 */
#include "core/ShellHooks.h"

#include "core/Messages.h"

#include <QString>

namespace {
ShellHooks::TopWidget installedTopWidget = nullptr;
} // namespace

void ShellHooks::install(TopWidget topWidget)
{
    installedTopWidget = topWidget;
}

void ShellHooks::clear()
{
    installedTopWidget = nullptr;
}

QWidget *ShellHooks::topWidget()
{
    return installedTopWidget ? installedTopWidget() : nullptr;
}

int ShellHooks::information(
    const QString &title, const QString &text, QMessageBox::StandardButtons buttons)
{
    QWidget *parent = topWidget();
    // An installed box answers in place of QMessageBox.
    if (Messages::Box *box = Messages::shared())
        return box->information(parent, title, text, buttons);
    return QMessageBox::information(parent, title, text, buttons);
}

QString ShellHooks::shortName()
{
    return QStringLiteral("zr");
}
