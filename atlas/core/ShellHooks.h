// What core code asks of the program around it: the window to put dialogs over and the way
// to ask the user. The shell installs the window at start and the box through Messages;
// without them core uses a plain message box over no window, so core stays usable from tools
// and tests.
#pragma once

#include <QMessageBox>

class QString;
class QWidget;

namespace ShellHooks {

using TopWidget = QWidget *(*)();

void install(TopWidget topWidget);
void clear();

QWidget *topWidget();
int information(const QString &title, const QString &text, QMessageBox::StandardButtons buttons);

// The short program name that prefixes its translation files ("zr").
QString shortName();

} // namespace ShellHooks
