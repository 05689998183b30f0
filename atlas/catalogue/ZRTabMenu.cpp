/*
 * Builds and runs the tabbed panel that shows a layer page and two legend pages in one stack. Tab
 * clicks arrive in slotClickedItem, which unfolds the panel, refills legend pages that are out of
 * date, sizes the panel in resizeToPage and only then switches the stack. The legend pages come
 * from the main window host and move between this stack and a separate legend window, so the stack
 * may hold the layer page alone. initialize has to run after construction, because the tab buttons
 * switch no page until it connects them.
 */
#include "catalogue/ZRTabMenu.h"

#include "catalogue/EbenenPage.h"
#include "catalogue/LegendeManager2.h"
#include "catalogue/LegendePage.h"
#include "catalogue/ZRLegendeWidget.h"
#include "drawing/PanelTools.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "ui_HeaderWidget.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QTimer>

namespace {

LegendeManager2 *tabMenuActiveLegend()
{
    ZRViewObject *view = panels::activeView();
    return view ? view->legendeManager() : nullptr;
}

} // namespace

// Direct children are checked before any subtree is entered, so a direct child wins over a deeper
// widget of the same name.
QWidget *findChildWidget(QObject *object, const QString &name)
{
    if (!object)
        return nullptr;
    const QObjectList children = object->children();
    for (QObject *child : children)
        if (child->isWidgetType() && child->objectName() == name)
            return static_cast<QWidget *>(child);
    for (QObject *child : children)
        if (QWidget *found = findChildWidget(child, name))
            return found;
    return nullptr;
}

ZRTabMenu::ZRTabMenu(QWidget *parent)
    : ZRWidget(QStringLiteral("ebenenwidget"), parent)
{
    setAutoFillBackground(true);
    static const char *const names[4]
        = {"verticalLayout_6", "verticalLayout_7", "verticalLayout_2", "verticalLayout_5"};
    panels::Frames frames = panels::buildFrames(this, names);
    m_header = new HeaderWidget(frames.inner);
    m_header->setObjectName(QStringLiteral("header"));
    frames.innerLayout->addWidget(m_header);

    m_tabRow = new QWidget(frames.inner);
    m_tabRow->setObjectName(QStringLiteral("tabwidget"));
    auto *row = new QHBoxLayout(m_tabRow);
    row->setObjectName(QStringLiteral("horizontalLayout_5"));
    row->setSpacing(0);
    row->setContentsMargins(5, 5, 5, 5);
    const char *tabNames[3] = {"btnEbenen", "btnLegendeUbersicht", "btnGrafiken"};
    for (int i = 0; i < 3; ++i) {
        m_tabButtons[i] = new MenuButton(m_tabRow);
        m_tabButtons[i]->setObjectName(QLatin1String(tabNames[i]));
        m_tabButtons[i]->setCheckable(true);
        m_tabButtons[i]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        row->addWidget(m_tabButtons[i]);
    }
    row->addStretch(1);
    m_externButton = new Button(m_tabRow);
    m_externButton->setObjectName(QStringLiteral("btnExternLegende"));
    m_externButton->setCheckable(true);
    m_externButton->pixmap = IconStore::icon(QStringLiteral("fenster_raus"));
    m_externButton->activePixmap = IconStore::icon(QStringLiteral("fenster_rein"));
    m_externButton->setIcon(QIcon(m_externButton->pixmap));
    row->addWidget(m_externButton);
    frames.innerLayout->addWidget(m_tabRow);

    m_stack = new QStackedWidget(frames.inner);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_ebenenPage = new EbenenPage(m_stack);
    m_stack->addWidget(m_ebenenPage);
    frames.innerLayout->addWidget(m_stack, 1);

    QList<QLayout *> layouts = frames.layouts;
    layouts << row;
    MyUI::instance()->scaleLayouts(layouts);
    m_header->ui->label->hide();
    m_header->connectClicked(this);
    sizeGrip = new QSizeGrip(this);
    // The grip keeps a row of the layout below the pages; the panel's frame measured in
    // resizeToPage counts it, and the panel sizes users have kept were taken with it.
    frames.innerLayout->addWidget(sizeGrip, 0, Qt::AlignBottom | Qt::AlignRight);
    connect(m_externButton, &QAbstractButton::clicked, this, &ZRTabMenu::slotShowExternLegende);
    for (MenuButton *b : m_tabButtons)
        b->font.setBold(true);
    MyUI::instance()->styleTabMenu(this);
    retranslate();
    // The order of adding gives the pages the stack indexes 1 and 2, the same numbers as their tab
    // buttons; without a main window only the layer page at index 0 exists.
    if (MainWindowHost *window = panels::mainWindow()) {
        m_stack->addWidget(window->legendePage(0));
        m_stack->addWidget(window->legendePage(1));
        window->legendePage(1)->connectRows = true;
    }
    m_fitOnShow = false;
    resize(0, height());
}

