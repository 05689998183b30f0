#include "mapview/ZRLocatorWidget2.h"

#include "core/AppContext.h"
#include "core/ProduktContext.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/SplitViewPage.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "ui_HeaderWidget.h"

#include <QGraphicsPixmapItem>
#include <QMoveEvent>
#include <QSizeGrip>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QVBoxLayout *boxLayout(QWidget *owner, const char *name, int margin)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(margin, margin, margin, margin);
    return layout;
}

QWidget *plainWidget(QWidget *parent, const char *name)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

constexpr int foldButtonId = 4;

} // namespace

ZRLocatorWidget2::ZRLocatorWidget2(QWidget *parent)
    : ZRWidget(QStringLiteral("navigatorwidget"), parent)
{
    resize(334, 307);
    setAutoFillBackground(false);
    QVBoxLayout *l5 = boxLayout(this, "verticalLayout_5", 0);
    QWidget *widget1 = plainWidget(this, "widget1");
    l5->addWidget(widget1);
    QVBoxLayout *l6 = boxLayout(widget1, "verticalLayout_6", 1);
    QWidget *widget = plainWidget(widget1, "widget");
    l6->addWidget(widget);
    QVBoxLayout *l4 = boxLayout(widget, "verticalLayout_4", 1);
    QWidget *widget2 = plainWidget(widget, "widget_2");
    widget2->setAutoFillBackground(false);
    l4->addWidget(widget2);
    QVBoxLayout *l3 = boxLayout(widget2, "verticalLayout_3", 0);
    m_header = new HeaderWidget(widget2);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_header->setMinimumSize(0, 0);
    m_header->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_header->setAutoFillBackground(false);
    l3->addWidget(m_header);
    m_stack = new QStackedWidget(widget2);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    l3->addWidget(m_stack);

    QWidget *normal = plainWidget(m_stack, "normalView");
    QVBoxLayout *l2 = boxLayout(normal, "verticalLayout_2", 0);
    m_single = new LocatorWidget(normal, QStringLiteral("locatorwidget_3"));
    l2->addWidget(m_single);
    m_stack->addWidget(normal);

    QWidget *split = plainWidget(m_stack, "splitView");
    QVBoxLayout *l1 = boxLayout(split, "verticalLayout", 0);
    m_splitter = new QSplitter(Qt::Horizontal, split);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setHandleWidth(3);
    m_splitter->setChildrenCollapsible(false);
    m_first = new LocatorWidget(m_splitter, QStringLiteral("locatorwidget"));
    m_second = new LocatorWidget(m_splitter, QStringLiteral("locatorwidget_2"));
    m_splitter->addWidget(m_first);
    m_splitter->addWidget(m_second);
    l1->addWidget(m_splitter);
    m_stack->addWidget(split);

    if (MyUI *ui = MyUI::instance())
        ui->scaleLayouts({l5, l6, l4, l3, l2, l1});
    // The kit's header hides its title; this panel names itself.
    m_header->ui->label->show();
    m_header->connectClicked(this);
    sizeGrip = new QSizeGrip(this);
    m_stack->setCurrentIndex(0);
    MyUI::instance()->styleLocatorWidget2(this);
    retranslate();
}

void ZRLocatorWidget2::setVisible(bool visible)
{
    ZRWidget::setVisible(visible);
}

LocatorWidget *ZRLocatorWidget2::locator(int index) const
{
    switch (index) {
    case 0: return m_first;
    case 1: return m_second;
    default: return nullptr;
    }
}

void ZRLocatorWidget2::initialize()
{
    connect(
        m_single->view(), &LocatorView::signalResizeView, this, &ZRLocatorWidget2::slotResizeView);
    m_single->view()->setScene(m_first->locatorScene());
}

int ZRLocatorWidget2::splitMode() const
{
    if (m_stack->currentIndex() == 0)
        return -1;
    return m_splitter->orientation() == Qt::Horizontal ? 1 : 2;
}

void ZRLocatorWidget2::resizeToLocators(const QSizeF &size)
{
    if (folded)
        toggleFold();
    const double s = MyUI::scale();
    const int hh = m_header->height();
    const int mode = splitMode();
    if (mode == -1) {
        resize(int(size.width() + 4 * s), int(size.height() + 4 * s + hh));
    } else {
        QGraphicsPixmapItem *a = m_first->thumbnailItem(0);
        QGraphicsPixmapItem *b = m_second->thumbnailItem(0);
        if (!a || !b)
            return;
        // The thumbnails as drawn, and the splitter's handle between them in the direction
        // of the split only: a handle counted across the split left a strip beside the maps,
        // one not counted along it cut the second map.
        const QRectF r1 = a->sceneBoundingRect();
        const QRectF r2 = b->sceneBoundingRect();
        const int handle = m_splitter->handleWidth();
        if (mode == 1)
            resize(int(r1.width() + r2.width() + 4 * s) + handle,
                int(std::max(int(r1.height()), int(r2.height())) + 4 * s + hh));
        else
            resize(int(std::max(int(r1.width()), int(r2.width())) + 4 * s),
                int(r1.height() + r2.height() + 4 * s + hh) + handle);
    }
    updateGeometry();
    // The panel grows from its corner to the right and down: a second map beside or below
    // the first may reach past the main window, so the panel moves back by as much.
    const QRect main = mainWindowRect();
    if (!main.isNull()) {
        const int margin = int(5 * s);
        QPoint at = pos();
        if (geometry().right() > main.right() - margin)
            at.setX(qMax(main.left(), main.right() + 1 - margin - width()));
        if (geometry().bottom() > main.bottom() - margin)
            at.setY(qMax(main.top(), main.bottom() + 1 - margin - height()));
        move(at);
    }
}

