/*
 * Loads the legend of a map and keeps the legend pages, the measuring tool and the panel's empty
 * marks in step with the shown layers. loadLegende empties the pages, reads the archive, resets
 * pictures and measuring symbols if the legend changed, and refills the pages; slotShowLegendeItem
 * sets the visible flags for a list of layers. viewFinished has to follow a load, since it centres
 * the measuring symbols once. The entry lists live in the reader, which is created on the first
 * load, so the list getters give null before that.
 */
#include "catalogue/LegendeManager2.h"

#include "catalogue/LegendePage.h"
#include "catalogue/LegendeReader.h"
#include "catalogue/ZRLegendeWidget.h"
#include "catalogue/ZRTabMenu.h"
#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/ProduktContext.h"
#include "core/ShellHooks.h"
#include "drawing/PaintItemManager.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Messwerkzeug.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>

namespace {

ZRViewObject *legendActiveView()
{
    ProduktContext *p = AppContext::currentProdukt();
    return p ? p->viewControl()->activeView() : nullptr;
}

} // namespace

LegendeManager2::LegendeManager2(QObject *parent)
    : QObject(parent)
{
}

LegendeManager2::~LegendeManager2() = default;

LegendePage *LegendeManager2::legendePage(int index)
{
    MainWindowHost *window = AppContext::currentMainWindow();
    return window ? window->legendePage(index) : nullptr;
}

Messwerkzeug *LegendeManager2::activeMeasuringTool()
{
    ZRViewObject *view = legendActiveView();
    return view ? view->measuringTool() : nullptr;
}

// Looks for the view that points back to this manager, which need not be the active one in a
// split. If neither does, the active view stands in.
ZRViewObject *LegendeManager2::ownView() const
{
    ProduktContext *p = AppContext::currentProdukt();
    ZRViewControl *control = p ? p->viewControl() : nullptr;
    if (control) {
        for (ZRViewObject *view : {control->viewOne(), control->viewTwo()}) {
            if (view && view->legendeManager() == this)
                return view;
        }
    }
    return legendActiveView();
}

void LegendeManager2::clearActivePictures()
{
    ZRViewObject *view = legendActiveView();
    if (view && view->drawingController())
        view->drawingController()->clearPictures();
}

void LegendeManager2::loadLegende(
    const QString &legendId, const QString &archivePath, bool keepLayers)
{
    // Has to be compared before the next line clears the old id, or reloading the same legend
    // would count as a change.
    m_mapChanged = legendId != m_legendId;
    m_legendId.clear();
    clearPages();
    if (!m_reader)
        m_reader = std::make_unique<LegendeReader>();
    // A legend archive that is there but cannot be read is no map without a legend: the
    // teacher hears of it once, when the map comes.
    if (!m_reader->load(archivePath, legendId) && m_mapChanged && QFileInfo::exists(archivePath)
        && Messages::shared())
        Messages::shared()->information(ShellHooks::topWidget(), tr("Information"),
            tr("Die Legende der Karte kann nicht gelesen werden: \"%1\"")
                .arg(QDir::toNativeSeparators(QFileInfo(archivePath).absoluteFilePath())),
            QMessageBox::Ok);
    if (m_mapChanged) {
        if (!keepLayers)
            m_shownLayers.clear();
        // The pictures and measuring cards of this legend's own view: the second view of a
        // split loads its map while the first is active, and the first would get them twice.
        ZRViewObject *view = ownView();
        if (view && view->drawingController())
            view->drawingController()->clearPictures();
        if (Messwerkzeug *tool = view ? view->measuringTool() : nullptr) {
            tool->clear();
            if (!m_reader->entriesM.isEmpty()) {
                const float zoom = view->zoomLevel();
                // The symbols are added in the order of entriesM, because slotShowLegendeItem
                // addresses them by that index.
                for (const PsdLayerInfoQt *entry : qAsConst(m_reader->entriesM))
                    tool->addSymbol(entry->picture, zoom);
                tool->setItemsVisible(true);
            }
        }
    }
    refreshPages(keepLayers);
    // Set even after a failed read, so a repeated call with the same id does not show the message
    // or reset the symbols again.
    m_legendId = legendId;
}