ZRTabMenu::~ZRTabMenu() = default;

// The button ids 0 to 2 are what slotClickedItem receives. The closing click selects the layer tab
// through the normal path, so it must come after the connect.
void ZRTabMenu::initialize()
{
    m_tabs = std::make_unique<QButtonGroup>();
    m_tabs->setExclusive(true);
    for (int i = 0; i < 3; ++i)
        m_tabs->addButton(m_tabButtons[i], i);
    m_tabButtons[0]->hideUncheckedIndicator = true;
    connect(m_tabs.get(), QOverload<int>::of(&QButtonGroup::buttonClicked), this,
        &ZRTabMenu::slotClickedItem);
    m_tabButtons[0]->click();
}

QAbstractButton *ZRTabMenu::tabButton(int id) const
{
    return id >= 0 && id < 3 ? m_tabButtons[id] : nullptr;
}

int ZRTabMenu::currentTab() const
{
    return m_stack->currentIndex();
}

// The kept page sizes were taken with the former rows, so they are dropped, and the next show
// event fits the panel to the new ones. With the layer page in front, its tab is run again at
// once, which also opens a folded panel.
void ZRTabMenu::setLayerStates(QList<LayerState *> *states)
{
    m_pageSizes.clear();
    m_ebenenPage->setLayerStates(states);
    m_fitOnShow = true;
    if (m_stack->currentIndex() == 0)
        slotClickedItem(LayersTab);
}

void ZRTabMenu::slotClickedItem(int id)
{
    if (MainWindowHost *window = panels::mainWindow())
        window->resizeTabMenu(id);
    switch (id) {
    case LayersTab:
        if (folded)
            toggleFold();
        // resizeToPage files the present size under the stack's current index, so it must run
        // before setCurrentIndex; the other way round, the size of the page being left would be
        // stored for the new one.
        resizeToPage(0, false);
        m_stack->setCurrentIndex(0);
        break;
    case LegendTab:
    case GraphicsTab: {
        if (folded)
            toggleFold();
        LegendeManager2 *manager = tabMenuActiveLegend();
        MainWindowHost *window = panels::mainWindow();
        if (manager && manager->pagesDirty && window) {
            LegendePage *first = window->legendePage(0);
            // Scroll value and content height are read before setEntries changes the rows. The
            // position is kept as a share of the height: 250 of 1000 is 25 percent, which becomes
            // 300 when the new rows are 1200 high.
            const int v = first->scrollArea()->verticalScrollBar()->value();
            const int h0 = first->contentWidget()->height();
            manager->pagesDirty = false;
            first->setEntries(manager->allEntries());
            window->legendePage(1)->setEntries(manager->graphicEntries());
            resizeToPage(id, false);
            // Without the new rows laid out the old height would be read, and the enlarged
            // page would open above the rows the user was reading.
            first->layOutRows();
            const float share = h0 > 0 ? float(double(v) / h0 * 100.0) : 0.0f;
            first->scrollArea()->verticalScrollBar()->setValue(
                int(first->contentWidget()->height() * (share / 100.0)));
        } else {
            resizeToPage(id, false);
        }
        // While the legend pages sit in the separate legend window, the stack holds one page and
        // this index does not exist; the layer page then stays.
        if (m_stack->count() > id)
            m_stack->setCurrentIndex(id);
        break;
    }
    case Fold: toggleFold(); break;
    case Close: close(); break;
    default: break;
    }
}

void ZRTabMenu::toggleFold()
{
    toggleFolded(m_header, m_stack, m_header->height() + m_tabRow->height(), false);
    retranslate();
}

