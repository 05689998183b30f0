// The floating panels of the main window: default placement, showing and hiding them by the
// panel chooser, the chooser's commands, the window kept on its screen after a move, and the
// note editor.
#include "annotation/NotizItem.h"
#include "annotation/ZRTextEditor2.h"
#include "browser/CfScene.h"
#include "browser/PageDoppelseiten2.h"
#include "browser/UbersichtenWidget2.h"
#include "browser/ViewsWidgetUi2.h"
#include "catalogue/LegendeManager2.h"
#include "catalogue/PsdLayerInfoQt.h"
#include "catalogue/WirtschaftTabMenu.h"
#include "catalogue/ZRLegendeWidget.h"
#include "catalogue/ZRMapManager.h"
#include "catalogue/ZRTabMenu.h"
#include "core/AppOptions.h"
#include "core/Settings.h"
#include "core/ShellOpen.h"
#include "drawing/FontUtilsWidget.h"
#include "drawing/PaintItemManager.h"
#include "drawing/UtilsWidget.h"
#include "drawing/ZoomWidget.h"
#include "lessons/LektionenManager.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/SearchLineEdit.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/kit/WidgetSelection.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Messwerkzeug.h"
#include "mapview/ZRLocatorWidget2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/ZRHomeWidget.h"
#include "search/ZRResultWidget.h"
#include "shell/BasisApplication.h"
#include "shell/MessageWidget.h"
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "shell/ZRSzeneInputWidget.h"
#include "ui_WidgetSelection.h"
#include "ui_ZRMainWidget.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDesktopWidget>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTimer>

namespace {

// Once per run: the first hide waits for a first show; the first show may place the panels.
bool firstHideIgnored = true;
bool firstShowPending = true;

} // namespace

// The options receive the chooser's button group as soon as it exists. QButtonGroup emits
// buttonClicked for clicks but not for setChecked, so code that ticks boxes itself must also show
// or hide the panels.
WidgetSelection *ZRSkinManager::widgetSelection()
{
    if (m_widgetSelection)
        return m_widgetSelection;
    m_widgetSelection = new WidgetSelection(this);
    if (ZRApplication *a = ZRApplication::instance())
        a->options()->setButtonGroup(m_widgetSelection->buttonGroup());
    connect(m_widgetSelection->buttonGroup(), QOverload<int>::of(&QButtonGroup::buttonClicked),
        this, &ZRSkinManager::slotWidgetSelection);
    return m_widgetSelection;
}

ZRTextEditor2 *ZRSkinManager::textEditor()
{
    if (!m_textEditor)
        m_textEditor = new ZRTextEditor2(this);
    return m_textEditor;
}

void ZRSkinManager::resetTextEditor()
{
    textEditor()->reset();
}

void ZRSkinManager::editNote(NotizWidget *note)
{
    ZRTextEditor2 *editor = textEditor();
    editor->setNotizWidget(note);
    editor->showWindow();
    editor->raise();
}

// Tests the member instead of calling textEditor(), so that closing does not create an editor.
void ZRSkinManager::closeTextEditor()
{
    if (m_textEditor && m_textEditor->isVisible())
        m_textEditor->slotClickedItem(5);
}

// The handlers capture this window, so it has to exist for as long as notes can call them.
void ZRSkinManager::connectNoteEditor()
{
    NotizWidget::setEditHandler([this](NotizWidget *note) { editNote(note); });
    NotizWidget::setCloseEditorHandler([this] { closeTextEditor(); });
}

void ZRSkinManager::showWidgetSelection()
{
    WidgetSelection *chooser = widgetSelection();
    Toolbar *bar = toolbar();
    QWidget *layoutItem = bar->item(QStringLiteral("TB_WindowLayout"));
    // QRect::right() is left + width - 1, hence the + 1. A toolbar at 100 with width 600 and an
    // item 40 wide give 660, the left edge of an item at the bar's end. Without the item the
    // chooser starts where the bar ends.
    const int left = bar->geometry().right() + 1 - (layoutItem ? layoutItem->width() : 0);
    chooser->move(left, bar->geometry().bottom() + 1 + 6);
    if (chooser->isHidden()) {
        chooser->raise();
        chooser->show();
    }
}

