/*
 * Shows a list of maps as a turning ring of pictures and keeps the caption and buttons in step
 * with the one in front. setImageList() fills the ring and setCurrentMap() asks for a jump, but
 * work that needs OpenGL is only marked as pending and done in drawBackground(), where the view's
 * context is current. Each frame compares the wheel's front index with m_currentIndex, and a
 * difference runs slotContinuePaint(), which updates the buttons and emits signalFrontFrame. The
 * update timer requests frames only while the wheel moves or a jump waits. Mouse input goes to the
 * wheel, and short clicks are also matched against its pictures.
 */
#include "browser/CfScene.h"

#include "annotation/ClickItems.h"
#include "browser/BrowserContext.h"
#include "browser/imagewheel/TSVK_CImageWheel.h"
#include "catalogue/MapEntry.h"
#include "catalogue/ZRMapManager.h"
#include "core/Messages.h"
#include "core/ProduktContext.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLabel>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QTimer>

#include <GL/gl.h>
#include <cmath>

namespace {

const int kClickMs = 199;
const double kButtonZ = 1.1;

QPixmap sceneStoreIcon(const QString &name)
{
    return IconStore::icon(name);
}

} // namespace

CfScene::CfScene(QObject *parent)
    : QGraphicsScene(parent)
    , m_updateTimer(new QTimer(this))
    , m_favoriteButton(new ClickItem3(2))
    , m_3dButton(new ClickItem2(10))
    , m_tasksButton(new ClickItem2(18))
    , m_coachButton(new ClickItem2(13))
    , m_downloadButton(new ClickItem2(3))
    , m_continueTimer(new QTimer(this))
{
    // One tick every 20 ms asks for at most 50 frames a second; slotMyUpdate() ends the ticking
    // when nothing moves.
    m_updateTimer->setInterval(20);
    connect(m_updateTimer, &QTimer::timeout, this, &CfScene::slotMyUpdate);
    m_continueTimer->setInterval(50);
    connect(m_continueTimer, &QTimer::timeout, this, &CfScene::slotContinuePaint);

    m_favoriteButton->setPixmap(sceneStoreIcon(QStringLiteral("gebookmarkt2")));
    m_favoriteButton->setCheckedPixmap(sceneStoreIcon(QStringLiteral("gebookmarkt2_2")));
    m_3dButton->pixmap = sceneStoreIcon(QStringLiteral("3D-vorhanden2"));
    m_tasksButton->pixmap = sceneStoreIcon(QStringLiteral("aufgaben"));
    m_coachButton->pixmap = sceneStoreIcon(QStringLiteral("coach"));
    m_3dButton->hide();
    m_tasksButton->hide();
    m_coachButton->hide();

    // The store's download picture on a half-transparent white plate.
    IconStore *store = MyUI::iconStore();
    // Without a store the picture is null with width 0, and the plate is just a 10 by 10 square. A
    // 32 pixel picture gets a 42 pixel plate, 5 pixels of border on each side.
    const QPixmap download = store ? store->pixmap(16) : QPixmap();
    QPixmap plate(download.width() + 10, download.height() + 10);
    plate.fill(QColor(255, 255, 255, 128));
    {
        QPainter painter(&plate);
        painter.drawPixmap(5, 5, download);
    }
    m_downloadButton->pixmap = plate;
    m_downloadButton->hide();

    // The cast gives the list a single element type, as the favourite button is a ClickItem3.
    // addItem() passes each button to the scene, which deletes it, so the destructor does not.
    for (ClickItem2 *item : {static_cast<ClickItem2 *>(m_favoriteButton), m_3dButton, m_tasksButton,
             m_coachButton, m_downloadButton}) {
        item->setZValue(kButtonZ);
        connect(item, &ClickItem2::signalClicked, this, &CfScene::slotClickedItem);
        addItem(item);
    }
    layoutRow({m_favoriteButton, m_3dButton, m_tasksButton, m_coachButton}, 25, 0);
    connect(this, &QGraphicsScene::sceneRectChanged, this, &CfScene::slotSceneRectChanged);
    // No title label is set yet, so this stores the colours and the title background and leaves
    // the label styling to a later call.
    setColours(Qt::white, Qt::black);
}

CfScene::~CfScene()
{
    // The wheel's textures belong to the view's context; with it current they go now,
    // otherwise they go with the context.
    if (m_wheel && QOpenGLContext::currentContext())
        m_wheel->ReleaseGL();
}

