/*
 * Shows the legend in a foldable window with two pages, legend and graphics, picked by an
 * exclusive button group. A third, hidden button takes the check mark when neither page has
 * anything to show. updateForLegend() and choosePage() ask the legend manager which kinds have
 * visible entries and then press a button, so that page changes by program and by user both run
 * through slotClickedItem(). That slot unfolds the window, refills outdated pages and switches the
 * stack. initialize() has to follow the constructor, because it creates the button group and its
 * connection.
 */
#include "catalogue/ZRLegendeWidget.h"

#include "catalogue/LegendeManager2.h"
#include "catalogue/LegendePage.h"
#include "catalogue/ZRTabMenu.h"
#include "drawing/PanelTools.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ZRViewObject.h"
#include "ui_HeaderWidget.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Null when no view is active; slotClickedItem() then switches pages without refilling them.
LegendeManager2 *widgetActiveLegend()
{
    ZRViewObject *view = panels::activeView();
    return view ? view->legendeManager() : nullptr;
}

} // namespace

ZRLegendeWidget::ZRLegendeWidget(QWidget *parent)
    : ZRWidget(QStringLiteral("legendewidget"), parent)
{
    setAutoFillBackground(true);
    resize(534, 597);
    static const char *const names[4]
        = {"verticalLayout_6", "verticalLayout_7", "verticalLayout_2", "verticalLayout_5"};
    panels::Frames frames = panels::buildFrames(this, names);
    m_header = new HeaderWidget(frames.inner);
    m_header->setObjectName(QStringLiteral("header"));
    frames.innerLayout->addWidget(m_header);
    m_tabRow = new QWidget(frames.inner);
    m_tabRow->setObjectName(QStringLiteral("tabwidget"));
    auto *row = new QHBoxLayout(m_tabRow);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(5, 5, 5, 5);
    m_legendButton = new MenuButton(m_tabRow);
    m_legendButton->setObjectName(QStringLiteral("btnLegendeUbersicht"));
    m_graphicsButton = new MenuButton(m_tabRow);
    m_graphicsButton->setObjectName(QStringLiteral("btnGrafiken"));
    m_dummyButton = new QToolButton(m_tabRow);
    m_dummyButton->setObjectName(QStringLiteral("btnDummy"));
    // The casts give the list one element type, as the loop needs the common base of both button
    // classes.
    for (QToolButton *b : {static_cast<QToolButton *>(m_legendButton),
             static_cast<QToolButton *>(m_graphicsButton), m_dummyButton}) {
        b->setCheckable(true);
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        row->addWidget(b);
    }
    m_legendButton->font.setBold(true);
    m_graphicsButton->font.setBold(true);
    row->addStretch(1);
    frames.innerLayout->addWidget(m_tabRow);
    m_stack = new QStackedWidget(frames.inner);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->setMinimumSize(0, 0);
    frames.innerLayout->addWidget(m_stack, 1);
    QList<QLayout *> layouts = frames.layouts;
    layouts << row;
    MyUI::instance()->scaleLayouts(layouts);
    m_header->ui->label->hide();
    m_header->ui->lblClose->show();
    m_header->connectClicked(this);
    sizeGrip = new QSizeGrip(this);
    frames.innerLayout->addWidget(sizeGrip, 0, Qt::AlignBottom | Qt::AlignRight);
    updateStyle();
    retranslate();
}

// Defined here because unique_ptr needs the complete QButtonGroup type.
ZRLegendeWidget::~ZRLegendeWidget() = default;

void ZRLegendeWidget::initialize()
{
    m_dummyButton->hide();
    m_pageGroup = std::make_unique<QButtonGroup>();
    m_pageGroup->setExclusive(true);
    m_pageGroup->addButton(m_legendButton, LegendPage);
    m_pageGroup->addButton(m_graphicsButton, GraphicsPage);
    // NoPage has no case in slotClickedItem(), so pressing this button unchecks the other two
    // without unfolding the window or touching the stack.
    m_pageGroup->addButton(m_dummyButton, NoPage);
    m_legendButton->hideUncheckedIndicator = true;
    connect(m_pageGroup.get(), QOverload<int>::of(&QButtonGroup::buttonClicked), this,
        &ZRLegendeWidget::slotClickedItem);
    m_legendButton->click();
}

void ZRLegendeWidget::updateStyle()
{
    MyUI::instance()->styleLegendeWidget(this);
}

void ZRLegendeWidget::retranslate()
{
    m_legendButton->setText(tr("Legende"));
    m_graphicsButton->setText(tr("Grafiken"));
    m_header->ui->lblMinimize->setToolTip(folded ? tr("Maximieren") : tr("Minimieren"));
}

// A window folded earlier is opened on detaching, so that its pages are visible at once.
void ZRLegendeWidget::setDetached(bool on)
{
    detached = on;
    if (on && folded)
        openForContent();
}

void ZRLegendeWidget::openForContent()
{
    // An emptied legend disables the fold label; every unfold for content goes through here,
    // since the guarded toggle would keep the window a title bar once the legend fills again.
    m_header->ui->lblMinimize->setEnabled(true);
    // setLegendeEmpty() lifts exclusivity to leave no button checked; it is restored here before a
    // page is chosen again. The group is null until initialize() has run.
    if (m_pageGroup)
        m_pageGroup->setExclusive(true);
    if (folded)
        toggleFold();
}

void ZRLegendeWidget::toggleFold()
{
    if (!m_header->ui->lblMinimize->isEnabled())
        return;
    toggleFolded(m_header, m_stack, m_header->height() + m_tabRow->height(), false);
    // The tooltip of the fold label depends on the folded state, which has just changed.
    retranslate();
}