// Works outward from the window's top left corner, each panel using the sizes of those placed
// before it, so the order of the blocks matters. With force, panels the user has moved are put
// back too; without it they stay. Panels that do not exist yet are left out, except the navigator,
// which locatorWidget() creates.
void ZRSkinManager::arrangePanels(bool force)
{
    const double s = MyUI::scale();
    const QRect g = geometry();
    const int x = g.left();
    const int y = g.top();
    const int r = g.right();
    const int t = ui->topBarWidget->height();
    auto place = [force](ZRWidget *panel, int px, int py) {
        if (!panel)
            return;
        if (panel->wasMoved() && !force)
            return;
        panel->clearMoved();
        panel->move(px, py);
    };
    // The sizes stay -1 for a missing panel and still enter the sums. At scale 1 the toolbar
    // starts 70 right of the window's edge beside tools 60 wide, and 9 right of it without them.
    int wU = -1;
    int hU = -1;
    if (m_utilsWidget) {
        wU = m_utilsWidget->width();
        hU = m_utilsWidget->height();
        place(m_utilsWidget, int(x + 5 * s), int(y + t + 5 * s));
    }
    int hT = -1;
    if (m_toolbar) {
        hT = m_toolbar->height();
        place(m_toolbar, int(x + wU + 10 * s), int(y + t + 5 * s));
    }
    int wZ = -1;
    if (m_zoomWidget) {
        wZ = m_zoomWidget->width();
        place(m_zoomWidget, int(x + 5 * s), int(y + t + hU + 10 * s));
    }
    if (m_tabMenu) {
        const int palette = m_utilsWidget ? m_utilsWidget->paletteHeight() : 0;
        // Right of the wider of the tools and the zoom panel below them: a zoom panel wider
        // than the tools would otherwise cover the start of every layer name.
        place(m_tabMenu, int(x + qMax(wU, wZ) + 10 * s), int(y + t + 15 * s + hT + palette));
    }
    // Reads the side panel's geometry after it was placed, so the legend window also lines up with
    // a side panel the user has moved.
    if (m_legendeWidget && m_tabMenu)
        place(m_legendeWidget, int(m_tabMenu->geometry().right() + 1 + 5 * s), m_tabMenu->y());
    ZRLocatorWidget2 *navigator = locatorWidget();
    place(navigator, int(r + 1 - navigator->width() - 5 * s), int(y + t + 5 * s));
    // Last, because it corrects overlaps between the positions just set.
    fitPanelsToScreen();
}