// Creates the wheel on first use, so this never returns null. Code that must not create one, such
// as frontRect(), tests m_wheel instead.
TSVK_CImageWheel *CfScene::wheel()
{
    if (!m_wheel) {
        m_wheel = std::make_unique<TSVK_CImageWheel>();
        m_wheel->fontFolder
            = (QCoreApplication::applicationDirPath() + "/data").toLocal8Bit().toStdString();
        m_wheel->themeFolder = browser::themeFolder().toLocal8Bit().toStdString();
        m_wheel->showFrames = false;
        m_wheel->showLabels = false;
        // Zero means that no scale was asked for, and the wheel keeps its own. setWheelScale()
        // stores its value, so a scale set before the wheel exists is applied here.
        if (m_wheelScale > 0)
            m_wheel->wheelScale = m_wheelScale;
    }
    return m_wheel.get();
}

void CfScene::setTitleLabel(QLabel *label)
{
    m_titleLabel = label;
}

QLabel *CfScene::titleLabel() const
{
    return m_titleLabel;
}

QString CfScene::mapIdOf(const QString &id)
{
    // Cuts the id at the first '#': "12#3" gives "12", and an id without '#' comes back whole.
    return id.section(QLatin1Char('#'), 0, 0);
}

QString CfScene::currentMapId() const
{
    // The index is -1 after a new list or refreshFront() until the next frame, so an empty id is a
    // normal answer here.
    if (m_currentIndex < 0 || m_currentIndex >= m_ids.size())
        return QString();
    return mapIdOf(m_ids[m_currentIndex]);
}

QList<ClickItem2 *> CfScene::rowButtons() const
{
    return {m_favoriteButton, m_3dButton, m_tasksButton, m_coachButton};
}

QString CfScene::setImageList(
    const QStringList &paths, const QStringList &ids, const QStringList &wheelIds)
{
    // Must run before m_ids is replaced, because the index belongs to the old list. If nothing was
    // in front, m_previousId keeps its earlier value and that is what the caller gets back.
    if (m_currentIndex >= 0 && m_currentIndex < m_ids.size())
        m_previousId = m_ids[m_currentIndex];
    m_paths = paths;
    m_ids = ids;
    m_wheelIds = wheelIds.isEmpty() ? ids : wheelIds;
    // A jump not yet drawn goes to its map's place in the new list, not to its old place.
    if (m_jumpPending) {
        // An id that is absent from the new list gives -1, and the next line then drops the jump.
        m_targetIndex = m_ids.indexOf(m_pendingId);
        m_jumpPending = m_targetIndex >= 0;
    }
    TSVK_CImageWheel *w = wheel();
    w->ClearImages();
    // value() gives an empty string past the end, so a shorter list of wheel ids does no harm to
    // the loop.
    for (int i = 0; i < m_paths.size(); ++i)
        w->AddImage(m_paths[i].toLocal8Bit().toStdString(),
            m_wheelIds.value(i).toLocal8Bit().toStdString());
    if (w->initialised) {
        // The folder only; the control-bar picture stays loaded. The places are refilled at
        // the next paint, where the view's OpenGL context is current.
        w->themeFolder = browser::themeFolder().toLocal8Bit().toStdString();
        m_refillPending = true;
    }
    // No list position equals -1, so the next frame takes whatever is in front as new and
    // refreshes caption and buttons, even if the position is the same as before.
    m_currentIndex = -1;
    update();
    return m_previousId;
}

void CfScene::setCurrentMap(const QString &id)
{
    // Unknown ids are ignored, and so is a repeat of the jump already waiting, which would
    // otherwise stop the ring again for nothing.
    if (id.isEmpty() || !m_ids.contains(id) || (m_jumpPending && id == m_pendingId))
        return;
    stopSpin();
    m_pendingId = id;
    m_updateTimer->stop();
    // If an id occurs twice in the list, the jump goes to its first place.
    m_targetIndex = m_ids.indexOf(id);
    m_jumpPending = true;
    m_updateTimer->start();
    update();
}

void CfScene::stopSpin()
{
    m_updateTimer->stop();
    if (m_wheel) {
        // Ends a drag as if the button had been released, moves the pointer to an x left of the
        // view and takes away the remaining speed. The timer is started again afterwards;
        // slotMyUpdate() stops it if there is nothing left to draw.
        m_wheel->MouseLeftUp();
        m_wheel->MouseMove(-10, 0);
        m_wheel->speed = 0;
    }
    m_updateTimer->start();
}

