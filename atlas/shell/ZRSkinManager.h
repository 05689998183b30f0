#pragma once

#include "shell/ZRMainWidget.h"

#include <QMap>
#include <QTimer>

class KartenDLWidget3;
class LegendePage;
class MainGraphicsView;
class NotizWidget;
class WidgetSelection;
class ZRTextEditor2;
struct PsdLayerInfoQt;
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

    bool isNormalViewPage() const override;
    SplitViewPage *splitViewPage() const override;
    MainGraphicsView *mapView() const override;
    MainGraphicsView *splitGraphicsView1() const override;
    MainGraphicsView *splitGraphicsView2() const override;
    int topBarHeight() const;
    void showMapIfNoWindowOpen(const QString &name) override;
    void setNavigationEnabled(bool enabled) override;
    void closeUbersichten() override;
    void setViewsSuspended(bool suspended);
    bool isInitialised() const { return initialised; }

    // Toolbar, navigator panel and the toolbar's commands (ZRSkinManagerCommands.cpp)
    Toolbar *toolbar() override;
    bool hasToolbar() const override { return m_toolbar != nullptr; }
    ZRLocatorWidget2 *locatorWidget() override;
    void updateForActiveView(ZRViewObject *view, bool reselect) override;
    void updateToolbarForMap(ZRViewObject *view);
    void openCoachLink(const QString &mapId) override;
    // Writes the hand-off file of the active view's map and hands it to the globe program.
    void showInGlobe();
    static QString coachAddress(
        const QString &link, const QString &user, const QString &salt, qint64 secondsSinceEpoch);
    // The private folder command 11 writes into and the globe program's path.
    static QString globeProgramPath();
    int blendIndex = 0;

    // Legend pages and the panels that show them (ZRSkinManagerLegend.cpp).
    LegendePage *legendePage(int index) override;
    void refreshLegendPanels(ZRViewObject *view);
    void resizeTabMenu(int tab) override;
    static bool isLegendEnlarged();
    // Reads the edition's map symbols into the "Signaturen" panel.
    void prepareEconomyMaps();

    // Floating panels shown and hidden together (ZRSkinManagerPanels.cpp).
    void setPanelsVisible(bool visible, bool keepToolbar);
    // Hides the panels while another window covers the map, or brings them back.
    void setToolWindowsVisible(bool visible) override;
    void arrangePanels(bool force);
    WidgetSelection *widgetSelection();
    bool hasWidgetSelection() const { return m_widgetSelection != nullptr; }
    void showWidgetSelection();
    void saveToolWindowState();
    // The note editor window, and the notes' way to it.
    ZRTextEditor2 *textEditor();
    void resetTextEditor();
    void editNote(NotizWidget *note);
    void closeTextEditor();
    void connectNoteEditor();
    // Search field, page numbers and help (ZRSkinManagerPanels.cpp).
    void runSearch(const QString &text) override;
    // The download page reports here when new material has been taken over.
    void connectDownloadPage(KartenDLWidget3 *page);
    // The home window's parts of start-up and of the top bar (ZRSkinManagerHome.cpp).
    // Closes the home window when it is open, else shows it; true when it was shown.
    bool toggleHomeWindow();
    void checkForUpdatesAtStart();
    void endDownloadAtStart();
    void reportDownloadDone();
    void closeHomeWindowAtStart();
    // Views that show the map reload it (its files are about to be replaced).
    void reloadViewsShowing(const QString &mapId);
    QString openPage(const QString &text);
    void showDoublePage(const QString &mapId);
    static QString paddedPageNumber(const QString &text);
    QString helpFilePath() const;
    bool openHelp();
    QString lastOpenedPage;
    QString lastSearchTerm;

private:
    void fillScreenWhenMaximized();
    void openBrowserAtStart();
    // Opens the scene given at start or the last scene; true when one was loaded.
    bool openStartScene(bool firstCall);

signals:
    void signalInitialized();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void slotInitialize();
    void slotStart();
    void slotTopBarButtonClicked(int id) override;
    void slotToolbarClicked(int id);
    void slotIndexValueChanged(int index, int value) override;
    void slotWidgetSelection(int id);
    void slotSuchen() override;
    void slotKartenButtonClicked(int id);
    void slotResizeWidget();
    void slotLegendeResize();
    void slotShowLargeLegendeItem(const PsdLayerInfoQt *entry) override;
    void slotCatalogueReloaded();
    // The federal-state chooser connects here by name at its first change.
    void slotBundeslandChanged(const QString &state);

private:
    void splitOn();
    void splitOff();
    void removeSnapshotFrame();
    void setOrientation(int command);
    void restoreSceneLayout();
    void openBrowserIfHidden();
    void showMapPage(int page);
    // Keeps the panels the user has not moved inside the window and off each other.
    void fitPanelsToScreen();

    QMap<int, LegendePage *> m_legendePages;
    WidgetSelection *m_widgetSelection = nullptr;
    ZRTextEditor2 *m_textEditor = nullptr;
    QTimer m_resizeTimer;
    Toolbar *m_toolbar = nullptr;
    ZRLocatorWidget2 *m_locatorWidget = nullptr;
    bool m_fitPanelsQueued = false;
};
