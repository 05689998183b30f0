// The atlas main window as the parts it hosts see it: its panels, views and top bar. The
// program's window implements it; the parts never see the window class itself.
#pragma once

#include "mainwindow/kit/MainWindow.h"

class LegendePage;
class MainGraphicsView;
class QButtonGroup;
class QLineEdit;
class SplitViewPage;
class SzeneInputWidget2;
class Toolbar;
class UtilsWidget;
class WirtschaftManager;
class WirtschaftTabMenu;
class ZRHomeWidget;
class ZRLegendeWidget;
class ZRLocatorWidget2;
class ZROptionen;
class ZRResultWidget;
class ZRTabMenu;
class ZRViewObject;
class ZoomWidget;
struct PsdLayerInfoQt;

class MainWindowHost : public MainWindow
{
    Q_OBJECT
public:
    // Ids of the top-bar buttons.
    enum TopBarButton { HomeButton = 0, BrowserButton = 1, MapButton = 2 };

    using MainWindow::MainWindow;

    // Top bar and search field.
    virtual QButtonGroup *topBarButtons() = 0;
    virtual QLineEdit *searchLineEdit() const = 0;
    virtual void runSearch(const QString &text) = 0;
    virtual SzeneInputWidget2 *szeneInputForm() = 0;

    // Map views.
    virtual bool isNormalViewPage() const = 0;
    virtual SplitViewPage *splitViewPage() const = 0;
    virtual MainGraphicsView *mapView() const = 0;
    virtual MainGraphicsView *splitGraphicsView1() const = 0;
    virtual MainGraphicsView *splitGraphicsView2() const = 0;
    virtual void showMapIfNoWindowOpen(const QString &name) = 0;
    virtual void setNavigationEnabled(bool enabled) = 0;
    virtual void closeUbersichten() = 0;
    virtual void updateForActiveView(ZRViewObject *view, bool reselect) = 0;
    virtual void openCoachLink(const QString &mapId) = 0;

    // Floating panels and tool windows, created on first use.
    virtual Toolbar *toolbar() = 0;
    virtual bool hasToolbar() const = 0;
    virtual ZRLocatorWidget2 *locatorWidget() = 0;
    virtual ZoomWidget *zoomWidget() = 0;
    virtual UtilsWidget *utilsWidget() = 0;
    virtual bool hasUtilsWidget() const = 0;
    virtual void setMeasureToolEnabled(bool enabled) = 0;
    virtual void setToolWindowsVisible(bool visible) = 0;
    virtual ZRTabMenu *tabMenu() = 0;
    virtual bool hasTabMenu() const = 0;
    virtual void resizeTabMenu(int tab) = 0;
    virtual ZRLegendeWidget *legendeWidget() = 0;
    virtual bool hasLegendeWidget() const = 0;
    virtual LegendePage *legendePage(int index) = 0;
    virtual ZRResultWidget *resultWidget() = 0;
    virtual bool hasResultWidget() const = 0;
    virtual ZRHomeWidget *homeWidget() = 0;
    virtual bool isHomeWindowVisible() const = 0;
    virtual ZROptionen *optionen() = 0;
    virtual WirtschaftManager *wirtschaftManager() = 0;
    virtual WirtschaftTabMenu *wirtschaftTabMenu() = 0;
    // Look into the economy menu only when it exists (never create it).
    virtual QWidget *economyMenuChild(const QString &name) const = 0;
    virtual QWidget *economyMenuPage() const = 0;

public slots:
    virtual void slotTopBarButtonClicked(int id) = 0;
    virtual void slotIndexValueChanged(int index, int value) = 0;
    virtual void slotSuchen() = 0;
    virtual void slotShowLargeLegendeItem(const PsdLayerInfoQt *entry) = 0;
};