void CfScene::refreshFront()
{
    m_currentIndex = -1;
    update();
}

void CfScene::setWheelScale(float scale)
{
    m_wheelScale = scale;
    if (m_wheel)
        m_wheel->wheelScale = scale;
}

void CfScene::setFavoriteButtonVisible(bool visible)
{
    m_favoriteButton->setVisible(visible);
}

bool CfScene::isTitleVisible() const
{
    return m_titleLabel && m_titleLabel->isVisible();
}

void CfScene::setThemeFolder(const QString &folder)
{
    // Reaches only a wheel that already exists. One created later takes browser::themeFolder()
    // instead, as this folder is not remembered.
    if (m_wheel)
        m_wheel->SetThemeDir(folder.toLocal8Bit().toStdString());
}

void CfScene::restartTimer(int which)
{
    // 0 is the update timer and 1 the continue timer; other numbers do nothing. The continue timer
    // fires once per start, since slotContinuePaint() stops it first.
    QTimer *timer = which == 0 ? m_updateTimer : which == 1 ? m_continueTimer : nullptr;
    if (!timer)
        return;
    timer->stop();
    timer->start();
}

void CfScene::stopTimer(int which)
{
    if (which == 0)
        m_updateTimer->stop();
    else if (which == 1)
        m_continueTimer->stop();
}

namespace {
// Luminance as the accessibility guidelines define it; below 0.179 white contrasts more than
// black.
double relativeLuminance(const QColor &c)
{
    auto channel
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
} // namespace

void CfScene::setTitleBackground(const QColor &colour)
{
    // Transparent is not remembered, so slotContinuePaint() can blank the caption for a map
    // without title and later bring back the last real colour.
    if (colour != QColor(Qt::transparent))
        m_titleBackground = colour;
    if (!m_titleLabel)
        return;
    // Topic colours run from pale to dark: the caption takes whichever of black and white
    // stands out more from this one.
    const QColor opaque = colour.alpha() == 0 ? m_titleBackground : colour;
    // Pure blue has a luminance of 0.0722 and gets white text; pure red has 0.2126 and gets black.
    const bool dark = opaque.isValid() && relativeLuminance(opaque) < 0.179;
    m_titleLabel->setStyleSheet(backgroundColorStyleOf(colour) + QStringLiteral("; color: ")
        + (dark ? QStringLiteral("white") : QStringLiteral("black")));
}

void CfScene::setColours(const QColor &top, const QColor &bottom)
{
    // The colours are only copied and marked as changed, so this can be called without a wheel or
    // an OpenGL context; the next frame passes them on.
    m_top[0] = top.red();
    m_top[1] = top.green();
    m_top[2] = top.blue();
    m_top[3] = top.alpha();
    m_bottom[0] = bottom.red();
    m_bottom[1] = bottom.green();
    m_bottom[2] = bottom.blue();
    m_bottom[3] = bottom.alpha();
    m_coloursChanged = true;
    setTitleBackground(top);
    update();
}

qreal CfScene::viewRatio() const
{
    const QList<QGraphicsView *> list = views();
    return list.isEmpty() ? 1.0 : list.first()->devicePixelRatioF();
}

void CfScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    TSVK_CImageWheel *w = wheel();
    // Without a current OpenGL context nothing of the wheel can be drawn. The pending refill, jump
    // and colours stay marked for a later frame.
    if (!QOpenGLContext::currentContext()) {
        QGraphicsScene::drawBackground(painter, rect);
        return;
    }
    // The wheel initialises itself in its first Display; a jump asked for before that is
    // made on the next frame.
    if (m_refillPending && w->initialised)
        w->Init();
    m_refillPending = false;
    if (m_jumpPending && w->initialised) {
        w->JumpTo(m_targetIndex);
        m_jumpPending = false;
    }
    if (m_coloursChanged) {
        w->SetColours(m_top, m_bottom);
        m_coloursChanged = false;
    }
    // QPainter must be told before raw OpenGL calls are made and again after them. The attribute
    // push and pop put back state changed by Display(), so the buttons painted over the background
    // are not affected.
    painter->beginNativePainting();
    glPushAttrib(0xFFFFF);
    w->Display();
    glPopAttrib();
    painter->endNativePainting();
    // The front picture moves while the ring turns, so the button is placed anew on every frame.
    if (m_downloadButton->isVisible())
        placeDownloadButton();
    const int front = w->GetFrontListIndex();
    if (front != m_currentIndex) {
        m_currentIndex = front;
        slotContinuePaint();
    }
    // A jump asked for before the wheel was initialised is still waiting here; without the timer
    // no further frame might come to carry it out.
    if ((m_jumpPending || w->isAnimating()) && !m_updateTimer->isActive())
        m_updateTimer->start();
}

