/*
 * Runs the 3D map window: it ties one scene to the window's view and lays a toolbar and a time
 * panel over it. Opening stores the map in a record, resets the scene, hands it the terrain files
 * and then sets up the slider if the map has members to blend. Slider moves come back as an index
 * and a value, which set the scene's blend and the caption and are passed on to a linked map view.
 * The panels, slider, record and caption are made on first use, so the getters also create.
 */
#include "terrain3d/Map3DManager2.h"

#include "catalogue/Map.h"
#include "catalogue/VZCatalog.h"
#include "catalogue/ZRMapManager.h"
#include "core/AppContext.h"
#include "core/MapFileStructure.h"
#include "core/ProduktContext.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Timeslider.h"
#include "mapview/TimesliderItem.h"
#include "mapview/TopTextItem.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "terrain3d/Map3DScene.h"
#include "terrain3d/Map3DToolbar.h"
#include "terrain3d/Map3DWidget.h"
#include "terrain3d/TimelineWidget.h"
#include "terrain3d/ZRTimelineWidget.h"

#include <QGesture>
#include <QTimer>

#include <algorithm>

namespace {

enum { CommandShow = 0, CommandClose = 1, CommandFold = 13, LastCommand = 15 };

constexpr int backgroundColour = 170;
// These number the slider's layout buttons, not the commands above, although 15 occurs in both.
constexpr int splitHorizontal = 14;
constexpr int splitVertical = 15;

} // namespace

// Gives null if there is no current product, no view control or no manager in it; the getter is
// called only once the control reports having one.
Map3DManager2 *viewControlMap3DManager()
{
    ProduktContext *p = AppContext::currentProdukt();
    ZRViewControl *control = p ? p->viewControl() : nullptr;
    return control && control->hasMap3DManager() ? control->map3DManager() : nullptr;
}

Map3DManager2::Map3DManager2()
    : m_scene(new Map3DScene)
{
    // This first call of the getter creates the window, so the view exists before the scene is
    // attached to it.
    MainGraphicsView *view = widget()->view();
    m_scene->setSceneRect(0, 0, view->width(), view->height());
    view->setScene(m_scene.get());
    connect(view, &MainGraphicsView::signalGesture, m_scene.get(), &Map3DScene::slotGesture);
    view->viewport()->grabGesture(Qt::SwipeGesture);
    view->viewport()->grabGesture(Qt::PanGesture);
    view->viewport()->grabGesture(Qt::PinchGesture);
}

Map3DManager2::~Map3DManager2()
{
    // The slider's item lives in the time panel's scene but calls back into the slider.
    if (m_timePanel && m_timeslider)
        delete m_timeslider->item();
    // A graphics view does not own its scene; it lets go here, before the manager's scene is
    // destroyed.
    if (m_window)
        m_window->view()->setScene(nullptr);
}

Map3DWidget *Map3DManager2::widget()
{
    if (!m_window) {
        m_window = new Map3DWidget(AppContext::currentMainWindow());
        connect(m_window, &Map3DWidget::signalClickedItem, this, &Map3DManager2::slotClickedItem);
    }
    return m_window;
}

Map3DToolbar *Map3DManager2::toolbar()
{
    if (!m_toolbar) {
        m_toolbar = new Map3DToolbar(widget()->view());
        m_toolbar->setFixedSize(m_toolbar->minimumSizeHint());
        // Changing window flags hides a widget in Qt, so the toolbar stays out of sight until the
        // show step shows it.
        m_toolbar->setWindowFlags(
            Qt::SubWindow | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint);
        connect(m_toolbar, &Map3DToolbar::signalClickedItem, this, &Map3DManager2::slotClickedItem);
        // A model reset in the scene also puts the buttons back, so they do not keep showing the
        // old state.
        connect(m_scene.get(), &Map3DScene::signalModelReset, m_toolbar.data(),
            &Map3DToolbar::resetButtons);
    }
    return m_toolbar;
}

ZRTimelineWidget *Map3DManager2::timelineWidget()
{
    if (!m_timePanel) {
        m_timePanel = new ZRTimelineWidget(widget()->view());
        m_timePanel->setFixedSize(m_timePanel->minimumSizeHint());
        m_timePanel->setWindowFlags(
            Qt::Widget | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint);
    }
    return m_timePanel;
}

Timeslider *Map3DManager2::timeslider()
{
    if (!m_timeslider) {
        m_timeslider.reset(
            new Timeslider(nullptr, timelineWidget()->timelineWidget()->scene(), nullptr));
        connect(m_timeslider.get(), &Timeslider::signalIndexValueChanged, this,
            &Map3DManager2::slotIndexValueChanged);
        connect(m_scene.get(), &Map3DScene::signalVariantenView, m_timeslider.get(),
            &Timeslider::slotVariantenView);
        m_timeslider->createItem();
    }
    return m_timeslider.get();
}

MapExt *Map3DManager2::mapRecord()
{
    if (!m_map)
        m_map.reset(new MapExt);
    return m_map.get();
}