void ZRLocatorWidget2::setSplitMode(int mode)
{
    const double s = MyUI::scale();
    if (mode == -1) {
        if (folded)
            toggleFold();
        LocatorWidget *shown = shownLocator();
        m_single->view()->setScene(shown->locatorScene());
        const bool wasSplit = m_stack->currentIndex() != 0;
        m_stack->setCurrentIndex(0);
        QPoint at = geometry().topLeft();
        const bool back = wasSplit && m_singleGeometry.isValid();
        if (back) {
            // The split fitted the thumbnail to half the panel and moved the panel to make
            // room for two: the map goes back into the box it had on the single page, and the
            // panel to its place then, unless the user dragged it during the split.
            shown->slotResizeView(m_singleViewSize);
            if (!m_draggedInSplit)
                at = m_singleGeometry.topLeft();
        }
        QRectF m;
        if (QGraphicsPixmapItem *item = shown->thumbnailItem(0))
            m = item->transform().mapRect(item->boundingRect());
        QSize size(int(m.width() + 4 * s), int(m_header->height() + 4 * s + m.height()));
        // The map the single page showed before: the panel takes its size of then again.
        const QGraphicsPixmapItem *thumbnail = shown->thumbnailItem(0);
        if (back && thumbnail && thumbnail->pixmap().cacheKey() == m_singleThumbnail)
            size = m_singleGeometry.size();
        setGeometry(QRect(at, size));
        updateGeometry();
        updatePosition();
        return;
    }
    if (mode != 1 && mode != 2)
        return;
    // The navigators stand in the order of the map views in the main window's splitter.
    ProduktContext *p = AppContext::currentProdukt();
    if (p && p->hasSkinManager()) {
        QSplitter *views = p->skinManager()->splitViewPage()->splitter();
        ZRViewControl *control = p->viewControl();
        for (ZRViewObject *object : {control->viewOne(), control->viewTwo()}) {
            LocatorWidget *own = object ? object->locatorWidget() : nullptr;
            if (!own || !object->view())
                continue;
            LocatorWidget *slot = views->indexOf(object->view()) == 0 ? m_first : m_second;
            slot->view()->setScene(own->locatorScene());
        }
    }
    if (m_stack->currentIndex() == 0) {
        // Folded, the panel is only its header: remembered so, it came back after the split
        // as a strip with a tiny map. The split unfolds it anyway, so it opens first.
        if (folded)
            toggleFold();
        m_singleGeometry = geometry();
        m_singleViewSize = m_single->view()->size();
        const QGraphicsPixmapItem *thumbnail = shownLocator()->thumbnailItem(0);
        m_singleThumbnail = thumbnail ? thumbnail->pixmap().cacheKey() : 0;
        m_draggedInSplit = false;
    }
    m_splitter->setOrientation(mode == 1 ? Qt::Horizontal : Qt::Vertical);
    m_stack->setCurrentIndex(1);
    resizeToLocators(QSizeF(-1, -1));
    updatePosition();
}

void ZRLocatorWidget2::moveEvent(QMoveEvent *event)
{
    ZRWidget::moveEvent(event);
    // Only a drag by the user keeps the panel where it is after the split: the main window
    // re-places its panels by itself when its size settles, which may come during a split.
    if (leftButtonDown && m_stack->currentIndex() != 0)
        m_draggedInSplit = true;
}

void ZRLocatorWidget2::toggleFold()
{
    toggleFolded(m_header, m_stack, m_header->height(), true);
    retranslate();
}

void ZRLocatorWidget2::retranslate()
{
    m_header->setTitle(tr("Navigator"));
    m_header->setFolded(folded);
}

void ZRLocatorWidget2::slotClickedItem(int id)
{
    if (id == foldButtonId)
        toggleFold();
    else if (id == 14 || id == 15 || id == 16)
        updatePosition();
}

void ZRLocatorWidget2::slotResizeView(QSize size)
{
    ProduktContext *p = AppContext::currentProdukt();
    if (p && p->hasSkinManager() && !p->skinManager()->isNormalViewPage())
        return;
    shownLocator()->slotResizeView(size);
}

LocatorWidget *ZRLocatorWidget2::shownLocator() const
{
    // A split may end with view two active: the single page then shows its map, and the
    // navigator must show view two's navigator scene, not view one's.
    ProduktContext *p = AppContext::currentProdukt();
    ZRViewControl *control = p ? p->viewControl() : nullptr;
    ZRViewObject *active = control ? control->activeView() : nullptr;
    if (LocatorWidget *own = active ? active->locatorWidget() : nullptr)
        return own;
    return m_first;
}
