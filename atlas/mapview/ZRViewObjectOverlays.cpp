// The overlays of an atlas map view: scale bar, measuring cards, time slider and navigator.
#include "mapview/ZRViewObject.h"

#include "catalogue/Map.h"
#include "catalogue/ZRMapManager.h"
#include "core/AppContext.h"
#include "core/ProduktContext.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Massstab2.h"
#include "mapview/Messwerkzeug.h"
#include "mapview/Timeslider.h"
#include "mapview/ZRLocatorWidget2.h"
#include "mapview/ZRScene.h"
#include "mapview/ZRViewControl.h"

#include <QDomElement>
#include <QPainter>

namespace {

// Thumbnail strips of a blend group: 15 side by side, 14 one above the other, 2 pixels apart.
constexpr int stripGap = 2;

} // namespace

Massstab2 *ZRViewObject::scaleBar()
{
    // Created on first request. The zoom connection is made in the same branch, so later calls
    // return the bar without connecting placeScaleBar a second time.
    if (!m_scaleBar) {
        m_scaleBar = std::make_unique<Massstab2>(m_scene.get());
        // A longer bar may reach under a panel beside it.
        connect(m_scene.get(), &ViewScene2::signalZoomLevel, this, [this] { placeScaleBar(); });
    }
    return m_scaleBar.get();
}

void ZRViewObject::updateScaleBar()
{
    const bool has = m_map && m_map->hasScale();
    if (MainWindowHost *window = AppContext::currentMainWindow())
        window->setMeasureToolEnabled(has);
    // Hidden before the scale check, so a map without a scale does not keep the bar of the map
    // before it.
    scaleBar()->setVisible(false);
    if (!has)
        return;
    // The pair is handed on in reverse: its int goes first, widened to float, and its float
    // second.
    const std::pair<float, int> values = m_map->scaleValues();
    scaleBar()->setScale(float(values.second), values.first);
    scaleBar()->setProjectionText(m_map->projektion());
    scaleBar()->setVisible(true);
    // Must follow setVisible(true): for a bar that is not shown, placeScaleBar only sets the shift
    // back to 0.
    placeScaleBar();
}

Messwerkzeug *ZRViewObject::measuringTool()
{
    if (!m_measuringTool)
        m_measuringTool = std::make_unique<Messwerkzeug>(m_scene.get());
    return m_measuringTool.get();
}

Timeslider *ZRViewObject::timeslider()
{
    // The connections below are made once, at creation. The main window has to exist by the first
    // call, as later calls return here and connect nothing more.
    if (m_timeslider)
        return m_timeslider.get();
    m_timeslider = std::make_unique<Timeslider>(m_scene.get());
    Timeslider *slider = m_timeslider.get();
    slider->setObjectName(objectName() + QLatin1String("_ViewTimeslider"));
    if (LocatorWidget *navigator = locatorWidget()) {
        connect(slider, &Timeslider::signalClickedItem, navigator, &LocatorWidget::slotClickedItem);
        connect(slider, &Timeslider::signalIndexValueChanged, navigator,
            &LocatorWidget::slotIndexValueChanged);
    }
    if (MainWindowHost *window = AppContext::currentMainWindow()) {
        connect(slider, &Timeslider::signalClickedItem, window->locatorWidget(),
            &ZRLocatorWidget2::slotClickedItem);
        connect(slider, &Timeslider::signalIndexValueChanged, window,
            &MainWindowHost::slotIndexValueChanged);
    }
    if (auto *control = qobject_cast<ZRViewControl *>(parent()))
        connect(slider, &Timeslider::signalIndexValueChanged, control,
            &ZRViewControl::slotIndexChangedView);
    slider->createItem();
    // Stays hidden until setupTimeslider has filled it for a blendable map.
    slider->setVisible(false);
    return slider;
}

LocatorWidget *ZRViewObject::locatorWidget()
{
    if (m_navigator)
        return m_navigator;
    MainWindowHost *window = AppContext::currentMainWindow();
    if (!window)
        return nullptr;
    const QString name = objectName();
    // The object name picks the navigator: a '1' anywhere gives 0, otherwise a '2' gives 1. With
    // both digits the '1' wins; with neither, -1 is passed on and a null answer is handled below.
    int index = -1;
    if (name.contains(QLatin1Char('1')))
        index = 0;
    else if (name.contains(QLatin1Char('2')))
        index = 1;
    LocatorWidget *navigator = window->locatorWidget()->locator(index);
    if (!navigator)
        return nullptr;
    navigator->setMapScene(m_scene.get());
    navigator->setupScene();
    // Kept only once it is bound to this view's scene. The null returns above store nothing, so a
    // later call looks again.
    m_navigator = navigator;
    return navigator;
}

void ZRViewObject::setActive(bool active, bool split)
{
    showFrame(active);
    // Without a split the navigator is always active, even when active is false.
    if (LocatorWidget *navigator = locatorWidget())
        navigator->setActive(split ? active : true);
}