// Keeps the current page if it has visible entries, otherwise moves to the other one. With stack
// index 0, no legend entries but visible graphics, the graphics button is pressed; with neither,
// the window folds. An empty stack has index -1 and matches no branch.
void ZRLegendeWidget::choosePage(LegendeManager2 *manager)
{
    if (!manager)
        return;
    const int p = m_stack->currentIndex();
    if (p == 1 && !manager->hasVisibleEntries(2)) {
        m_legendButton->click();
    } else if (p == 0 && !manager->hasVisibleEntries(1)) {
        if (manager->hasVisibleEntries(2)) {
            m_graphicsButton->click();
        } else {
            if (!folded)
                toggleFold();
            m_dummyButton->click();
        }
    } else if (p == 0) {
        // Pressing the button that is already checked still emits a click, so slotClickedItem()
        // gets its chance to refill outdated pages.
        m_legendButton->click();
    } else if (p == 1) {
        m_graphicsButton->click();
    }
}

void ZRLegendeWidget::updateForLegend(LegendeManager2 *manager)
{
    if (!manager)
        return;
    const bool graphics = manager->graphicEntries() && manager->hasVisibleEntries(2);
    if (manager->legendEntries() && manager->hasVisibleEntries(1)) {
        // The buttons are enabled before choosePage() runs, because click() does nothing on a
        // disabled button.
        m_legendButton->setEnabled(true);
        m_graphicsButton->setEnabled(graphics);
        openForContent();
        choosePage(manager);
        return;
    }
    m_legendButton->setEnabled(false);
    if (graphics) {
        m_graphicsButton->setEnabled(true);
        openForContent();
        choosePage(manager);
        return;
    }
    m_graphicsButton->setEnabled(false);
    if (!folded)
        toggleFold();
    m_dummyButton->click();
}

void ZRLegendeWidget::setLegendeEmpty(bool empty)
{
    if (!empty) {
        if (folded) {
            openForContent();
            // setChecked() emits no click, so this marks the button without running
            // slotClickedItem(); the stack keeps its page.
            m_legendButton->setChecked(true);
        }
        m_legendButton->setEnabled(true);
        return;
    }
    if (m_stack->currentIndex() == 0) {
        if (!m_graphicsButton->isEnabled()) {
            // Fold first and disable the label afterwards: toggleFold() returns early once the
            // label is disabled.
            if (!folded)
                toggleFold();
            // An exclusive group refuses to uncheck its checked button, so exclusivity has to go
            // before the next step.
            if (m_pageGroup)
                m_pageGroup->setExclusive(false);
            m_legendButton->setChecked(false);
            m_header->ui->lblMinimize->setEnabled(false);
        } else {
            m_graphicsButton->click();
        }
    }
    m_legendButton->setEnabled(false);
}

void ZRLegendeWidget::slotClickedItem(int id)
{
    switch (id) {
    case LegendPage:
    case GraphicsPage: {
        openForContent();
        LegendeManager2 *manager = widgetActiveLegend();
        MainWindowHost *window = panels::mainWindow();
        if (manager && manager->pagesDirty && window) {
            LegendePage *first = window->legendePage(0);
            const int v = first->scrollArea()->verticalScrollBar()->value();
            // The share of the content scrolled past: measured against the scroll area's own
            // height the page would land far from the rows the user was reading.
            const int h = first->contentWidget()->height();
            // Scroll position as a percentage of the content height: 300 of 1200 gives 25, and
            // after a refill to a height of 800 the bar is set to 200. An empty page gives 0.
            const float r = h > 0 ? float(v * 100.0 / h) : 0.0f;
            manager->pagesDirty = false;
            first->setEntries(manager->allEntries());
            window->legendePage(1)->setEntries(manager->graphicEntries());
            // Rows must be laid out before the height is read again, or the percentage would be
            // applied to the old content.
            first->layOutRows();
            first->scrollArea()->verticalScrollBar()->setValue(
                int(first->contentWidget()->height() * r / 100));
        }
        const int index = id == LegendPage ? 0 : 1;
        // The stack may hold fewer than two pages, since they are moved in from outside.
        if (m_stack->count() > index)
            m_stack->setCurrentIndex(index);
        break;
    }
    case Fold: toggleFold(); break;
    case Close:
        // Close presses the tab menu's button instead of closing the window here, leaving the
        // change to that button's handler.
        if (MainWindowHost *window = panels::mainWindow())
            window->tabMenu()->clickExternLegendeButton();
        break;
    default: break;
    }
}

int ZRLegendeWidget::currentPageIndex() const
{
    return m_stack->currentIndex();
}

void ZRLegendeWidget::setPageButtonEnabled(int kind, bool on)
{
    if (kind == 1)
        m_legendButton->setEnabled(on);
    else if (kind == 2)
        m_graphicsButton->setEnabled(on);
}

bool ZRLegendeWidget::isPageButtonEnabled(int kind) const
{
    if (kind == 1)
        return m_legendButton->isEnabled();
    if (kind == 2)
        return m_graphicsButton->isEnabled();
    // An unknown kind counts as enabled, while setPageButtonEnabled() ignores it.
    return true;
}

// Comparing the minimum is enough here, as this method sets both limits together; an unchanged
// width causes no new layout.
void ZRLegendeWidget::setFixedPanelWidth(int width)
{
    if (minimumWidth() == width)
        return;
    setMinimumWidth(width);
    setMaximumWidth(width);
}

// Asks the main window's first legend page, not this window's own stack; false without a main
// window.
bool ZRLegendeWidget::isLegendEnlarged() const
{
    MainWindowHost *window = panels::mainWindow();
    return window && window->legendePage(0)->resizeButton()->isChecked();
}