TopTextItem *Map3DManager2::topTextItem()
{
    if (!m_caption) {
        m_caption = TopTextItem::addCaption(m_scene.get());
    }
    return m_caption;
}

void Map3DManager2::open(const QString &mapId)
{
    // The map must be in the record first, because the show step reads its files, title and
    // members from there.
    setMap(mapId);
    slotClickedItem(CommandShow);
}

void Map3DManager2::setMap(const QString &mapId)
{
    mapRecord()->setMap(mapId, false);
}

void Map3DManager2::slotClickedItem(int id)
{
    if (id > LastCommand)
        return;
    if (id == CommandShow) {
        show();
        return;
    }
    if (id == CommandClose) {
        close();
        return;
    }
    // Fold is accepted but does nothing here; 2 to 12, 14 and 15 go on to the scene.
    if (id == CommandFold)
        return;
    m_scene->command(id);
}

void Map3DManager2::close()
{
    m_scene->redrawTimer()->stop();
    timelineWidget()->close();
    toolbar()->close();
    widget()->close();
    // From here on, slider signals are ignored until the next show, and the link to the map view
    // is dropped.
    m_open = false;
    linkedView = nullptr;
}

void Map3DManager2::show()
{
    ProduktContext *p = AppContext::currentProdukt();
    // A true answer cancels the opening before any state has changed.
    if (p && p->viewControl()->askSaveScene())
        return;
    MapExt *map = mapRecord();
    m_open = true;
    m_lastIndex = map->blendIndex();
    // An empty id makes the next slider signal with a valid member write the caption, even for the
    // map shown last time.
    m_captionMapId.clear();
    m_following = false;

    toolbar()->resetButtons();
    m_scene->resetState();
    m_scene->setBackgroundColor(skinColor(backgroundColour));

    QStringList files;
    // Without a product an empty path is added, so the list still has one entry per member and the
    // positions match.
    for (const QString &id : map->blendMapIds())
        files << (p ? p->mapPath(id, MapFileStructure::Terrain) : QString());
    m_scene->setFiles(files);
    const bool reposition = m_scene->loadPending();
    if (reposition && map->isBlendable()) {
        // The first frames show the opened member; the slider takes over once it is placed.
        const int member = map->blendIndex();
        // Gap n lies between members n-1 and n, with phase 0 showing the lower and 100 the upper.
        // Member 3 gives gap 3 at phase 100; member 0 has no gap below it and takes gap 1 at phase
        // 0.
        m_scene->setBlendGap(std::max(1, member));
        m_scene->setPhase(member > 0 ? 100 : 0);
    }

    TopTextItem *caption = topTextItem();
    if (map->title().isEmpty()) {
        caption->hide();
    } else {
        caption->setText(map->titleWithPage());
        // The topic's colour fills the box under the white text, as on the map view.
        if (VZCatalog *topics = p ? p->vzCatalogue() : nullptr)
            caption->setBackgroundColor(topics->color(map->vzTopicNumber()));
        centreCaption();
        caption->show();
    }

    widget()->show();
    // A re-shown GL viewport only recomposes its last frame, and the view drops the scene's
    // update requests while one made during the hidden time is still pending; so ask the
    // viewport itself for the frame that loads the files and restarts the redraw timer.
    widget()->view()->viewport()->update();
    const double scale = MyUI::scale();
    if (reposition)
        toolbar()->move(int(2 * scale), int(23 * scale));
    toolbar()->show();
    setupTimeline(reposition);
}

void Map3DManager2::centreCaption()
{
    TopTextItem *caption = topTextItem();
    const QRectF r = m_scene->sceneRect();
    const QRectF t = caption->textRect();
    // The text rectangle may start off the item's origin, so its own centre is subtracted. In a
    // scene 800 wide from 0, a text at 4 and 200 wide gives 400 - 104 = 296; the height stays as
    // it was.
    caption->setPos(r.x() + r.width() / 2 - (t.x() + t.width() / 2), caption->pos().y());
}

void Map3DManager2::setupTimeline(bool reposition)
{
    m_scene->setVariantsPending(false);
    MapExt *map = mapRecord();
    if (!map->isBlendable()) {
        // A map without members to blend may follow one that had them, so the old panel and link
        // are cleared away.
        timelineWidget()->close();
        linkedView = nullptr;
        return;
    }
    m_scene->setVariantsPending(true);
    Timeslider *slider = timeslider();
    slider->reset();
    slider->setLabels(map->blendSliderLabels());
    const QList<int> marks = map->blendSliderMarks();
    if (marks.size() >= 2)
        slider->setSteps(marks.first(), marks.mid(1, marks.size() - 2), marks.last());
    // Minus one stands for no linked view to take a position from.
    const float position = linkedView ? linkedView->timeslider()->sliderPosition() : -1.0f;
    // The member is the number after the third underscore of the id, so "a_b_c_2" gives 2; a
    // missing or non-numeric part gives 0.
    const int member = map->mapId().section(QLatin1Char('_'), 3, -1).toInt();
    slider->setPendingVariant(member, position);
    // Both buttons go off first, so that none stays enabled from the previous map.
    slider->setLayoutButtonEnabled(splitHorizontal, false);
    slider->setLayoutButtonEnabled(splitVertical, false);
    for (int kind : map->blendKinds()) {
        if (kind == 1)
            slider->setLayoutButtonEnabled(splitVertical, true);
        else if (kind == 2)
            slider->setLayoutButtonEnabled(splitHorizontal, true);
    }
    ZRTimelineWidget *panel = timelineWidget();
    panel->show();
    if (reposition) {
        const double scale = MyUI::scale();
        MainGraphicsView *view = widget()->view();
        const QSize hint = panel->sizeHint();
        // The panel goes to the lower right corner with a scaled margin: at scale 1, a 300 by 80
        // panel in a 1000 by 700 view lands at 686, 606.
        panel->move(int(view->width() - hint.width() - 14 * scale),
            int(view->height() - hint.height() - 14 * scale));
    }
}