// Settles the panels in a fixed order: zoom panel, side panel, legend window, navigator. Each step
// relies on the final place of the ones before it. Panels the user moved are not touched, but the
// others still make way for them.
void ZRSkinManager::fitPanelsToScreen()
{
    if (!isVisible())
        return;
    const double s = MyUI::scale();
    const QRect g = geometry();
    const int margin = int(5 * s);
    // The first row and column that panels must leave free. In a window from 0 to 799 with margin
    // 5, bottom is 795; a panel 200 high moved to 595 ends at row 794 and passes the tests below.
    const int bottom = g.bottom() + 1 - margin;
    const int right = g.right() + 1 - margin;
    const auto shown = [](QWidget *panel) { return panel && panel->isVisible(); };
    // Where the user put a panel, it stays.
    const auto ours = [&shown](ZRWidget *panel) { return shown(panel) && !panel->wasMoved(); };
    // A tall tools column on a small screen leaves no room below it: the zoom panel goes to
    // the bottom beside it.
    if (ours(m_zoomWidget) && m_zoomWidget->geometry().bottom() >= bottom) {
        const int left = shown(m_utilsWidget) ? m_utilsWidget->geometry().right() + 1 + 2 * margin
                                              : g.left() + margin;
        m_zoomWidget->move(left, bottom - m_zoomWidget->height());
    }
    // The highest position a panel may be pushed up to, so that it does not slide under the
    // toolbar.
    const int belowToolbar
        = shown(m_toolbar) ? m_toolbar->geometry().bottom() + 1 + margin : g.top() + margin;
    for (ZRWidget *panel :
        {static_cast<ZRWidget *>(m_tabMenu), static_cast<ZRWidget *>(m_legendeWidget)}) {
        if (!ours(panel) || panel->isFolded())
            continue;
        if (shown(m_zoomWidget) && panel->geometry().intersects(m_zoomWidget->geometry()))
            panel->move(m_zoomWidget->geometry().right() + 1 + margin, panel->y());
        // Shrinking is tried before moving. With bottom 795, a panel at 500 with height 400 and
        // minimum height 350 has only 295 left, so it becomes 350 high; it still reaches too low,
        // and the next step moves it up to 445.
        if (panel->geometry().bottom() >= bottom)
            panel->resize(panel->width(), qMax(panel->minimumHeight(), bottom - panel->y()));
        if (panel->geometry().bottom() >= bottom)
            panel->move(panel->x(), qMax(belowToolbar, bottom - panel->height()));
    }
    // Needed after the loop: a step right past the zoom panel may have pushed the side panel into
    // the legend window.
    if (shown(m_tabMenu) && ours(m_legendeWidget)
        && m_legendeWidget->geometry().intersects(m_tabMenu->geometry()))
        m_legendeWidget->move(m_tabMenu->geometry().right() + 1 + margin, m_legendeWidget->y());
    // The member, not locatorWidget(), so that a fitting pass does not create the navigator.
    ZRLocatorWidget2 *navigator = m_locatorWidget;
    if (!ours(navigator))
        return;
    if (shown(m_toolbar) && navigator->geometry().intersects(m_toolbar->geometry()))
        navigator->move(navigator->x(), belowToolbar);
    // Panels the user moved are included, because the navigator has to avoid them as well.
    QList<QRect> others;
    for (QWidget *panel : {static_cast<QWidget *>(m_tabMenu),
             static_cast<QWidget *>(m_legendeWidget), static_cast<QWidget *>(m_zoomWidget),
             static_cast<QWidget *>(m_utilsWidget), static_cast<QWidget *>(m_toolbar)})
        if (shown(panel))
            others << panel->geometry();
    const QRect at = navigator->geometry();
    // The room right of the panels it would cover, down to the bottom; or its own width, down
    // to the first of them below its top. It shrinks to the larger, its maps with it.
    int leftLimit = g.left() + margin;
    // Stays at the window's limit unless an overlapping panel starts below the navigator's top.
    int aboveLimit = bottom;
    bool covers = at.bottom() >= bottom;
    for (const QRect &o : qAsConst(others)) {
        if (!o.intersects(at))
            continue;
        covers = true;
        leftLimit = qMax(leftLimit, o.right() + 1 + margin);
        if (o.top() > at.top())
            aboveLimit = qMin(aboveLimit, o.top() - margin);
    }
    // A navigator that overlaps nothing and ends above the bottom margin keeps its size.
    if (!covers)
        return;
    // Take a navigator of 300 by 400 at top 50, with right 1195, bottom 795, leftLimit 1015 and
    // aboveLimit 245. Beside the panels it fits at 180 / 300 = 0.6, above them at 195 / 400, about
    // 0.49. The larger wins: 180 by 240, with its left edge at 1015.
    const double besideFactor
        = qMin(double(right - leftLimit) / at.width(), double(bottom - at.top()) / at.height());
    const double aboveFactor = qMin(1.0, double(aboveLimit - at.top()) / at.height());
    const double f = qMin(1.0, qMax(besideFactor, aboveFactor));
    // No room in either direction: the navigator keeps its geometry instead of getting an empty or
    // negative size.
    if (f <= 0)
        return;
    // One factor for both sides keeps the proportions. The top edge stays and the right edge goes
    // to the margin.
    const QSize size(int(at.width() * f), int(at.height() * f));
    navigator->setGeometry(QRect(QPoint(right - size.width(), at.top()), size));
}

