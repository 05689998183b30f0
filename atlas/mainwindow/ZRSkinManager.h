#pragma once

#include "mainwindow/ZRMainWidget.h"

class MainGraphicsView;
class SplitViewPage;
class Toolbar;
class ZRLocatorWidget2;
class ZRViewObject;

// The atlas main window while an edition runs: one map view, or two on the split page, under
// the top bar; it builds itself for the running edition once the catalogue is loaded.
class ZRSkinManager : public ZRMainWidget
{
    Q_OBJECT
public:
    ZRSkinManager(QWidget *parent, ZRProdukt *produkt);

    void retranslate() override;
    QString windowTitleText() const;

    bool isNormalViewPage() const;
    SplitViewPage *splitViewPage() const;
    MainGraphicsView *mapView() const;
    MainGraphicsView *splitGraphicsView1() const;
    MainGraphicsView *splitGraphicsView2() const;
    int topBarHeight() const;
    void showMapIfNoWindowOpen(const QString &name);
    void setNavigationEnabled(bool enabled);
    void setViewsSuspended(bool suspended);
    bool isInitialised() const { return initialised; }

    // Toolbar, navigator panel and the toolbar's commands (ZRSkinManagerCommands.cpp)
    Toolbar *toolbar();
    ZRLocatorWidget2 *locatorWidget();
    void updateForActiveView(ZRViewObject *view, bool reselect);
    void updateToolbarForMap(ZRViewObject *view);
    void openCoachLink(const QString &mapId);
    // Writes the hand-off file of the active view's map and hands it to the globe program.
    void showInGlobe();
    static QString coachAddress(
        const QString &link, const QString &user, const QString &salt, qint64 secondsSinceEpoch);
    // The private folder command 11 writes into and the globe program's path.
    static QString globeProgramPath();
    int blendIndex = 0;

    // Floating panels shown and hidden together (ZRSkinManagerCommands.cpp).
    void setPanelsVisible(bool visible, bool keepToolbar);
    // Hides the panels while another window covers the map, or brings them back.
    void setToolWindowsVisible(bool visible);

private:
    void fillScreenWhenMaximized();

signals:
    void signalInitialized();

protected:
    void changeEvent(QEvent *event) override;

public slots:
    void slotInitialize();
    void slotStart();
    void slotTopBarButtonClicked(int id);
    void slotToolbarClicked(int id);

private:
    void splitOn();
    void splitOff();
    void removeSnapshotFrame();
    void setOrientation(int command);
    void restoreSceneLayout();
    void openBrowserIfHidden();
    void showMapPage(int page);

    Toolbar *m_toolbar = nullptr;
    ZRLocatorWidget2 *m_locatorWidget = nullptr;
    // Once per run: the first hide request is ignored until the panels were shown once.
    bool m_firstHideIgnored = true;
};