// With fit, the size comes from the content of the page; without it, from the scroll area's
// present size or the size kept for that page. Either way the result is limited to the main
// window.
void ZRTabMenu::resizeToPage(int page, bool fit)
{
    const double s = MyUI::scale();
    MainWindowHost *window = panels::mainWindow();
    QWidget *pageWidget = nullptr;
    QScrollArea *area = nullptr;
    int around = 0;
    if (page == 0) {
        pageWidget = m_ebenenPage;
        area = m_ebenenPage->scrollArea();
        for (const char *name :
            {"header_ebenen", "header_ebenen_2", "header_ebenen_3", "footer_ebenen"})
            around += m_ebenenPage->row(name)->height();
    } else if ((page == 1 || page == 2) && window) {
        LegendePage *legend = window->legendePage(page - 1);
        pageWidget = legend;
        area = legend->scrollArea();
        around = legend->footer()->height();
    }
    // What the page and the panel lay around the scroll area, measured off their layouts
    // before anything is resized: the size grip and the separator lines count too, and a height
    // summed from the known rows alone lost them, so the panel shrank at every map change.
    if (pageWidget && pageWidget->height() >= area->height() && area->height() > 0)
        around = pageWidget->height() - area->height();
    // A panel 500 high with a stack of 420 has 80 around it. When the heights give no usable
    // difference, the sum of header, tab row and scaled borders is taken.
    const int panelAround = m_stack->height() > 0 && height() > m_stack->height()
        ? height() - m_stack->height()
        : int(int(m_header->height() + m_tabRow->height() + 2 * s) + 2 * s);
    int w = 0;
    int h = 0;
    if (area && fit) {
        if (page == 0) {
            w = int(m_ebenenPage->contentWidth() + 10 * s);
            h = m_ebenenPage->contentHeight();
        } else {
            auto *legend = static_cast<LegendePage *>(pageWidget);
            w = int(legend->maxVisibleRowWidth() + 10 * s);
            h = legend->visibleRowsHeight();
        }
        area->resize(w, h);
    } else if (area) {
        w = area->width();
        h = area->height();
    }
    // A map with one or two rows asks for less than the page's own minimum (the scroll area
    // keeps a least height): the layout would then squash the buttons below the rows.
    int pageHeight = h + around;
    if (pageWidget && fit)
        pageHeight = qMax(pageHeight, pageWidget->minimumSizeHint().height());
    int height = pageHeight + panelAround;
    // The scaled border is added in two steps, each cut to an integer: 200 at scale 1.25 becomes
    // 202, then 204, while one step of 4 * s would give 205.
    int width = int(w + 2 * s);
    width = int(width + 2 * s);
    QPoint position = pos();
    if (!fit) {
        const int key = page >= 0 && page <= 2 ? page : -1;
        if (m_pageSizes.contains(key) && page != m_stack->currentIndex()) {
            const QSize stored = m_pageSizes.value(key);
            if (stored.width() > 0)
                width = stored.width();
            if (stored.height() > 0)
                height = stored.height();
        }
        m_pageSizes.insert(m_stack->currentIndex(), size());
    } else {
        position = value(QStringLiteral("pos"), QPoint(0, 0)).toPoint();
    }
    const QRect main = mainWindowRect();
    if (main.width() < position.x() + width)
        width = main.width() - position.x();
    if (main.height() < position.y() + height)
        height = main.height() - position.y();
    resize(width, height);
}

void ZRTabMenu::showEvent(QShowEvent *event)
{
    ZRWidget::showEvent(event);
    if (m_fitOnShow) {
        m_fitOnShow = false;
        // The zero timer lets the show event end first, since the measuring reads laid out
        // heights. The flag is cleared before, so one change of layer states leads to one fit.
        QTimer::singleShot(0, this, [this] { resizeToPage(0, true); });
    }
}

