// The legend side of the main window: the two legend pages, the side panel's width, the
// enlarged legend, legend and caption following the time slider, and graphics put on the map.
#include "catalogue/LegendeManager2.h"
#include "catalogue/LegendePage.h"
#include "catalogue/Map.h"
#include "catalogue/PsdLayerInfoQt.h"
#include "catalogue/ZRLegendeWidget.h"
#include "catalogue/ZRMapManager.h"
#include "catalogue/ZRTabMenu.h"
#include "drawing/PaintItemManager.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/TopTextItem.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "search/ZRResultWidget.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"

namespace {

// Whether the legend is shown enlarged; kept for the whole run, across map changes.
bool legendEnlarged = false;

} // namespace

bool ZRSkinManager::isLegendEnlarged()
{
    return legendEnlarged;
}

// A page is made on its first request and kept in m_legendePages, so its connections are made
// once. Each page's resize button runs the same slot, but only page 1 reports clicked entries for
// the large picture.
LegendePage *ZRSkinManager::legendePage(int index)
{
    if (LegendePage *page = m_legendePages.value(index))
        return page;
    auto *page = new LegendePage;
    if (index == 1)
        connect(page, &LegendePage::signalClicked, this, &ZRSkinManager::slotShowLargeLegendeItem);
    connect(
        page->resizeButton(), &QAbstractButton::clicked, this, &ZRSkinManager::slotLegendeResize);
    m_legendePages.insert(index, page);
    return page;
}

void ZRSkinManager::refreshLegendPanels(ZRViewObject *view)
{
    if (!view)
        return;
    tabMenu()->updateForLegend(view->legendeManager());
    legendeWidget()->updateForLegend(view->legendeManager());
}

// The width is 400 times the interface scale, doubled for tab 1 while page 0's resize button is
// checked: at scale 1.5 that gives 600 or 1200. The button's state counts here, not
// legendEnlarged.
void ZRSkinManager::resizeTabMenu(int tab)
{
    const double s = MyUI::scale();
    int w = int(400 * s);
    if (tab == 1 && legendePage(0)->resizeButton()->isChecked())
        w = int(800 * s);
    ZRTabMenu *menu = tabMenu();
    menu->setMinimumSize(w, 0);
    menu->setMaximumSize(w, 16777215);
    // Minimum and maximum width both equal w by now, and Qt keeps a resize within them. With the
    // doubled width, the 400 asked for here still ends at 800 (scale 1).
    menu->resize(int(400 * s), menu->height());
}

void ZRSkinManager::slotLegendeResize()
{
    legendEnlarged = !legendEnlarged;
    ZRViewObject *view = produkt->viewControl()->activeView();
    LegendeManager2 *manager = view ? view->legendeManager() : nullptr;
    if (manager)
        manager->setEnlarged(legendEnlarged);
    // With the legend in its own window the side panel shows only the layers, at their width.
    const bool detached = hasLegendeWidget() && legendeWidget()->isVisible();
    resizeTabMenu(detached ? tabMenu()->currentTab() : 1);
    if (detached)
        legendeWidget()->choosePage(manager);
    else
        tabMenu()->choosePage(manager);
}

void ZRSkinManager::slotShowLargeLegendeItem(const PsdLayerInfoQt *entry)
{
    if (!entry)
        return;
    ZRViewObject *view = produkt->viewControl()->activeView();
    if (!view || !view->drawingController())
        return;
    // An entry without a picture name is known by its text instead.
    const QString key = entry->pictureName.isEmpty() ? entry->text : entry->pictureName;
    const QPixmap picture = entry->readyPicture.isNull() ? entry->picture : entry->readyPicture;
    view->drawingController()->showPicture(key, picture, entry->text);
}

void ZRSkinManager::slotIndexValueChanged(int index, int value)
{
    ZRViewControl *control = produkt->viewControl();
    ZRViewObject *view = control->activeView();
    if (!view || !view->map() || !view->map()->isBlendable() || index < 0)
        return;
    // A view being restored, even the one that is not active, stops the update before blendIndex
    // or currentBlendMember changes.
    for (ZRViewObject *v : {control->viewOne(), control->viewTwo()})
        if (v && v->restoring)
            return;
    int member = index;
    // The legend changes only at the ends of a fade. With blendIndex 0, member 1 at value 50 still
    // gives member 0; at 100 it gives 1 and blendIndex becomes 1. Fading back, 50 keeps member 1,
    // and only value 0 returns both to 0.
    if (index == blendIndex) {
        if (value == 0) {
            member = index - 1;
            blendIndex = index - 1;
        }
    } else if (value <= 99) {
        member = index - 1;
    } else if (value == 100) {
        blendIndex = index;
    }
    view->currentBlendMember = member;
    const QString id = member >= 0 ? view->map()->blendMapId(member) : QString();
    LegendeManager2 *manager = view->legendeManager();
    // Member 0 faded to 0 gives member -1 and an empty id, so the last legend stays. An unchanged
    // id skips the reload while the slider moves within one fade.
    if (id.isEmpty() || id == manager->legendId())
        return;
    manager->loadLegende(id, view->map()->blendLegendPath(member), true);
    refreshLegendPanels(view);
    resultWidget()->resetCurrentMapResults();
    TopTextItem *caption = view->topTextItem();
    if (ZRMapManager *maps = ZRMapManager::current())
        caption->setText(maps->mapTitleWithPage(id));
    // Measured after setText, since the width depends on the new title. A scene from 0 to 1000 and
    // a text rectangle at 5 with width 200 give x = 500 - 105 = 395.
    const QRectF scene = view->scene()->sceneRect();
    const QRectF text = caption->textRect();
    caption->setX((scene.x() + 0.5 * scene.width()) - (text.x() + 0.5 * text.width()));
}
