/*
 * Leads from the application context to the active view's drawing controller, and builds and
 * colours the nested frames of a panel. The lookups chain: viewControl() feeds activeView(), which
 * feeds controller(), and a null at one step comes out as null, so callers must check.
 * buildFrames() has to run before colourFrames(), which finds the frames by their object names.
 */
#include "drawing/PanelTools.h"

#include "core/AppContext.h"
#include "core/ProduktContext.h"
#include "drawing/PaintItemManager.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/StyleSheets.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"

#include <QWidget>

namespace panels {

MainWindowHost *mainWindow()
{
    return AppContext::currentMainWindow();
}

ZRViewControl *viewControl()
{
    auto *app = AppContext::instance();
    return app && app->produkt() ? app->produkt()->viewControl() : nullptr;
}

ZRViewObject *activeView()
{
    ZRViewControl *control = viewControl();
    return control ? control->activeView() : nullptr;
}

PaintItemManager *controller()
{
    ZRViewObject *view = activeView();
    return view ? view->drawingController() : nullptr;
}

// Nests the frames by giving each layout one widget that carries the next layout: names[0] goes to
// the panel's own layout, names[3] to the one returned as innerLayout.
Frames buildFrames(QWidget *panel, const char *const names[4])
{
    Frames f;
    QBoxLayout *l0 = boxLayout(QBoxLayout::TopToBottom, panel, names[0], 0);
    QWidget *widget1 = namedWidget(panel, "widget1");
    l0->addWidget(widget1);
    QBoxLayout *l1 = boxLayout(QBoxLayout::TopToBottom, widget1, names[1], 1);
    QWidget *widget = namedWidget(widget1, "widget");
    l1->addWidget(widget);
    QBoxLayout *l2 = boxLayout(QBoxLayout::TopToBottom, widget, names[2], 1);
    QWidget *widget2 = namedWidget(widget, "widget_2");
    l2->addWidget(widget2);
    QBoxLayout *l3 = boxLayout(QBoxLayout::TopToBottom, widget2, names[3], 0);
    f.layouts = {l0, l1, l2, l3};
    f.inner = widget2;
    f.innerLayout = l3;
    return f;
}

void colourFrames(QWidget *panel)
{
    const struct
    {
        const char *name;
        int colour;
    } frames[] = {{"widget1", 110}, {"widget", 90}, {"widget_2", 80}};
    for (const auto &frame : frames) {
        // The #name selector keeps the background on the frame itself instead of spreading it to
        // the widgets inside; a frame that is not found is skipped.
        if (auto *w = panel->findChild<QWidget *>(QLatin1String(frame.name)))
            w->setStyleSheet(QStringLiteral("#%1 { background: %2; }")
                                 .arg(QLatin1String(frame.name), skinColorText(frame.colour)));
    }
}

} // namespace panels
