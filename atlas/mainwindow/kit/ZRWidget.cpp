#include "mainwindow/kit/ZRWidget.h"

#include "core/Settings.h"
#include "mainwindow/kit/DragMoveCharm.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/skin/MyUI.h"

#include <QApplication>
#include <QExposeEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSizeGrip>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <tuple>

namespace {
QPointer<QWidget> &mainWindowPointer()
{
    static QPointer<QWidget> pointer;
    return pointer;
}

quint64 nextStackCount()
{
    static quint64 count = 0;
    return ++count;
}

// The panels bypass the window manager, which therefore keeps nothing above the main window:
// without one, a raise of the main window (a second start brings it to the front) buries every
// panel; with one, so may a click on the main window. The watcher sees the main window go to
// the front, be uncovered or activated, and puts the panels back over it.
class PanelStackWatcher : public QObject
{
public:
    void watch(QWidget *main)
    {
        if (watched)
            watched->removeEventFilter(this);
        if (window)
            window->removeEventFilter(this);
        watched = main;
        window = nullptr;
        if (!main)
            return;
        main->installEventFilter(this);
        watchWindow();
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == watched) {
            switch (event->type()) {
            case QEvent::ZOrderChange: queue(true); break;
            case QEvent::WindowActivate: queue(false); break;
            case QEvent::WinIdChange:
            case QEvent::Show:
                watchWindow();
                queue(false);
                break;
            default: break;
            }
        } else if (object == window && event->type() == QEvent::Expose) {
            // Uncovered where a shown panel lies: the main window may have come over it.
            const QRegion exposed = static_cast<QExposeEvent *>(event)->region();
            const QPoint origin = watched ? watched->mapToGlobal(QPoint(0, 0)) : QPoint();
            for (ZRWidget *panel : shownPanels()) {
                if (exposed.intersects(panel->frameGeometry().translated(-origin))) {
                    queue(false);
                    break;
                }
            }
        }
        return QObject::eventFilter(object, event);
    }

    static QList<ZRWidget *> shownPanels()
    {
        QList<ZRWidget *> panels;
        if (QWidget *main = ZRWidget::mainWindow())
            for (ZRWidget *panel : main->findChildren<ZRWidget *>())
                if (panel->isWindow() && panel->isVisible())
                    panels << panel;
        return panels;
    }

private:
    void watchWindow()
    {
        QWindow *handle = watched ? watched->windowHandle() : nullptr;
        if (handle == window)
            return;
        if (window)
            window->removeEventFilter(this);
        window = handle;
        if (window)
            window->installEventFilter(this);
    }

    // Once the event loop turns: the raise that brought the main window up has run by then.
    void queue(bool force)
    {
        forced = forced || force;
        if (queued)
            return;
        queued = true;
        QTimer::singleShot(0, this, [this] {
            queued = false;
            const bool all = forced;
            forced = false;
            ZRWidget::keepPanelsOverMainWindow(all);
        });
    }

    QPointer<QWidget> watched;
    QPointer<QWindow> window;
    bool queued = false;
    bool forced = false;
};

// Owned by the application, which outlives the windows it watches.
PanelStackWatcher *stackWatcher()
{
    static QPointer<PanelStackWatcher> watcher;
    if (!watcher && qApp) {
        watcher = new PanelStackWatcher;
        watcher->setParent(qApp);
    }
    return watcher;
}

// Whether the window system shows the main window at some point of the panel: then the main
// window lies over it.
bool coveredByMainWindow(const ZRWidget *panel, const QWidget *main)
{
    const QRect r = panel->frameGeometry().adjusted(2, 2, -2, -2);
    if (r.isEmpty())
        return false;
    for (const QPoint &p : {r.center(), r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        if (QApplication::topLevelAt(p) == main)
            return true;
    return false;
}
} // namespace

void ZRWidget::setMainWindow(QWidget *mainWindow)
{
    mainWindowPointer() = mainWindow;
    if (PanelStackWatcher *watcher = stackWatcher())
        watcher->watch(mainWindow);
}

void ZRWidget::keepPanelsOverMainWindow(bool force)
{
    QWidget *main = mainWindow();
    if (!main || !main->isVisible())
        return;
    QList<ZRWidget *> panels = PanelStackWatcher::shownPanels();
    if (!force && std::none_of(panels.cbegin(), panels.cend(), [main](const ZRWidget *panel) {
            return coveredByMainWindow(panel, main);
        }))
        return;
    std::stable_sort(panels.begin(), panels.end(),
        [](const ZRWidget *a, const ZRWidget *b) { return a->stackedAt < b->stackedAt; });
    // Raised without activating: the focus stays where the user has it.
    for (ZRWidget *panel : qAsConst(panels))
        panel->raise();
    // A message the user must answer stays over the panels.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != main && modal->isWindow() && modal->isVisible()
        && !qobject_cast<ZRWidget *>(modal))
        modal->raise();
}