// Only watches: the event always goes on to the base class, whose answer is returned. However many
// panels resize or appear in one turn, m_fitPanelsQueued lets a single fitting pass be queued.
bool ZRSkinManager::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
        // Panels fit themselves to their content after they are placed: once that settles,
        // once per turn of the event loop.
        if (!m_fitPanelsQueued) {
            m_fitPanelsQueued = true;
            QTimer::singleShot(0, this, [this] {
                // Cleared before the fitting, so that a resize caused by the pass itself can queue
                // another one instead of being lost.
                m_fitPanelsQueued = false;
                fitPanelsToScreen();
            });
        }
        break;
    default: break;
    }
    return ZRMainWidget::eventFilter(watched, event);
}

// The ticks in the options decide which panels are shown, not the argument visible. A call with
// false still shows a ticked panel that was hidden and hides an unticked one; it only leaves alone
// those already in the right state. Without an application object everything counts as ticked. The
// ids are those of slotWidgetSelection.
void ZRSkinManager::setPanelsVisible(bool visible, bool keepToolbar)
{
    AppOptions *options
        = ZRApplication::instance() ? ZRApplication::instance()->options() : nullptr;
    const auto ticked = [options](int id) { return !options || options->isChecked(id); };
    // Showing a panel brings it to the front. When a window that covers the map opens (the
    // map browser, the save form), the panels already shown keep their place below it.
    const auto apply = [visible](QWidget *panel, bool on) {
        if (!visible && panel->isVisible() == on)
            return;
        panel->setVisible(on);
    };
    if (m_tabMenu) {
        // A tutor leading a lesson keeps the side panel beside the lesson list.
        const bool tutorLesson = !visible && BasisApplication::isTutorMode()
            && produkt->hasLektionenManager() && produkt->lektionenManager()->isListVisible();
        apply(m_tabMenu, tutorLesson || ticked(3));
        // The legend window goes away with the side panel, but comes back only on a call with
        // visible true, and only if it is detached.
        if (m_legendeWidget) {
            if (m_tabMenu->isHidden())
                m_legendeWidget->hide();
            else if (visible && m_legendeWidget->isDetached())
                m_legendeWidget->show();
        }
    }
    if (m_zoomWidget)
        apply(m_zoomWidget, ticked(2));
    if (m_utilsWidget)
        apply(m_utilsWidget, ticked(1));
    apply(locatorWidget(), ticked(4));
    if (!m_toolbar)
        return;
    // The callers that show or hide the tool windows as a whole end here: the toolbar is shown and
    // its folding is left as it was.
    if (keepToolbar) {
        apply(m_toolbar, true);
        return;
    }
    // From here the toolbar is folded rather than hidden, so its commands stay within reach.
    // Unticked, it is folded; ticked, a call with visible true unfolds it and a call with false
    // flips its state.
    if (m_toolbar->isHidden())
        m_toolbar->show();
    if (ticked(0) && visible)
        m_toolbar->setFolded(false);
    else if (ticked(0))
        m_toolbar->toggleFolded();
    else
        m_toolbar->setFolded(true);
}