// With the id cleared, a later load of the same legend counts as a change and adds its symbols
// again. m_shownLayers survives for a load with keepLayers.
void LegendeManager2::unloadLegende()
{
    clearPages();
    m_legendId.clear();
    ZRViewObject *view = ownView();
    if (view && view->drawingController())
        view->drawingController()->clearPictures();
    if (view)
        view->measuringTool()->clear();
}

void LegendeManager2::refreshPages(bool reapplyLayers)
{
    if (LegendePage *page = legendePage(0))
        page->setEntries(allEntries());
    if (LegendePage *page = legendePage(1))
        page->setEntries(graphicEntries());
    if (reapplyLayers)
        slotShowLegendeItem(m_shownLayers);
}

void LegendeManager2::clearPages()
{
    if (m_reader)
        m_reader->clear();
    if (LegendePage *page = legendePage(0))
        page->setEntries(allEntries());
    if (LegendePage *page = legendePage(1))
        page->setEntries(graphicEntries());
}

// An entry is visible if one of its layer ids is shown. With "A" shown and the entry ids "B" and
// "A", the B hides it, then the A shows it again and ends the loop. Entries without ids keep their
// flag, and "Alle" counts only in first place.
void LegendeManager2::updateVisibility(EntryList *entries, const QStringList &layers)
{
    if (!entries || layers.isEmpty())
        return;
    const bool all = layers.first() == QLatin1String("Alle");
    for (PsdLayerInfoQt *entry : qAsConst(*entries)) {
        if (!entry)
            continue;
        if (all) {
            entry->visible = true;
            continue;
        }
        for (const QString &id : qAsConst(entry->layers)) {
            if (layers.contains(id)) {
                entry->visible = true;
                break;
            }
            if (!id.isEmpty())
                entry->visible = false;
        }
    }
}

bool LegendeManager2::noneVisible(const EntryList *entries)
{
    if (!entries)
        return true;
    for (const PsdLayerInfoQt *entry : *entries)
        if (entry && entry->visible)
            return false;
    return true;
}

// Stops without storing the list if it is empty or if both entriesL and entriesH are empty; the
// measuring symbols are then not updated either. The list comes by value, so refreshPages can pass
// m_shownLayers itself.
void LegendeManager2::slotShowLegendeItem(QStringList psdIdList)
{
    if (psdIdList.isEmpty() || !m_reader
        || (m_reader->entriesL.isEmpty() && m_reader->entriesH.isEmpty()))
        return;
    m_shownLayers = psdIdList;
    updateVisibility(&m_reader->entriesL, psdIdList);
    updateVisibility(&m_reader->entriesH, psdIdList);
    updateVisibility(&m_reader->entriesM, psdIdList);
    m_reader->updateFlags(&m_reader->entriesL);
    m_reader->updateFlags(&m_reader->entriesH);
    const bool empty = noneVisible(&m_reader->entriesLH);
    // With nothing visible the page keeps its former entries; only the tab menu and the legend
    // widget are told.
    if (!empty)
        if (LegendePage *page = legendePage(0))
            page->setEntries(&m_reader->entriesLH);
    if (MainWindowHost *window = AppContext::currentMainWindow()) {
        if (window->hasTabMenu())
            window->tabMenu()->setLegendeEmpty(empty);
        if (window->hasLegendeWidget())
            window->legendeWidget()->setLegendeEmpty(empty);
    }
    if (ZRViewObject *view = ownView()) {
        Messwerkzeug *tool = view->measuringTool();
        for (int i = 0; i < m_reader->entriesM.size(); ++i)
            tool->setItemVisible(i, m_reader->entriesM.at(i)->visible);
    }
}