void Map3DManager2::slotIndexValueChanged(int index, int value)
{
    if (!m_open || !m_map || !m_map->isBlendable())
        return;
    // The phase blends the two members around the knob, not always the first two.
    if (index >= 1)
        m_scene->setBlendGap(index);
    m_scene->setPhase(value);
    if (index < 0)
        return;
    int member;
    // The caption changes only when the knob reaches the other end of a gap, not halfway. Coming
    // from member 2, index 2 at value 40 still names member 2, and value 0 names member 1. On the
    // way back, value 40 keeps member 1 until 100 brings member 2 again.
    if (index == m_lastIndex) {
        if (value == 0) {
            member = index - 1;
            m_lastIndex = member;
        } else {
            member = index;
        }
    } else if (value == 100) {
        member = index;
        m_lastIndex = index;
    } else if (value > 100) {
        member = index;
    } else {
        member = index - 1;
    }
    const QString id = m_map->blendMapId(member);
    if (!id.isEmpty() && id != m_captionMapId) {
        m_captionMapId = id;
        ProduktContext *p = AppContext::currentProdukt();
        topTextItem()->setText(p ? p->mapManager()->mapTitleWithPage(id) : id);
        centreCaption();
    }
    // A move that came from the map view is not sent back to it, or the two sliders would keep
    // driving each other.
    if (!m_following && linkedView)
        linkedView->timeslider()->setSliderPosition(timeslider()->sliderPosition());
    m_following = false;
}

void Map3DManager2::followMapSlider(float position)
{
    if (!m_map || !m_map->isBlendable() || m_following)
        return;
    m_scene->setVariantsPending(false);
    // The flag goes up before the knob moves, because the slider's signal can arrive during that
    // call and must already find it set.
    m_following = true;
    timeslider()->setSliderPosition(position);
}

void Map3DManager2::retranslate()
{
    if (m_window)
        m_window->retranslate();
    if (m_toolbar) {
        m_toolbar->retranslate();
        // The next frame reloads the model unturned, dry and in rotate mode: the toggles, not
        // only their tooltips, start over with it.
        m_toolbar->resetButtons();
    }
}

void Map3DManager2::setWindowVisible(bool visible)
{
    if (!m_window)
        return;
    m_window->setVisible(visible);
    // Hidden, the window draws nothing, and its zero-interval redraw would only spin the event
    // loop; the next frame, asked of the viewport itself as in the show step, starts it again.
    if (!visible)
        m_scene->redrawTimer()->stop();
    else if (m_open)
        m_window->view()->viewport()->update();
}

void Map3DManager2::updatePanelPositions()
{
    const QRect area = m_window ? m_window->view()->rect() : QRect();
    // The members are read directly, not through the getters, so a panel that was never needed is
    // not created here.
    for (ZRWidget *panel :
        {static_cast<ZRWidget *>(m_toolbar.data()), static_cast<ZRWidget *>(m_timePanel.data())}) {
        if (!panel || !panel->isVisible())
            continue;
        panel->updatePosition();
        // A panel is moved back only when its centre is off every screen, and a place inside
        // the view always reads as on one: a smaller window would leave it out of reach.
        const QRect g = panel->geometry();
        // In a view 800 wide, a panel 200 wide at 700 moves to 600. The outer max wins for a panel
        // larger than the view, keeping its left edge in reach.
        const int x = std::max(area.left(), std::min(g.left(), area.right() + 1 - g.width()));
        const int y = std::max(area.top(), std::min(g.top(), area.bottom() + 1 - g.height()));
        if (QPoint(x, y) != g.topLeft())
            panel->move(x, y);
    }
}

QRect Map3DManager2::panelRect() const
{
    if (!m_window)
        return QRect();
    // The header's height is taken off, leaving the size of the area below it; the origin stays at
    // 0, 0.
    return QRect(0, 0, m_window->width(), m_window->height() - m_window->headerHeight());
}

int Map3DManager2::headerHeight() const
{
    return m_window ? m_window->headerHeight() : 0;
}