// Until the first call with true, a hide skips the panels and measuring cards. The remaining steps
// run even then: the drawing tool is put down, the chooser and note editor close and the 3D window
// is hidden.
void ZRSkinManager::setToolWindowsVisible(bool visible)
{
    const bool skip = !visible && firstHideIgnored;
    if (visible)
        firstHideIgnored = false;
    ZRViewObject *view = produkt->viewControl()->activeView();
    if (!skip) {
        setPanelsVisible(visible, true);
        if (visible && firstShowPending) {
            firstShowPending = false;
            // Panels are arranged by default only when the side panel has no stored geometry. That
            // is asked on the first show alone, so later shows do not undo the user's placement.
            if (m_tabMenu && m_tabMenu->value(QStringLiteral("Geometry")).toByteArray().isEmpty())
                arrangePanels(true);
        }
        // Measuring cards go with the panels, each by its legend entry.
        if (view) {
            Messwerkzeug *tool = view->measuringTool();
            // Card i belongs to entry i of this list, so both must keep the same order. With no
            // entries every card is hidden, even on a show.
            const LegendeManager2::EntryList *cards = view->legendeManager()->measureEntries();
            if (!cards || cards->isEmpty()) {
                tool->setItemsVisible(false);
            } else {
                for (int i = 0; i < cards->size(); ++i)
                    if (cards->at(i))
                        tool->setItemVisible(i, visible && cards->at(i)->visible);
            }
        }
    }
    if (!visible) {
        PaintItemManager *drawing = view ? view->drawingController() : nullptr;
        const bool economyShown = hasWirtschaftTabMenu() && wirtschaftTabMenu()->isVisible();
        // Triggering the pointer ends a drawing mode that would otherwise stay active behind the
        // window now covering the map.
        if (m_utilsWidget && ((drawing && drawing->paintMode() > 0) || economyShown))
            m_utilsWidget->triggerTool(UtilsWidget::Pointer);
        if (m_widgetSelection && m_widgetSelection->isVisible())
            m_widgetSelection->close();
        closeTextEditor();
    }
    produkt->viewControl()->set3DWindowVisible(visible);
}

// Ids 0 to 4 each switch one panel, 6 switches them all and 7 arranges them. The getters create a
// panel that does not exist yet, so a tick works before its first use.
void ZRSkinManager::slotWidgetSelection(int id)
{
    // Handled before the button lookup, because it is a command without an on or off state.
    if (id == 7) {
        arrangePanels(true);
        return;
    }
    QAbstractButton *box = widgetSelection()->buttonGroup()->button(id);
    if (!box)
        return;
    const bool on = box->isChecked();
    switch (id) {
    case 0: toolbar()->setFolded(!on); break;
    case 1: utilsWidget()->setVisible(on); break;
    case 2: zoomWidget()->setVisible(on); break;
    case 4: locatorWidget()->setVisible(on); break;
    case 3:
        tabMenu()->setVisible(on);
        // The legend window follows the side panel by the same rule as in setPanelsVisible.
        if (!on)
            legendeWidget()->hide();
        else if (legendeWidget()->isDetached())
            legendeWidget()->show();
        break;
    case 6:
        // Checked means all hidden, so the boxes get the opposite state. They are set first
        // because setPanelsVisible goes by the ticks. The caption is set here, and the return
        // skips updateAllButton.
        widgetSelection()->setAllChecked(!on);
        setPanelsVisible(!on, false);
        widgetSelection()->ui->btnAll->setText(on ? tr("Alle einblenden") : tr("Alle ausblenden"));
        return;
    default: return;
    }
    widgetSelection()->updateAllButton();
}

// Restarting the timer on each event pushes its timeout back, so the work waits until the resizing
// pauses. Nothing is started before the window has been shown.
void ZRSkinManager::resizeEvent(QResizeEvent *event)
{
    if (shown)
        m_resizeTimer.stop();
    ZRMainWidget::resizeEvent(event);
    if (shown)
        m_resizeTimer.start();
}

// Shares the timer with resizeEvent, so dragging a corner that both moves and resizes the window
// counts as one run of events.
void ZRSkinManager::moveEvent(QMoveEvent *event)
{
    if (shown)
        m_resizeTimer.stop();
    ZRMainWidget::moveEvent(event);
    if (shown)
        m_resizeTimer.start();
}