// Moves both legend pages between this stack and the legend window, depending on whether that
// window was visible. The legend and graphics tabs are hidden while the pages are away. first is
// added before second on both sides, which keeps their order.
void ZRTabMenu::slotShowExternLegende()
{
    MainWindowHost *window = panels::mainWindow();
    if (!window)
        return;
    ZRLegendeWidget *legend = window->legendeWidget();
    const bool wasVisible = legend->isVisible();
    legend->setVisible(!wasVisible);
    legend->setDetached(!wasVisible);
    m_tabButtons[1]->setVisible(wasVisible);
    m_tabButtons[2]->setVisible(wasVisible);
    LegendePage *first = window->legendePage(0);
    LegendePage *second = window->legendePage(1);
    // Moving the pages lays the layer page out at the size of the legend page shown; the
    // layer tab then takes back the height it had when it was left.
    const int shown = m_stack->currentIndex();
    // Taken before any tab is clicked, because slotClickedItem overwrites the kept sizes.
    const QSize layerSize = shown == LayersTab ? size() : m_pageSizes.value(LayersTab);
    if (wasVisible) {
        legend->stackedWidget()->removeWidget(first);
        legend->stackedWidget()->removeWidget(second);
        m_stack->addWidget(first);
        m_stack->addWidget(second);
        m_tabButtons[0]->click();
        choosePage(tabMenuActiveLegend());
    } else {
        m_stack->removeWidget(first);
        m_stack->removeWidget(second);
        legend->stackedWidget()->addWidget(first);
        legend->stackedWidget()->addWidget(second);
        m_tabButtons[0]->click();
        legend->choosePage(tabMenuActiveLegend());
    }
    if (layerSize.height() > 0 && !folded) {
        const QRect main = mainWindowRect();
        // QRect::bottom is one less than the lower edge, hence the 1: a main window from 0 with
        // height 900 and the panel at y 100 leave 800, so a kept height of 850 is cut to 800.
        const int room = main.isNull() ? layerSize.height() : main.bottom() + 1 - y();
        resize(width(), qMax(minimumHeight(), qMin(layerSize.height(), room)));
    }
}

// Going through click also flips the checked state of the button, which a direct call of the slot
// would leave behind.
void ZRTabMenu::clickExternLegendeButton()
{
    // A map without legend disables the button, and a disabled button ignores clicks: the legend
    // window's close label would leave the window open and the pages in it.
    const bool enabled = m_externButton->isEnabled();
    m_externButton->setEnabled(true);
    m_externButton->click();
    m_externButton->setEnabled(enabled);
}

// Enables the tabs by what the map can show. Visible legend entries enable the legend tab, and the
// graphics tab too if there are visible graphics; graphics alone leave the legend tab off; with
// neither, the panel returns to the layers and the window button is disabled. A null manager
// changes nothing.
void ZRTabMenu::updateForLegend(LegendeManager2 *manager)
{
    if (!manager)
        return;
    const bool graphics = manager->graphicEntries() && manager->hasVisibleEntries(2);
    if (manager->legendEntries() && manager->hasVisibleEntries(1)) {
        m_tabButtons[1]->setEnabled(true);
        m_tabButtons[2]->setEnabled(graphics);
        m_externButton->setEnabled(true);
        choosePage(manager);
        return;
    }
    m_tabButtons[1]->setEnabled(false);
    if (graphics) {
        m_tabButtons[2]->setEnabled(true);
        m_externButton->setEnabled(true);
        choosePage(manager);
        return;
    }
    m_tabButtons[2]->setEnabled(false);
    m_tabButtons[0]->click();
    m_externButton->setEnabled(false);
}

// Clicks the tab in front again even if it is still valid, because the click runs slotClickedItem
// and so refills pages that are out of date. Without visible entries, graphics fall back to the
// legend tab and the legend to the layers.
void ZRTabMenu::choosePage(LegendeManager2 *manager)
{
    if (!manager)
        return;
    switch (m_stack->currentIndex()) {
    case 1: (manager->hasVisibleEntries(1) ? m_tabButtons[1] : m_tabButtons[0])->click(); break;
    case 2: (manager->hasVisibleEntries(2) ? m_tabButtons[2] : m_tabButtons[1])->click(); break;
    default: break;
    }
}

void ZRTabMenu::setLegendeEmpty(bool empty)
{
    if (empty) {
        if (m_stack->currentIndex() == 1)
            m_tabButtons[0]->click();
        m_tabButtons[1]->setEnabled(false);
    } else {
        m_tabButtons[1]->setEnabled(true);
    }
}

void ZRTabMenu::retranslate()
{
    m_tabButtons[0]->setText(tr("Ebenen"));
    m_tabButtons[1]->setText(tr("Legende"));
    m_tabButtons[2]->setText(tr("Grafiken"));
    m_header->ui->lblMinimize->setToolTip(folded ? tr("Maximieren") : tr("Minimieren"));
    m_ebenenPage->retranslate();
    // The pages are taken from the main window and not from the stack, so their texts are updated
    // wherever they are docked.
    if (MainWindowHost *window = panels::mainWindow()) {
        window->legendePage(0)->updateButtonText();
        window->legendePage(1)->updateButtonText();
    }
}