void CfScene::slotMyUpdate()
{
    // A scene no view shows gets no frames, so the wheel would stay "animating" and the timer
    // run for good; showing the view paints the scene, which starts the timer again.
    bool shown = false;
    for (const QGraphicsView *view : views())
        shown = shown || view->isVisible();
    if (shown && m_wheel && (m_wheel->isAnimating() || m_jumpPending))
        update();
    else
        m_updateTimer->stop();
}

double CfScene::titleCentreX() const
{
    // Without a label the centre is 0, so the row is then laid out around the scene's left edge.
    return m_titleLabel ? sceneRect().width() / 2 : 0;
}

void CfScene::slotContinuePaint()
{
    m_continueTimer->stop();
    const bool inList = m_currentIndex >= 0 && m_currentIndex < m_ids.size();
    const QString title = inList ? m_titles.value(m_ids[m_currentIndex]) : QString();
    if (!title.isEmpty()) {
        if (m_titleLabel) {
            setTitleBackground(m_titleBackground);
            if (!m_titleLabel->isVisible())
                m_titleLabel->show();
        }
    } else if (m_titleLabel) {
        setTitleBackground(Qt::transparent);
    }
    ZRMapManager *maps = browser::mapManager();
    const QString mapId = currentMapId();
    // Maps of one title differ in their buttons, and the favourites change in the other
    // views: the row answers for the map in front, not only for its title.
    if (!m_titleLabel || m_titleLabel->text() != title || mapId != m_rowMapId
        || (inList && maps && m_favoriteButton->checked != maps->isFavorite(mapId))) {
        m_rowMapId = mapId;
        if (m_titleLabel)
            m_titleLabel->setText(title);
        const double cx = titleCentreX();
        if (m_favoriteButton->isVisible())
            m_favoriteButton->setPos(cx - m_favoriteButton->boundingRect().width() / 2 - 2, 3);
        // Only where the favourite button shows: showing the whole row would bring it back
        // on the double-page page, which hides it.
        if (inList && m_favoriteButton->isVisible()) {
            m_favoriteButton->setChecked(maps && maps->isFavorite(mapId));
            QList<ClickItem2 *> row {m_favoriteButton};
            const bool has3D = maps && maps->has3D(mapId);
            const bool tasks = maps && maps->testMapFlag(mapId, MapEntry::FlagLessons);
            const bool coach = maps && maps->testMapFlag(mapId, MapEntry::FlagCoach);
            if (has3D)
                row << m_3dButton;
            if (tasks)
                row << m_tasksButton;
            if (coach)
                row << m_coachButton;
            // Buttons the previous map needed and this one does not must be hidden, or they would
            // stay on top of the new row.
            for (ClickItem2 *item : {m_3dButton, m_tasksButton, m_coachButton})
                if (!row.contains(item))
                    item->hide();
            layoutRow(row, cx, 3);
            for (ClickItem2 *item : row)
                item->show();
            m_favoriteButton->update();
        }
    }
    // The button is offered only for a map that is missing and marked as in the catalogue, and
    // never for a three-part id.
    if (!mapId.isEmpty() && !isThreePartId(mapId) && maps && maps->isMapMissing(mapId)
        && maps->testMapFlag(mapId, MapEntry::FlagCatalogue)) {
        // The object name carries the map id to slotClickedItem(), which reads it from the sender
        // of the click.
        m_downloadButton->setObjectName(mapId);
        m_downloadButton->show();
        placeDownloadButton();
    } else {
        m_downloadButton->hide();
    }
    // Sends the list id as it stands, with any part after '#', while the button signals carry the
    // shortened map id.
    if (inList)
        emit signalFrontFrame(m_ids[m_currentIndex]);
}