void ZRSkinManager::slotResizeWidget()
{
    const QRect g = frameGeometry();
    const QRect screen = QApplication::desktop()->screenGeometry(this);
    // Taking 47.5 percent off each side leaves the middle twentieth. For a frame of 1000 by 800
    // that is 50 by 40 around the centre, so a window is moved only if this middle part is not
    // wholly on the screen.
    const int dx = int(g.width() * 0.95 * 0.5);
    const int dy = int(g.height() * 0.95 * 0.5);
    if (!screen.contains(g.adjusted(dx, dy, -dx, -dy))) {
        // On a screen from 0 to 1919, a window 1000 wide at 1500 ends at 2499 and is moved to 920,
        // flush with the right edge. One that sticks out on the left is moved to the screen's left
        // edge.
        const int left = screen.right() + 1 < g.right() ? screen.right() + 1 - g.width()
                                                        : qMax(g.left(), screen.left());
        const int top = screen.bottom() + 1 < g.bottom() ? screen.bottom() + 1 - g.height()
                                                         : qMax(g.top(), screen.top());
        move(left, top);
    }
    // Without force, so that panels the user has moved keep their place.
    if (isMaximized())
        arrangePanels(false);
    const QList<QWidget *> panels {m_tabMenu, m_legendeWidget, m_zoomWidget, m_utilsWidget,
        locatorWidget(), m_szeneInputWidget, m_toolbar, m_widgetSelection};
    // qobject_cast gives null both for a panel not created yet and for a widget that is not a
    // ZRWidget, so the list may hold either.
    for (QWidget *w : panels)
        if (auto *panel = qobject_cast<ZRWidget *>(w); panel && panel->isVisible())
            panel->updatePosition();
    produkt->viewControl()->updateItems();
}

// Saves the chooser only if it was ever made. findChildren searches the whole tree below this
// window, so a new panel is included once it is a descendant and sets its geometry flag.
void ZRSkinManager::saveToolWindowState()
{
    if (m_widgetSelection)
        m_widgetSelection->saveSelection();
    saveToolSettings();
    for (ZRWidget *panel : findChildren<ZRWidget *>())
        if (panel->storesGeometryFlag())
            panel->storeGeometry();
}

// Gives an empty string for text that is not a number, which openPage takes as no page. Base 10
// keeps a leading zero from meaning octal, and numbers of more than three digits are not cut.
QString ZRSkinManager::paddedPageNumber(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (!ok)
        return QString();
    // The number, not the text as typed: "04" and "20 " name pages 4 and 20.
    return QString::number(n).rightJustified(3, QLatin1Char('0'));
}

void ZRSkinManager::slotSuchen()
{
    runSearch(ui->searchLine->lineEdit()->text());
}

// Whole numbers open a page, anything else is searched as a term. The empty case returns before
// any window is touched. A page number leaves lastSearchTerm alone, and a page that is not found
// leaves lastOpenedPage empty.
void ZRSkinManager::runSearch(const QString &text)
{
    ZRApplication *a = ZRApplication::instance();
    if (text.isEmpty()) {
        if (a)
            a->messageWidget()->information(a->plattform()->topWidget(), tr("Information"),
                tr("Bitte geben Sie einen Suchbegriff oder eine Seitenzahl ein."), QMessageBox::Ok);
        return;
    }
    setToolWindowsVisible(false);
    bool number = false;
    // The same test as in paddedPageNumber, so text that passes here also gives openPage a page
    // number.
    text.toInt(&number, 10);
    if (number) {
        lastOpenedPage = openPage(text);
        // The current-map list is searched again for the opened page.
        if (!lastOpenedPage.isEmpty()) {
            if (hasResultWidget() && resultWidget()->isVisible())
                resultWidget()->resetCurrentMapResults();
            openBrowserIfHidden();
        }
        return;
    }
    lastSearchTerm = text;
    ZRResultWidget *results = resultWidget();
    results->search(text);
    if (!results->isVisible())
        results->show();
    // The panels stay shown, and showing them again above brought them to the front: the
    // window that takes over the map goes on top of them.
    results->bringToFront();
    // The has checks come first so that closing does not create either window.
    if (hasHomeWidget() && homeWidget()->isVisible())
        homeWidget()->slotClose();
    if (hasUbersichtenWidget() && ubersichtenWidget()->isVisible())
        ubersichtenWidget()->slotClose();
}

