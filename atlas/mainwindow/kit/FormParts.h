// Pieces of the forms built in code (toolbar, tool panels): named layouts and widgets, as the
// Designer forms would name them.
#pragma once

#include <QBoxLayout>

class QWidget;

// A box layout without spacing and with the same margin on every side.
QBoxLayout *boxLayout(
    QBoxLayout::Direction direction, QWidget *owner, const char *name, int margin);
QWidget *namedWidget(QWidget *parent, const char *name);
