// The overview window: one floating tool window with the tab buttons of the editions,
// contents, double pages, subject groups, scenes, favourites and history pages over one
// page stack. It fills the pages when the edition is initialised and keeps the user's place
// across a reload of the catalogues.
#pragma once

#include "mainwindow/kit/ZRBasisWidget.h"

#include <QRect>

struct BrowserViewState;
class ContentHelper2;
class PageDoppelseiten2;
class PageFavoriten2;
class PageProdukte;
class PageSachgruppen2;
class PageSzenen2;
class PageVerlauf;
class PageVerzeichnis2;
class QButtonGroup;

namespace Ui {
class UbersichtenWidget2;
}

class UbersichtenWidget2 : public ZRBasisWidget
{
    Q_OBJECT
public:
    enum Tab {
        Produkte = 0,
        Karten = 1,
        Doppelseiten = 2,
        Themen = 3,
        Szenen = 4,
        Favoriten = 5,
        Verlauf = 6
    };

    explicit UbersichtenWidget2(QWidget *parent = nullptr);
    ~UbersichtenWidget2() override;

    void initialisePages(int startTab);
    void retranslate();
    void refreshCurrentPage();
    void refreshPageSelections() { }
    void saveViewState(BrowserViewState *state);
    void restoreViewState(BrowserViewState *state);
    // The page of a tab that is built on the list-page base; null for the others.
    ContentHelper2 *listPage(int tab) const;

    Ui::UbersichtenWidget2 *ui;
    PageProdukte *pageProdukte;
    PageVerzeichnis2 *pageKartenVerzeichnis;
    PageDoppelseiten2 *pageDoppelseiten;
    PageSachgruppen2 *pageSachgruppen;
    PageSzenen2 *pageSzenen;
    PageFavoriten2 *pageFavoriten;
    PageVerlauf *pageVerlauf;
    QButtonGroup *tabButtons;

public slots:
    void slotTopBarButtonClicked(int id);
    void slotButtonClicked(int) { }

private:
    void markUsedTopics();
    void restoreListPage(ContentHelper2 *page, const BrowserViewState &state, bool titleOfMap);
    // The id of the last restored double-page preview, for a state without one.
    static QString s_lastPreviewId;
};

class ZRUbersichtenWidget2 : public UbersichtenWidget2
{
    Q_OBJECT
public:
    explicit ZRUbersichtenWidget2(QWidget *parent = nullptr);

    void showOverview();
    void centerInMainWindow() override;
    void setVisible(bool visible) override;

    QRect normalGeometry;

public slots:
    void slotClose() override;
    void slotShowMinMax();

private:
    void keepOnScreen();
};