// Centres the items on cx with gaps of 5 and aligns their middles. Widths 30 and 20 around 100
// make 55 in all, so they start at 72.5 and 107.5. An item 16 high beside one of 24 is set 4
// lower.
void CfScene::layoutRow(const QList<ClickItem2 *> &items, double cx, double y)
{
    double total = 0;
    double tallest = 0;
    for (ClickItem2 *item : items) {
        total += item->boundingRect().width();
        tallest = qMax(tallest, item->boundingRect().height());
    }
    if (!items.isEmpty())
        total += 5 * (items.size() - 1);
    double x = cx - total / 2;
    for (ClickItem2 *item : items) {
        const QRectF r = item->boundingRect();
        item->setPos(x, y + (tallest - r.height()) / 2);
        x += r.width() + 5;
    }
}

void CfScene::layoutVisibleRow()
{
    QList<ClickItem2 *> row;
    // Hidden buttons take no room, so the remaining ones stay centred.
    for (ClickItem2 *item : rowButtons())
        if (item->isVisible())
            row << item;
    layoutRow(row, titleCentreX(), 3);
}

void CfScene::slotSceneRectChanged(const QRectF &rect)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    if (m_favoriteButton->isVisible())
        layoutVisibleRow();
}

// Turns the wheel's device pixels into scene units and needs an existing wheel. With ratio 2,
// leftX 200 and rightX 600 become 100 and 300. The lower edge is fixed at 85 percent of the scene
// height, 340 for a height of 400.
QRect CfScene::anchorRect(int k, int ratio) const
{
    const TSVK_CImageWheel::SLabelAnchor &a = m_wheel->LabelAnchor(k);
    ratio = qMax(1, ratio);
    return QRect(QPoint(a.leftX / ratio, a.leftY / ratio),
        QPoint(a.rightX / ratio, int(0.85 * sceneRect().height())));
}

QRect CfScene::frontRect() const
{
    if (!m_wheel)
        return QRect();
    const int front = m_wheel->GetFrontListIndex();
    // The labels are places on the ring, not list positions, so the one that holds the front
    // picture has to be searched for.
    for (int k = 0; k < TSVK_CImageWheel::kLabelCount; ++k)
        if (m_wheel->LabelAnchor(k).listPosition == front)
            return anchorRect(k, int(viewRatio()));
    return QRect();
}

void CfScene::placeDownloadButton()
{
    if (!m_wheel)
        return;
    const int front = m_wheel->GetFrontListIndex();
    const QRectF r = m_downloadButton->boundingRect();
    for (int k = 0; k < TSVK_CImageWheel::kLabelCount; ++k) {
        const TSVK_CImageWheel::SLabelAnchor &a = m_wheel->LabelAnchor(k);
        if (a.listPosition != front)
            continue;
        const int d = qMax(1, int(viewRatio()));
        // With ratio 2 and edges at 200 and 600 the centre is 200, and a button 42 wide starts at
        // 179.
        const double cx = (a.leftX / d + a.rightX / d) / 2.0;
        const double cy = sceneRect().height() / 2;
        m_downloadButton->setPos(cx - r.width() / 2, cy - r.height() / 2);
        return;
    }
    m_downloadButton->setPos(titleCentreX(), sceneRect().top() + sceneRect().height() / 2);
}

QPoint CfScene::wheelPoint(const QPointF &scenePos)
{
    // The wheel tests its arrow buttons in its drawing coordinates, which count upwards from
    // the view's lower edge: a y counted from the top would miss the arrow where it is drawn.
    const qreal r = viewRatio();
    TSVK_CImageWheel *w = wheel();
    // With ratio 2 and a viewport 800 high, the scene point (50, 30) becomes (100, 740).
    return QPoint(int(scenePos.x() * r), w->viewportHeight - int(scenePos.y() * r));
}

void CfScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint p = wheelPoint(event->scenePos());
        wheel()->MouseLeftDown(p.x(), p.y());
        m_pressTime.restart();
        // The press starts the frames as well: a held arrow turns the ring on every frame, and a
        // ring at rest has no frames running.
        if (!m_updateTimer->isActive())
            m_updateTimer->start();
    }
    QGraphicsScene::mousePressEvent(event);
}

void CfScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        const QPoint p = wheelPoint(event->scenePos());
        wheel()->MouseMove(p.x(), p.y());
        if (!m_updateTimer->isActive())
            m_updateTimer->start();
    }
    QGraphicsScene::mouseMoveEvent(event);
}