// The first call after a changed legend uses up the flag, so later calls leave the symbols where
// they are.
void LegendeManager2::viewFinished(ZRViewObject *view)
{
    if (!view || !m_mapChanged)
        return;
    m_mapChanged = false;
    if (m_reader && !m_reader->entriesM.isEmpty())
        view->measuringTool()->centreItems(true);
}

// Draws the legend through a page of its own, so the pages in the panel are left alone. Without
// visible rows it still returns true but does not touch image.
bool LegendeManager2::renderImage(QImage *image)
{
    LegendePage page;
    page.setEntries(allEntries());
    if (page.visibleRowsHeight() == 0)
        return true;
    // Must be set before showing: the page then gets its layout without appearing on the screen.
    page.setAttribute(Qt::WA_DontShowOnScreen, true);
    page.showMinimized();
    page.adjustSize();
    page.resize(qMax(page.width(), page.maxVisibleRowWidth()), page.visibleRowsHeight() + 60);
    QWidget *content = page.contentWidget();
    content->adjustSize();
    content->resize(qMax(content->width(), page.maxVisibleRowWidth()), page.visibleRowsHeight());
    QImage result(content->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, which transparent parts of the grabbed content would
    // let through.
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawPixmap(QPoint(0, 0), content->grab());
    painter.end();
    *image = result;
    return true;
}

// The button of the first page leads: its state after setChecked decides text and factor for both
// pages. Without a first page, only the second page's button is changed.
void LegendeManager2::setEnlarged(bool on)
{
    LegendePage *first = legendePage(0);
    LegendePage *second = legendePage(1);
    if (first)
        first->resizeButton()->setChecked(on);
    if (second)
        second->resizeButton()->setChecked(on);
    if (!first)
        return;
    const bool checked = first->resizeButton()->isChecked();
    pagesDirty = true;
    const QString text = checked ? tr("Legende verkleinern") : tr("Legende vergrößern");
    const double factor = checked ? 2.0 : 1.0;
    for (LegendePage *page : {first, second}) {
        if (!page)
            continue;
        page->resizeButton()->setChecked(checked);
        page->resizeButton()->setText(text);
        page->setFactor(factor);
    }
}

bool LegendeManager2::isEnlarged() const
{
    LegendePage *page = legendePage(0);
    return page && page->resizeButton()->isChecked();
}

// Tab 1 also needs entriesL to hold something, so a visible entry in entriesLH alone is not
// enough. Tab 2 looks at entriesG, and other numbers give false.
bool LegendeManager2::hasVisibleEntries(int tab) const
{
    if (!m_reader)
        return false;
    if (tab == 1)
        return !m_reader->entriesL.isEmpty() && !noneVisible(&m_reader->entriesLH);
    if (tab == 2)
        return !noneVisible(&m_reader->entriesG);
    return false;
}

LegendeManager2::EntryList *LegendeManager2::legendEntries() const
{
    return m_reader ? &m_reader->entriesL : nullptr;
}

LegendeManager2::EntryList *LegendeManager2::hintEntries() const
{
    return m_reader ? &m_reader->entriesH : nullptr;
}

LegendeManager2::EntryList *LegendeManager2::allEntries() const
{
    return m_reader ? &m_reader->entriesLH : nullptr;
}

LegendeManager2::EntryList *LegendeManager2::graphicEntries() const
{
    return m_reader ? &m_reader->entriesG : nullptr;
}

LegendeManager2::EntryList *LegendeManager2::measureEntries() const
{
    return m_reader ? &m_reader->entriesM : nullptr;
}

// Fractions are cut off: at a scale of 1.5 the size is 151 by 45. Without a reader the result is
// an invalid QSize.
QSize LegendeManager2::pictureSize() const
{
    if (!m_reader)
        return QSize(-1, -1);
    const double s = MyUI::scale();
    return QSize(int(101 * s), int(30 * s));
}
