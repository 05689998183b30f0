#include "mapview/Messwerkzeug.h"

#include "core/AppContext.h"
#include "core/ProduktContext.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/ViewScene2.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr qreal cardZ = 850;
constexpr int collapseIconId = 5;
constexpr int expandIconId = 7;
constexpr double headerHeight = 25;

QFont titleFont()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    return font;
}

} // namespace

MesswerkzeugItem2::MesswerkzeugItem2(const QPixmap &picture, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_picture(picture)
    , m_pictureItem(new QGraphicsPixmapItem(picture, this))
{
    const double s = MyUI::scale();
    m_pictureItem->setTransformationMode(Qt::SmoothTransformation);
    m_pictureItem->setPos(2 * s, (headerHeight + 2) * s);
    // A card comes with its map folded to its header; the user opens it by its button.
    m_pictureItem->setVisible(false);
    updateMinimumWidth();
}

// A card as wide as its picture cut its title to "Symbol-Mess…" wherever the picture came out
// narrow (a small symbol, a map fitted into a split view): the card is widened to its title
// instead.
void MesswerkzeugItem2::updateMinimumWidth()
{
    const double s = MyUI::scale();
    const int title = QFontMetrics(titleFont()).horizontalAdvance(tr("Symbol-Messwerkzeug"));
    const int icon = qMax(m_collapseIcon.width(), m_expandIcon.width());
    m_minimumWidth = qMax(title + 30 * s, 12 * s + title + 6 * s + icon + 9 * s);
}

void MesswerkzeugItem2::retranslate()
{
    prepareGeometryChange();
    updateMinimumWidth();
    update();
}

void MesswerkzeugItem2::setIcons(const QPixmap &collapse, const QPixmap &expand)
{
    prepareGeometryChange();
    m_collapseIcon = collapse;
    m_expandIcon = expand;
    updateMinimumWidth();
}

void MesswerkzeugItem2::applyZoom(float zoom)
{
    prepareGeometryChange();
    m_pictureItem->setTransform(QTransform::fromScale(zoom, zoom));
    // The title of the language now shown.
    updateMinimumWidth();
}

QRectF MesswerkzeugItem2::boundingRect() const
{
    const double s = MyUI::scale();
    const QRectF r = m_pictureItem->transform().mapRect(m_pictureItem->boundingRect());
    const qreal h = (m_pictureItem->isVisibleTo(this) ? r.height() : 0) + headerHeight * s + 4 * s;
    return QRectF(0, 0, qMax(r.width() + 4 * s, m_minimumWidth), h);
}

QRectF MesswerkzeugItem2::buttonRect() const
{
    const double s = MyUI::scale();
    const QRectF b = boundingRect();
    return QRectF(b.width() - m_collapseIcon.width() - 9 * s, 9 * s, m_collapseIcon.width(),
        m_collapseIcon.height());
}

void MesswerkzeugItem2::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const double s = MyUI::scale();
    const QRectF b = boundingRect();
    const qreal w = b.width();
    const qreal h = b.height();
    painter->setPen(Qt::NoPen);
    // An opaque body: the map does not show through beside a picture narrower than the
    // card, nor through the picture's own clear parts or while the picture fades.
    if (m_pictureItem->isVisibleTo(this))
        painter->fillRect(
            QRectF(2 * s, (headerHeight + 2) * s, w - 4 * s, h - (headerHeight + 4) * s),
            Qt::white);
    const QRectF outer[] = {{0, 0, s, h}, {w - s, 0, s, h}, {0, 0, w, s}, {0, h - s, w, s}};
    for (const QRectF &r : outer)
        painter->fillRect(r, Qt::black);
    const QRectF inner[] = {{s, s, s, h - 2 * s}, {w - 2 * s, s, s, h - 2 * s},
        {s, s, w - 2 * s, s}, {s, h - 2 * s, w - 2 * s, s}};
    for (const QRectF &r : inner)
        painter->fillRect(r, Qt::white);

    QLinearGradient gradient(QPointF(0, 0), QPointF(w - 4 * s, headerHeight * s));
    gradient.setColorAt(0, skinColor(140));
    gradient.setColorAt(1, skinColor(141));
    painter->fillRect(QRectF(2 * s, 2 * s, w - 4 * s, headerHeight * s), gradient);

    const QFont font = titleFont();
    painter->setFont(font);
    painter->setPen(Qt::white);
    const QString title
        = QFontMetrics(font).elidedText(tr("Symbol-Messwerkzeug"), Qt::ElideRight, int(w - 30 * s));
    painter->drawText(QPoint(int(12 * s), int(17 * s)), title);

    const QPixmap &icon = m_pictureItem->isVisibleTo(this) ? m_collapseIcon : m_expandIcon;
    painter->drawPixmap(QPoint(int(w - icon.width() - 9 * s), int(9 * s)), icon);
}

void MesswerkzeugItem2::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (buttonRect().contains(event->pos())) {
        prepareGeometryChange();
        m_pictureItem->setVisible(!m_pictureItem->isVisibleTo(this));
        update();
    }
    m_pressPos = pos();
    QGraphicsItem::mousePressEvent(event);
}

