#include "core/ShellHooks.h"

#include <QString>

namespace {
ShellHooks::TopWidget installedTopWidget = nullptr;
ShellHooks::Information installedInformation = nullptr;
} // namespace

void ShellHooks::install(TopWidget topWidget, Information information)
{
    installedTopWidget = topWidget;
    installedInformation = information;
}

void ShellHooks::clear()
{
    installedTopWidget = nullptr;
    installedInformation = nullptr;
}

QWidget *ShellHooks::topWidget()
{
    return installedTopWidget ? installedTopWidget() : nullptr;
}

int ShellHooks::information(
    const QString &title, const QString &text, QMessageBox::StandardButtons buttons)
{
    QWidget *parent = topWidget();
    if (installedInformation)
        return installedInformation(parent, title, text, buttons);
    return QMessageBox::information(parent, title, text, buttons);
}

QString ShellHooks::shortName()
{
    return QStringLiteral("zr");
}