void ZRViewObject::writeViewState(QDomElement &parent) const
{
    writeMapInfo(parent);
    if (!m_map || !m_map->isBlendable())
        return;
    // A restored state the slider has not taken yet (the map may still be loading) is kept.
    const StoredVariante &stored = m_map->storedVariante();
    // The stored state wins while restoring or while no slider exists; after that the slider
    // writes its own. With neither, no variant is written. The member is tested directly because
    // timeslider() would create a slider just for saving.
    if (stored.present && (restoring || !m_timeslider))
        Timeslider::writeVariante(parent, stored.layout, stored.step);
    else if (m_timeslider)
        m_timeslider->writeVariante(parent);
}

void ZRViewObject::showNavigatorThumbnails()
{
    LocatorWidget *navigator = locatorWidget();
    if (!navigator || !m_map)
        return;
    ProduktContext *p = AppContext::currentProdukt();
    navigator->setFrameVisible(!(p && p->mapManager()->isMapMissing(m_map->mapId())));
    if (!m_map->thumbnailExists()) {
        if (p)
            navigator->setThumbnail(
                0, QPixmap(p->path(ProduktFileStructure::PlaceholderThumbnail)));
        return;
    }
    navigator->hideThumbnails();
    const QSize size = m_map->imageSize();
    navigator->setMapSize(size.width(), size.height());
    if (!m_map->isBlendable()) {
        navigator->setThumbnail(0, m_map->thumbnail());
    } else {
        const int n = m_map->blendCount();
        QList<QPixmap> thumbnails;
        for (int i = 0; i < n; ++i) {
            const QPixmap t = Map::thumbnailFor(m_map->blendMapId(i));
            navigator->setThumbnail(i, t);
            thumbnails.append(t);
        }
        // The last thumbnail sets the cell size of both strips, while the offsets below use each
        // thumbnail's own size, so the strips line up when all members are equally large. If the
        // last one is null, no strips are made.
        if (!thumbnails.isEmpty() && !thumbnails.last().isNull()) {
            const int w = thumbnails.last().width();
            const int h = thumbnails.last().height();
            // There is a gap between thumbnails but none after the last. Three of width 100 give 3
            // * 102 - 2 = 304, drawn at 0, 102 and 204, the last ending exactly at 304. The height
            // of the stacked strip follows the same sum.
            QPixmap across(n * (w + stripGap) - stripGap, h);
            across.fill(Qt::transparent);
            QPixmap down(w, n * h + stripGap * n - stripGap);
            down.fill(Qt::transparent);
            QPainter a(&across);
            QPainter d(&down);
            for (int i = 0; i < n; ++i) {
                const QPixmap &t = thumbnails.at(i);
                a.drawPixmap(i * (t.width() + stripGap), 0, t);
                d.drawPixmap(0, i * (t.height() + stripGap), t);
            }
            // Painting has to be finished before the pixmaps are handed on.
            a.end();
            d.end();
            navigator->setStripPixmap(LocatorWidget::SideBySideStrip, across);
            navigator->setStripPixmap(LocatorWidget::StackedStrip, down);
        }
    }
    // A widget that was never shown is hidden too, so isHidden() alone is not enough. The
    // attribute marks an explicit show or hide: a fresh navigator appears with its first map, but
    // one closed through hide(), as in hideOverlays, stays closed when the next map loads.
    const bool hiddenOnPurpose
        = navigator->testAttribute(Qt::WA_WState_ExplicitShowHide) && navigator->isHidden();
    if (!hiddenOnPurpose)
        navigator->show();
}

void ZRViewObject::setupTimeslider()
{
    // An existing slider is only hidden, and none is created for a map that cannot blend.
    if (!m_map || !m_map->isBlendable()) {
        if (m_timeslider)
            m_timeslider->setVisible(false);
        return;
    }
    Timeslider *slider = timeslider();
    slider->reset();
    slider->setLabels(m_map->blendSliderLabels());
    const QList<int> marks = m_map->blendSliderMarks();
    // Splits the marks into start, stops between and end: 10, 20, 30, 40 becomes 10, (20, 30), 40.
    // Two marks leave the middle list empty; fewer than two skip the call.
    if (marks.size() > 1)
        slider->setSteps(marks.first(), marks.mid(1, marks.size() - 2), marks.last());
    if (!restoring) {
        // The variant number is what follows the third underscore of the map id: "a_b_c_2" gives
        // 2. A shorter id, or a rest that is no number such as "2_1", gives 0. Skipped while
        // restoring, so that it does not replace the state being restored.
        const QStringList sections = m_map->mapId().split(QLatin1Char('_'));
        slider->setPendingVariant(sections.mid(3).join(QLatin1Char('_')).toInt(), -1.0f);
    }
    // The slider is reused from map to map, so both layout buttons go off first and only the kinds
    // this blend group offers switch them on: kind 1 the side by side layout, kind 2 the stacked
    // one.
    slider->setLayoutButtonEnabled(14, false);
    slider->setLayoutButtonEnabled(15, false);
    for (int kind : m_map->blendKinds()) {
        if (kind == 1)
            slider->setLayoutButtonEnabled(15, true);
        else if (kind == 2)
            slider->setLayoutButtonEnabled(14, true);
    }
    slider->setVisible(true);
}