void CfScene::openFrontMap(int listPosition)
{
    // A position outside the list gives an empty id rather than a failure.
    const QString mapId = mapIdOf(m_wheelIds.value(listPosition));
    ZRMapManager *maps = browser::mapManager();
    // A three-part id is passed on without asking the catalogue. For other ids a missing map
    // manager counts as not in the catalogue and leads to the message, which then shows the bare
    // id instead of a title.
    if (isThreePartId(mapId) || (maps && maps->testMapFlag(mapId, MapEntry::FlagCatalogue))) {
        emit signalChangeMapView(mapId);
        return;
    }
    if (Messages::Box *box = browser::messages())
        box->information(browser::topWidget(), tr("Information"),
            tr("Für die Karte \"%1\" steht leider kein Download zur Verfügung.")
                .arg(maps ? maps->mapTitle(mapId) : mapId),
            QMessageBox::Ok);
}

void CfScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The items get their release first and for every mouse button, so that a pressed button can
    // finish its click.
    QGraphicsScene::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A press that landed on a button belongs to the button.
    QGraphicsItem *hit = itemAt(event->scenePos(), QTransform());
    // A click is a release within 199 ms of the press with no item under the pointer; anything
    // longer counts as a drag and opens nothing.
    if (m_wheel && !hit && m_pressTime.isValid() && m_pressTime.elapsed() <= kClickMs) {
        const int d = qMax(1, int(viewRatio()));
        const int front = m_wheel->GetFrontListIndex();
        const QPoint p = event->scenePos().toPoint();
        bool inFront = false;
        // The front picture is tested before the others, so where rectangles overlap a click opens
        // the front map instead of turning the ring.
        for (int k = 0; k < TSVK_CImageWheel::kLabelCount; ++k) {
            if (m_wheel->LabelAnchor(k).listPosition != front || !anchorRect(k, d).contains(p))
                continue;
            inFront = true;
            if (front >= 0 && front < m_ids.size())
                openFrontMap(front);
            break;
        }
        if (!inFront) {
            for (int k = 0; k < TSVK_CImageWheel::kLabelCount; ++k) {
                const int position = m_wheel->LabelAnchor(k).listPosition;
                if (position == front || !anchorRect(k, d).contains(p))
                    continue;
                // A place without a valid list position is passed over and the search goes on to
                // the next rectangle under the pointer.
                if (position >= 0 && position < m_ids.size()) {
                    setCurrentMap(m_ids[position]);
                    break;
                }
            }
        }
    }
    // The wheel saw every left press, so it must get the release too, whether or not this was a
    // click; otherwise it would still take the button as held.
    if (m_wheel)
        m_wheel->MouseLeftUp();
    if (!m_updateTimer->isActive())
        m_updateTimer->start();
}

void CfScene::slotClickedItem(int id)
{
    const QString mapId = currentMapId();
    ZRMapManager *maps = browser::mapManager();
    switch (id) {
    case 2:
        // An empty list shows the star too; with no map in front it has nothing to mark.
        if (!maps || mapId.isEmpty())
            return;
        if (m_favoriteButton->checked) {
            // Removing asks first, and without a message box the answer counts as No, so a
            // favourite is never removed unconfirmed. Adding needs no question.
            Messages::Box *box = browser::messages();
            const int answer = box ? box->question(browser::topWidget(), tr("Achtung"),
                                   tr("Möchten Sie diese Karte aus Ihren Favoriten entfernen?"),
                                   QMessageBox::Yes | QMessageBox::No)
                                   : int(QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return;
            maps->removeFavorite(mapId);
            m_favoriteButton->setChecked(false);
            emit signalFavoriten(mapId, true);
        } else {
            maps->addFavorite(mapId);
            m_favoriteButton->setChecked(true);
            emit signalFavoriten(mapId, false);
        }
        m_favoriteButton->update();
        break;
    case 3:
        // sender() is set only when a signal led here; on a direct call with 3 nothing is emitted.
        if (QObject *s = sender())
            emit signalChangeMapView(s->objectName());
        break;
    case 10: emit signalShow3dView(mapId); break;
    case 13:
        if (ProduktContext *p = browser::produkt())
            p->skinManager()->openCoachLink(mapId);
        break;
    case 18: emit signalShowAufgaben(mapId); break;
    default: break;
    }
}
