/*
 * Builds a page whose splitter holds two map views without frames or scroll bars, and sets how the
 * splitter divides them. setSplitOrientation is the one place that changes direction and sizes
 * together, and slotResizing goes through it to lay the views out afresh.
 */
#include "mapview/SplitViewPage.h"

#include "mainwindow/kit/ZRWidget.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MainGraphicsView.h"

#include <QHBoxLayout>
#include <QSplitter>

namespace {

void setUpView(MainGraphicsView *view, const char *name)
{
    view->setObjectName(QLatin1String(name));
    view->setFrameShape(QFrame::NoFrame);
    view->setFrameShadow(QFrame::Plain);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setRenderHints(QPainter::RenderHints(15));
    // The whole viewport is repainted on a change, not just the changed area.
    view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
}

} // namespace

SplitViewPage::SplitViewPage(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SplitViewPage"));
    resize(512, 300);
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A fresh policy would drop the splitter's height-for-width flag, so it is carried over.
    policy.setHeightForWidth(m_splitter->sizePolicy().hasHeightForWidth());
    m_splitter->setSizePolicy(policy);
    m_splitter->setOrientation(Qt::Horizontal);
    m_splitter->setChildrenCollapsible(false);
    m_firstView = new MainGraphicsView(m_splitter);
    setUpView(m_firstView, "graphicsView");
    // The order of adding fixes the indexes: this view is 0, the second one 1, and the size lists
    // follow that order.
    m_splitter->addWidget(m_firstView);
    m_secondView = new MainGraphicsView(m_splitter);
    setUpView(m_secondView, "graphicsView_2");
    // The brush colour is there, but with no style nothing is painted.
    m_secondView->setBackgroundBrush(QBrush(QColor(203, 33, 164, 255), Qt::NoBrush));
    m_splitter->addWidget(m_secondView);
    m_layout->addWidget(m_splitter);
    QMetaObject::connectSlotsByName(this);

    MyUI::instance()->scaleLayouts({m_layout});
    m_splitter->setChildrenCollapsible(false);
    // Equal factors favour neither view when the page changes size.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 0);
    connect(m_splitter, &QSplitter::splitterMoved, this, &SplitViewPage::slotSplitterMoved);
}

// Empty sizes mean two halves of the main window, measured along the split: a width of 1280 gives
// 640 and 640. The splitter fits the values to its own length, so their proportion is what counts.
void SplitViewPage::setSplitOrientation(int orientation, QList<int> sizes)
{
    // Only the two orientations a splitter knows are taken.
    if (orientation != SideBySide && orientation != Stacked)
        return;
    m_splitter->setOrientation(orientation == SideBySide ? Qt::Horizontal : Qt::Vertical);
    if (sizes.isEmpty()) {
        const QWidget *main = ZRWidget::mainWindow();
        const int length = main ? (orientation == SideBySide ? main->width() : main->height()) : 0;
        sizes = {length / 2, length / 2};
    }
    m_splitter->setSizes(sizes);
}

// Moves the divider by one pixel and back, which makes the splitter lay out both views twice while
// the division stays the same: 400 and 600 become 401 and 599, then 400 and 600 again.
void SplitViewPage::slotResizing()
{
    const int orientation = m_splitter->orientation() == Qt::Horizontal ? SideBySide : Stacked;
    QList<int> sizes = m_splitter->sizes();
    if (sizes.size() == 2) {
        sizes[0] += 1;
        sizes[1] -= 1;
        setSplitOrientation(orientation, sizes);
    }
    // Read again because the splitter may have adjusted the requested sizes, for instance to a
    // minimum size.
    sizes = m_splitter->sizes();
    if (sizes.size() == 2) {
        sizes[0] -= 1;
        sizes[1] += 1;
        setSplitOrientation(orientation, sizes);
    }
}

// The splitter resizes the views itself during a drag, so nothing is left to do here.
void SplitViewPage::slotSplitterMoved(int, int) { }