void ZRSkinManager::showDoublePage(const QString &mapId)
{
    // The double-page tab of the map browser turns to the page; its cover flow opens it.
    ZRUbersichtenWidget2 *overview = ubersichtenWidget();
    QAbstractButton *tab = overview->tabButtons->button(UbersichtenWidget2::Doppelseiten);
    if (tab && !tab->isChecked())
        tab->click();
    PageDoppelseiten2 *pages = overview->pageDoppelseiten;
    // Views 2 and 3 are kept as the user chose them; any other, or no view chooser yet, is turned
    // to 3.
    const int mode = pages->viewsWidget ? pages->viewsWidget->checkedView() : -1;
    if (mode != 2 && mode != 3)
        pages->showView(3);
    CfScene *scene = pages->coverFlowScene;
    // Without a cover flow the map is opened directly through the view control.
    if (!scene) {
        produkt->viewControl()->slotChangeMapView(mapId);
        return;
    }
    // Sent in the scene's name, so its listeners act as if the user had chosen the map there. The
    // scene itself is then set to the same map.
    emit scene->signalFrontFrame(mapId);
    emit scene->signalChangeMapView(mapId);
    scene->setCurrentMap(mapId);
}

// Returns the id of the first double page that holds the number. The result is empty for text that
// is no number and for a page that does not exist; only the second case shows a message.
QString ZRSkinManager::openPage(const QString &text)
{
    const QString padded = paddedPageNumber(text);
    if (padded.isEmpty())
        return QString();
    const QString product = produkt->produktId();
    const QStringList ids = produkt->mapManager()->doublePageIds();
    for (const QString &id : ids) {
        QString rest = id;
        // The product id may contain digits that look like a page. With product P100 and id
        // P100_020_021, page 20 is found as 020 in _020_021, while page 100 would match every id
        // if the prefix stayed.
        rest.remove(product);
        if (rest.contains(padded)) {
            const QString mapId = product + rest;
            showDoublePage(mapId);
            return mapId;
        }
    }
    if (ZRApplication *a = ZRApplication::instance())
        a->messageWidget()->information(a->plattform()->topWidget(), tr("Information"),
            tr("Die Seite %1 ist nicht vorhanden.").arg(text), QMessageBox::Ok);
    return QString();
}

void ZRSkinManager::slotKartenButtonClicked(int id)
{
    if (id == 3)
        openHelp();
}

QString ZRSkinManager::helpFilePath() const
{
    return QDir::toNativeSeparators(produkt->userFolder(QStringLiteral("Ressourcen"))
        + QDir::separator() + BasisApplication::shortName() + QStringLiteral("_Hilfe.pdf"));
}

// Returns true once the desktop has accepted the file. Both failures, a missing file and no
// program to open it, are reported to the user here, so a caller needs no message of its own.
bool ZRSkinManager::openHelp()
{
    const QFileInfo file(helpFilePath());
    if (!file.exists()) {
        if (ZRApplication *a = ZRApplication::instance())
            a->messageWidget()->information(a->plattform()->topWidget(), tr("Information"),
                tr("Die Hilfedatei ist nicht vorhanden: \"%1\"")
                    .arg(QDir::toNativeSeparators(file.absoluteFilePath())),
                QMessageBox::Ok);
        return false;
    }
    // Asked of the desktop's associations: xdg-open takes the file even with no reader for it.
    if (ShellOpen::openFile(file.absoluteFilePath()))
        return true;
    if (ZRApplication *a = ZRApplication::instance())
        a->messageWidget()->information(a->plattform()->topWidget(), tr("Information"),
            tr("<b>Fehlendes Programm zur Anzeige der Hilfe: Bitte laden Sie das Programm "
               "</b>Acrobat Reader<b> herunter und installieren Sie es.</b><br><br>"
               "<a href=\"https://get.adobe.com/de/reader/\">https://get.adobe.com/de/reader/</a>"),
            QMessageBox::Ok);
    return false;
}