void MesswerkzeugItem2::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseReleaseEvent(event);
    if (pos() != m_pressPos)
        m_movedByUser = true;
}

Messwerkzeug::Messwerkzeug(QGraphicsScene *scene, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
{
    if (auto *view = qobject_cast<ViewScene2 *>(scene))
        connect(view, &ViewScene2::signalZoomLevel, this, &Messwerkzeug::slotZoomLevel);
    if (scene)
        connect(
            scene, &QGraphicsScene::sceneRectChanged, this, &Messwerkzeug::slotSceneRectChanged);
}

Messwerkzeug::~Messwerkzeug()
{
    clear();
}

qreal Messwerkzeug::opacityAt(float zoom)
{
    if (zoom > 1.6f)
        return (1.6 - double(zoom)) * 4 + 1;
    if (zoom < 0.4f)
        return (double(zoom) - 0.4) * 4 + 1;
    return 1;
}

void Messwerkzeug::addSymbol(const QString &path, float zoom)
{
    addSymbol(QPixmap(path), zoom);
}

void Messwerkzeug::addSymbol(const QPixmap &picture, float zoom)
{
    auto *card = new MesswerkzeugItem2(picture);
    if (auto *app = AppContext::instance()) {
        IconStore *icons = app->produkt()->iconStore();
        card->setIcons(icons->pixmap(collapseIconId), icons->pixmap(expandIconId));
    }
    card->setZValue(cardZ);
    m_items.append(card);
    if (m_scene)
        m_scene->addItem(card);
    card->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable
        | QGraphicsItem::ItemIsFocusable);
    card->hide();
    slotZoomLevel(zoom);
    placeInCorner(card);
}

// The middle of the view is where the map shows what was looked for (a register hit is
// centred there); a card waits in the lower right corner instead, where no panel floats.
void Messwerkzeug::placeInCorner(MesswerkzeugItem2 *card) const
{
    if (!m_scene)
        return;
    // Room for the opened card, so that opening it keeps it inside the view.
    const double s = MyUI::scale();
    QGraphicsPixmapItem *picture = card->pictureItem();
    const QRectF shown = picture->transform().mapRect(picture->boundingRect());
    const QSizeF open(
        qMax(shown.width() + 4 * s, card->minimumWidth()), shown.height() + (headerHeight + 4) * s);
    const QRectF scene = m_scene->sceneRect();
    const double margin = 10 * s;
    // The edition's logo stands at the foot of that corner, drawn above the cards: the card
    // waits above it.
    double logo = 0;
    for (QGraphicsItem *item : m_scene->items()) {
        if (item->type() == ItemKindLogo && item->isVisible())
            logo = qMax(logo, item->boundingRect().height() + margin);
    }
    card->setPos(
        scene.right() - margin - open.width(), scene.bottom() - margin - logo - open.height());
}

void Messwerkzeug::retranslate()
{
    for (MesswerkzeugItem2 *card : qAsConst(m_items)) {
        card->retranslate();
        keepInView(card);
    }
}

void Messwerkzeug::slotSceneRectChanged()
{
    for (MesswerkzeugItem2 *card : qAsConst(m_items))
        keepInView(card);
}

void Messwerkzeug::keepInView(MesswerkzeugItem2 *card) const
{
    if (!m_scene)
        return;
    if (!card->isMovedByUser()) {
        placeInCorner(card);
        return;
    }
    const QRectF scene = m_scene->sceneRect();
    const QRectF r = card->sceneBoundingRect();
    const qreal x = qBound(scene.left(), r.left(), qMax(scene.left(), scene.right() - r.width()));
    const qreal y = qBound(scene.top(), r.top(), qMax(scene.top(), scene.bottom() - r.height()));
    card->moveBy(x - r.left(), y - r.top());
}

void Messwerkzeug::setItemVisible(int index, bool visible)
{
    if (index >= 0 && index < m_items.size())
        m_items.at(index)->setVisible(visible);
}

void Messwerkzeug::setItemsVisible(bool visible)
{
    for (MesswerkzeugItem2 *card : qAsConst(m_items))
        card->setVisible(visible);
}

void Messwerkzeug::centreItems(bool centre)
{
    if (!centre || m_items.isEmpty() || !m_scene)
        return;
    for (MesswerkzeugItem2 *card : qAsConst(m_items))
        placeInCorner(card);
}

void Messwerkzeug::clear()
{
    for (MesswerkzeugItem2 *card : qAsConst(m_items)) {
        card->hide();
        if (card->scene())
            card->scene()->removeItem(card);
        delete card;
    }
    m_items.clear();
}

void Messwerkzeug::slotZoomLevel(float zoom)
{
    for (MesswerkzeugItem2 *card : qAsConst(m_items)) {
        // Only the picture fades: a card faded whole let the map show through its frame and
        // left its title pale on a map fitted into a split view; it stays readable and can be
        // folded or dragged away.
        card->pictureItem()->setOpacity(opacityAt(zoom));
        card->applyZoom(zoom);
        // The card grows and shrinks with the picture: its corner keeps it inside the view.
        keepInView(card);
    }
}