QWidget *ZRWidget::mainWindow()
{
    return mainWindowPointer();
}

ZRWidget::ZRWidget(const QString &name, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , name(name)
{
    setObjectName(name);
    settings = new Settings(name);
    setWindowFlags(Qt::Window | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint);
    dragMoveCharm = new DragMoveCharm;
    dragMoveCharm->activateOn(this);
    installEventFilter(this);
}

ZRWidget::~ZRWidget()
{
    delete sizeGrip;
    sizeGrip = nullptr;
    delete settings;
    delete dragMoveCharm;
}

void ZRWidget::setVisible(bool visible)
{
    if (plainVisibility) {
        // A window its owner never placed would open at the screen's corner, over the top bar.
        if (visible && centerWhenUnplaced && isWindow() && !testAttribute(Qt::WA_Moved)
            && !testAttribute(Qt::WA_WState_Visible))
            centerInMainWindow();
        QWidget::setVisible(visible);
        if (visible)
            bringToFront();
        return;
    }
    const bool wasVisible = testAttribute(Qt::WA_WState_Visible);
    if (!visible && storesGeometry)
        storeGeometry();
    QWidget::setVisible(visible);
    if (storesGeometry && visible) {
        if (wasVisible)
            bringToFront();
        else
            restoreStoredGeometry();
    }
}

void ZRWidget::showWindow()
{
    show();
}

void ZRWidget::storeGeometry()
{
    if (storesFullGeometry) {
        settings->setValue(QStringLiteral("Geometry"), saveGeometry());
        settings->setValue(QStringLiteral("rect"), geometry());
    } else {
        settings->setValue(QStringLiteral("pos"), pos());
    }
    settings->setValue(QStringLiteral("moved"), moved);
}

void ZRWidget::restoreStoredGeometry()
{
    moved = settings->value(QStringLiteral("moved"), false).toBool();
    if (storesFullGeometry) {
        const QByteArray blob
            = settings->value(QStringLiteral("Geometry"), QByteArray()).toByteArray();
        const QRect rect = settings->value(QStringLiteral("rect"), QRect()).toRect();
        if (!blob.isEmpty()) {
            if (rect.isNull())
                restoreGeometry(blob);
            else
                setGeometry(rect);
            if (pos() == QPoint(0, 0))
                centerInMainWindow();
        } else if (centerWhenUnplaced) {
            centerInMainWindow();
        }
    } else {
        const QPoint p = settings->value(QStringLiteral("pos"), QPoint(0, 0)).toPoint();
        if (p != QPoint(0, 0))
            move(p);
        else if (centerWhenUnplaced && !mainWindowRect().isNull())
            centerInMainWindow();
    }
    checkRestoredPosition();
    // The place may have been stored on a larger screen than the one the program runs on now.
    fitOntoScreen();
}

void ZRWidget::fitOntoScreen()
{
    if (!isWindow())
        return;
    const QRect g = geometry();
    QScreen *screen = QGuiApplication::screenAt(g.center());
    if (!screen)
        screen = QGuiApplication::screenAt(g.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect frame = frameGeometry();
    const QRect room = screen->availableGeometry().marginsRemoved(QMargins(g.left() - frame.left(),
        g.top() - frame.top(), frame.right() - g.right(), frame.bottom() - g.bottom()));
    QRect fitted = g;
    if (storesFullGeometry)
        fitted.setSize(g.size().boundedTo(room.size()).expandedTo(minimumSize()));
    if (fitted.right() > room.right())
        fitted.moveRight(room.right());
    if (fitted.bottom() > room.bottom())
        fitted.moveBottom(room.bottom());
    // A window larger than the screen keeps its header and its left edge reachable.
    if (fitted.left() < room.left())
        fitted.moveLeft(room.left());
    if (fitted.top() < room.top())
        fitted.moveTop(room.top());
    if (fitted != g)
        setGeometry(fitted);
}

void ZRWidget::checkRestoredPosition()
{
    if (visibleRegion().isEmpty()) {
        centerInMainWindow();
        return;
    }
    const QPoint p = settings->value(QStringLiteral("pos"), QPoint(0, 0)).toPoint();
    const QRect r = settings->value(QStringLiteral("rect"), QRect()).toRect();
    QPoint corner = r.isNull() ? QPoint(0, 0) : r.topLeft();
    if (p != QPoint(0, 0))
        corner += p;
    if (!isOnAnyScreen(corner))
        move(mainWindowRect().topLeft());
}

void ZRWidget::moveClearOfPanels(const QRect &area, const QList<QRect> &spots)
{
    QWidget *main = mainWindow();
    if (moved || !isWindow() || !main || area.isEmpty())
        return;
    QList<QRect> panels;
    for (ZRWidget *panel : main->findChildren<ZRWidget *>()) {
        if (panel != this && panel->isWindow() && panel->isVisible())
            panels << panel->frameGeometry();
    }
    const QRect frame = frameGeometry();
    const QSize size = frame.size();
    const int margin = int(5 * MyUI::scale());
    QList<int> xs {frame.x(), area.left() + margin, area.right() + 1 - margin - size.width(),
        area.center().x() - size.width() / 2};
    QList<int> ys {frame.y(), area.top() + margin, area.bottom() + 1 - margin - size.height(),
        area.center().y() - size.height() / 2};
    const QList<const QList<QRect> *> lists {&panels, &spots};
    for (const QList<QRect> *list : lists) {
        for (const QRect &r : *list) {
            xs << r.right() + 1 + margin << r.left() - margin - size.width();
            ys << r.bottom() + 1 + margin << r.top() - margin - size.height();
        }
    }
    // And a coarse grid over the area, for room between the spots.
    const int step = qMax(1, int(20 * MyUI::scale()));
    for (int x = area.left() + margin; x + size.width() <= area.right() + 1; x += step)
        xs << x;
    for (int y = area.top() + margin; y + size.height() <= area.bottom() + 1; y += step)
        ys << y;
    const auto hits = [](const QRect &at, const QList<QRect> &list) {
        return int(std::count_if(
            list.cbegin(), list.cend(), [&at](const QRect &r) { return r.intersects(at); }));
    };
    // Panels first, then spots, then the way from where the window stands.
    // Where it stands counts only inside the area.
    auto best = area.contains(frame) ? std::make_tuple(hits(frame, panels), hits(frame, spots), 0)
                                     : std::make_tuple(INT_MAX, INT_MAX, INT_MAX);
    QPoint to = frame.topLeft();
    for (int x : qAsConst(xs)) {
        for (int y : qAsConst(ys)) {
            const QRect at(QPoint(x, y), size);
            if (!area.contains(at))
                continue;
            const auto cost = std::make_tuple(hits(at, panels), hits(at, spots),
                (at.topLeft() - frame.topLeft()).manhattanLength());
            if (cost < best) {
                best = cost;
                to = at.topLeft();
            }
        }
    }
    if (to != frame.topLeft())
        move(to);
    bringToFront();
}

QRect ZRWidget::mainWindowRect() const
{
    QWidget *main = mainWindow();
    if (!main)
        return QRect();
    const QRect g = main->geometry();
    if (main->isWindow())
        return g;
    return QRect(main->mapToGlobal(QPoint(0, 0)), g.size());
}

int ZRWidget::topBarHeight() const
{
    QWidget *main = mainWindow();
    if (!main)
        return 0;
    auto *bar = main->findChild<QWidget *>(QStringLiteral("topBarWidget"));
    return bar ? bar->geometry().bottom() - bar->geometry().top() + 1 : 0;
}

void ZRWidget::centerInMainWindow()
{
    const QRect m = mainWindowRect();
    if (m.isNull())
        return;
    // Never larger than the main window: on a small screen the hint may exceed it.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
        sizeHint().boundedTo(m.size()).expandedTo(minimumSize()), m));
}

