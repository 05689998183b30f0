// What the drawing panels share: the way to the active map view and the nested frames their
// forms are built of.
#pragma once

#include "mainwindow/kit/FormParts.h"

#include <QBoxLayout>

class MainWindowHost;
class PaintItemManager;
class QWidget;
class ZRViewControl;
class ZRViewObject;

namespace panels {

ZRViewControl *viewControl();
ZRViewObject *activeView();
// The drawing controller of the active map view, or null before the views exist.
PaintItemManager *controller();
MainWindowHost *mainWindow();

// The three nested frames of a panel ("widget1" > "widget" > "widget_2"); returns the
// innermost frame's layout. Layout names in order outer to inner.
struct Frames
{
    QList<QLayout *> layouts;
    QWidget *inner = nullptr;
    QBoxLayout *innerLayout = nullptr;
};
Frames buildFrames(QWidget *panel, const char *const names[4]);
// Panel frame colours of the skin.
void colourFrames(QWidget *panel);

} // namespace panels