bool ZRWidget::isOnAnyScreen(const QPoint &point, int *index)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        if (screens.at(i)->geometry().contains(point)) {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

void ZRWidget::keepInsideMainWindow()
{
    const QRect m = mainWindowRect();
    const QRect g = geometry();
    const double margin = 5 * MyUI::scale();
    if (isOnAnyScreen(g.center()))
        return;
    int x = g.left();
    if (m.left() + margin > g.left())
        x = int(m.left() + margin);
    if (g.right() >= m.right() - 3)
        x = int(m.right() + 1 - margin - g.width());
    int y = g.top();
    if (m.top() + margin > g.top())
        y = int(m.top() + margin + topBarHeight());
    if (g.bottom() > m.bottom() + 1 - margin)
        y = int(m.bottom() + 1 - margin - g.height());
    move(x, y);
}

QRect ZRWidget::dragArea() const
{
    const QRect m = mainWindowRect();
    if (m.isNull())
        return QRect();
    return m.adjusted(0, topBarHeight(), 0, 0);
}

void ZRWidget::updatePosition()
{
    if (!freePosition && parentWidget())
        keepInsideMainWindow();
}

void ZRWidget::toggleFolded(
    HeaderWidget *header, QWidget *content, int headerHeight, bool keepWidth)
{
    if (!folded) {
        folded = true;
        if (header)
            header->setFolded(true);
        unfoldedWidth = width();
        unfoldedHeight = height();
        if (content)
            content->hide();
        if (sizeGrip)
            sizeGrip->hide();
        unfoldedMinimumHeight = minimumHeight();
        setMinimumHeight(int(headerHeight + 4.0 * MyUI::scale()));
        resize(keepWidth ? width() : 0, 0);
    } else {
        folded = false;
        if (header)
            header->setFolded(false);
        if (content)
            content->show();
        if (sizeGrip)
            sizeGrip->show();
        resize(unfoldedWidth, unfoldedHeight);
        setMinimumHeight(unfoldedMinimumHeight);
        updateGeometry();
    }
}

void ZRWidget::bringToFront()
{
    activateWindow();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
}

QVariant ZRWidget::value(const QString &key, const QVariant &defaultValue) const
{
    return settings->value(key, defaultValue);
}

bool ZRWidget::eventFilter(QObject *object, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ZOrderChange:
    case QEvent::WinIdChange:
        // Raised, or made: a new window starts above the others.
        if (object == this)
            stackedAt = nextStackCount();
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            moved = false;
            leftButtonDown = true;
            const QPoint p = mouse->localPos().toPoint();
            const QRect inner(QPoint(pressMargin, pressMargin),
                QPoint(width() - 1 - pressMargin, height() - 1 - pressMargin));
            if (inner.contains(p)) {
                pressInside = true;
                pressPosition = p;
            }
            if (raiseOnPress)
                bringToFront();
        }
        break;
    }
    case QEvent::MouseMove:
        if (leftButtonDown && pressInside)
            moved = true;
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            leftButtonDown = false;
            pressInside = false;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(object, event);
}

void ZRWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    updatePosition();
}

// A panel dragged over the top bar hid the search field, and one dragged past the window's
// edge lost its header, with which alone it can be dragged back: while the user drags it, a
// panel stays whole in the main window below the top bar (its top-left where it is larger).
void ZRWidget::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (!leftButtonDown || freePosition || !parentWidget() || !isWindow())
        return;
    const QRect area = dragArea();
    if (area.isEmpty())
        return;
    const QRect g = geometry();
    const int x = qMax(area.left(), qMin(g.left(), area.right() + 1 - g.width()));
    const int y = qMax(area.top(), qMin(g.top(), area.bottom() + 1 - g.height()));
    if (QPoint(x, y) != g.topLeft())
        move(x, y);
}

void ZRWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (sizeGrip) {
        const QSize g = sizeGrip->sizeHint();
        sizeGrip->setGeometry(width() - g.width(), height() - g.height(), g.width(), g.height());
    }
}

void ZRWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Hidden while it had the keyboard, the panel stays the platform's focus window for a
    // moment after the widgets have already let it go. Shown again in that moment, the focus
    // it gets back changes nothing for the platform and the widgets never learn of it: no
    // focus widget, so a click into an edit gave no focus and typing went in beside the
    // edit's placeholder. Telling the widgets it is active again keeps both sides agreed;
    // queued, so that the focus reaches the contents the panel is shown with.
    if (isWindow() && QGuiApplication::focusWindow()
        && QGuiApplication::focusWindow() == windowHandle()) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && QGuiApplication::focusWindow() == windowHandle()
                && QApplication::activeWindow() != this)
                QApplication::setActiveWindow(this);
        });
    }
    updatePosition();
}
