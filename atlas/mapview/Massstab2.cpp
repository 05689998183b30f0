/*
 * Keeps a distance bar and its captions in step with a map scene's zoom and size. Nothing exists
 * until setScale has run; it creates the bar, labels and button once, and the layout slots return
 * early before that. Zoom changes pick a new length and distances, while scene size changes move
 * the bar to the new bottom edge. The labels are scene items rather than children of the bar, so
 * both paths finish in placeLabels, which reads the bar's current line and repeats its left
 * offset.
 */
#include "mapview/Massstab2.h"

#include "annotation/ClickItems.h"
#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/ProduktContext.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/ViewScene2.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>
#include <QPen>

namespace {

constexpr qreal barZ = 880;
// Multiples of the base distance tried for the bar, longest first.
constexpr float candidateFactors[] = {32, 16, 8, 4, 2, 1, 0.5f, 0.25f, 0.125f, 0.0625f};

} // namespace

void MassstabItem::setButtonVisible(bool visible)
{
    if (m_button)
        m_button->setVisible(visible);
    // Remembered even without a button, so that createButton can apply the state to one made
    // later.
    m_buttonShown = visible;
}

void MassstabItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const double s = MyUI::scale();
    const QLineF l = line();
    const qreal half = l.length() * 0.5;

    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(skinColor(210), Qt::SolidPattern));
    // The second point is the lower right corner, not a size: with scale 1 and length 100 the
    // plate runs from -5 to 140. This relies on the line starting at 0, and extent() repeats the
    // same measures.
    painter->drawRect(QRectF(
        QPointF(l.x1() - 5 * s, l.y1() - 30 * s), QPointF(l.length() + 40 * s, l.y1() + 10 * s)));
    // Drawn wider than the item's own white pen, so a black edge stays visible once the base class
    // has painted over it. The left half is then filled black to give the two segments.
    painter->setPen(QPen(Qt::black, int(5 * s)));
    painter->drawLine(QLine(int(l.x1()), int(l.y1()), int(l.x2() + s), int(l.y2())));
    painter->restore();

    QGraphicsLineItem::paint(painter, option, widget);

    painter->setPen(QPen(Qt::black, int(3 * s)));
    painter->drawLine(QLine(int(l.x1()), int(l.y1()), int(l.x1()), int(l.y1())));
    painter->drawLine(QLine(int(l.x1()), int(l.y1()), int(l.x1() + half), int(l.y1())));
}

Massstab2::Massstab2(QGraphicsScene *scene, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
{
    if (auto *view = qobject_cast<ViewScene2 *>(scene))
        connect(view, &ViewScene2::signalZoomLevel, this, &Massstab2::slotZoomLevel);
    if (scene)
        connect(scene, &QGraphicsScene::sceneRectChanged, this, &Massstab2::slotSceneRectChanged);
}

SimpleTextItem *Massstab2::label(int key) const
{
    return m_labels.value(key).first;
}

SimpleTextItem *Massstab2::shadow(int key) const
{
    return m_labels.value(key).second;
}

QString Massstab2::formatValue(float value)
{
    QString text = QString::asprintf("%.2f", double(value));
    // The whole ending is tested first, since cutting single zeros would leave "2.0" of "2.00". So
    // 2 gives "2", 2.5 gives "2.5" and 0.25 stays "0.25".
    if (text.endsWith(QLatin1String(".00")))
        text.chop(3);
    else if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

void Massstab2::setScale(float pixelLength, float km)
{
    m_pixelLength = pixelLength;
    m_km = km;
    // A repeated call rebuilds the distances but reuses the items. The line keeps its length until
    // the next slotZoomLevel.
    m_candidates.clear();
    for (float factor : candidateFactors)
        m_candidates.append(km * factor);

    if (!m_bar && m_scene) {
        m_bar = new MassstabItem;
        m_scene->addItem(m_bar);
        m_bar->setZValue(barZ);
        m_bar->setPen(QPen(Qt::white, int(3 * MyUI::scale())));
    }
    if (m_labels.isEmpty())
        createLabels();
    // Must follow the creation of the bar, which is the button's parent.
    createButton();
    setLabelText(LabelHalf, formatValue(km * 0.5f));
    setLabelText(LabelFull, formatValue(km));
}

void Massstab2::createLabels()
{
    if (!m_scene)
        return;
    for (int key = LabelZero; key <= LabelUnit; ++key) {
        auto *white = new SimpleTextItem;
        auto *black = new SimpleTextItem;
        QFont font = white->font();
        font.setPointSize(9);
        font.setWeight(QFont::Bold);
        const QString text = key == LabelZero ? QStringLiteral("0")
            : key == LabelUnit                ? QStringLiteral("km")
                                              : QString();
        const QColor colours[2] = {Qt::white, Qt::black};
        SimpleTextItem *items[2] = {white, black};
        for (int i = 0; i < 2; ++i) {
            items[i]->setFont(font);
            items[i]->setBrush(QBrush(colours[i], Qt::SolidPattern));
            items[i]->setText(text);
            m_scene->addItem(items[i]);
        }
        // The white text lies just above its black shadow, and both lie above the bar.
        white->setZValue(barZ + 0.1);
        black->setZValue(barZ + 0.09);
        m_labels.insert(key, qMakePair(white, black));
    }
}

void Massstab2::createButton()
{
    // Both setScale and setProjectionText come here, in either order. Without a bar nothing
    // happens, and a text set earlier is picked up when the button is made.
    if (m_infoButton || !m_bar)
        return;
    const double s = MyUI::scale();
    const QPixmap icon = IconStore::icon(QStringLiteral("informationen"));
    QPixmap canvas(int(36 * s), int(30 * s));
    canvas.fill(Qt::black);
    {
        // The painter lives in its own block so that it has finished with the canvas before the
        // button takes a copy.
        QPainter p(&canvas);
        const double w = canvas.width();
        const double h = canvas.height();
        p.setPen(Qt::NoPen);
        p.setBrush(QBrush(skinColor(90), Qt::SolidPattern));
        p.drawRect(QRectF(s, s, w - 2 * s, h - 2 * s));
        p.setBrush(QBrush(skinColor(80), Qt::SolidPattern));
        p.drawRect(QRectF(2 * s, 2 * s, w - 4 * s, h - 4 * s));
        p.drawPixmap(int((w - icon.width()) * 0.5), int((h - icon.height()) * 0.5), icon);
    }
    m_infoButton = new ClickItem2(0, m_bar);
    m_infoButton->pixmap = canvas;
    // With the bar 53 from the left, this puts the button 6 from the edge at scale 1 and no shift.
    m_infoButton->setPos(-47 * s, -20 * s);
    m_infoButton->setVisible(m_bar->isButtonVisible());
    // Without a projection text there is nothing to show.
    m_infoButton->setEnabled(!m_projectionText.isEmpty());
    m_bar->setButton(m_infoButton);
    connect(m_infoButton, &ClickItem2::signalClicked, this, &Massstab2::slotClickedItem);
}

void Massstab2::setLabelText(int key, const QString &text)
{
    const auto pair = m_labels.value(key);
    if (pair.first)
        pair.first->setText(text);
    if (pair.second)
        pair.second->setText(text);
}

void Massstab2::setProjectionText(const QString &text)
{
    m_projectionText = text;
    createButton();
    if (m_bar && m_bar->button())
        m_bar->button()->setEnabled(!text.isEmpty());
}

void Massstab2::setVisible(bool on)
{
    // Set before slotZoomLevel is called below, which would otherwise hide the bar again. The
    // items are shown first because that slot also skips a hidden bar; its overlap test may then
    // hide single labels again.
    m_shown = on;
    if (m_bar)
        m_bar->setVisible(on);
    for (const auto &pair : qAsConst(m_labels)) {
        if (pair.first)
            pair.first->setVisible(on);
        if (pair.second)
            pair.second->setVisible(on);
    }
    if (auto *view = qobject_cast<ViewScene2 *>(m_scene))
        slotZoomLevel(view->zoomLevel());
    if (m_scene)
        slotSceneRectChanged(m_scene->sceneRect());
}

void Massstab2::slotZoomLevel(float zoom)
{
    if (!m_bar)
        return;
    if (!m_shown) {
        if (m_bar->isVisible())
            m_bar->hide();
        return;
    }
    if (m_labels.isEmpty() || !m_bar->isVisible() || !m_scene)
        return;

    const double s = MyUI::scale();
    float full = m_km;
    float half = m_km * 0.5f;
    float length = m_pixelLength * zoom;
    // Moved aside, the bar measures its limit on the width that is left to its right.
    const float limit = float(0.4 * (m_scene->sceneRect().width() - m_shift) + 53 * s);
    // The factors fall, so the first length under the limit is the longest that fits. With scale
    // 1, no shift, width 1000, 100 pixels for 10 km and zoom 1, the limit is 453: 3200, 1600 and
    // 800 fail, 400 fits, and the labels read 20 and 40.
    for (float candidate : qAsConst(m_candidates)) {
        const float g = m_km / candidate;
        length = (zoom * m_pixelLength) / g;
        // Even the shortest candidate is too long: it is drawn all the same, so its
        // distances are the ones labelled.
        full = m_km / g;
        half = (m_km / g) * 0.5f;
        if (length < limit)
            break;
    }
    setLabelText(LabelHalf, formatValue(half));
    setLabelText(LabelFull, formatValue(full));
    // The line comes first, as placeLabels reads it, and the overlap tests need the labels in
    // their new places. The zero label does not depend on the length and stays put.
    m_bar->setLine(0, 0, length, 0);
    placeLabels(float(m_scene->sceneRect().height()), false);
    hideOnOverlap(LabelFull, LabelHalf);
    hideOnOverlap(LabelFull, LabelZero);
}

void Massstab2::slotSceneRectChanged(QRectF rect)
{
    if (!m_bar)
        return;
    const double s = MyUI::scale();
    // Only the height is used, so the scene's rectangle is taken to start at the origin.
    m_bar->setPos(53 * s + m_shift, rect.height() - 20 * s);
    placeLabels(float(rect.height()), true);
}

void Massstab2::placeLabels(float sceneHeight, bool withZero)
{
    const auto zero = m_labels.value(LabelZero);
    if (!zero.first || !zero.second || !m_bar)
        return;
    const double s = MyUI::scale();
    const qreal left = 53 * s + m_shift;
    // All labels share one font, so the height of the zero label serves for the whole row.
    const float y0 = float(sceneHeight - 20 * s - zero.first->boundingRect().height() - 10 * s);
    const float y1
        = float(sceneHeight - 20 * s - zero.second->boundingRect().height() - 10 * s + s);
    if (withZero) {
        zero.first->setPos(left, y0);
        zero.second->setPos(left + 1, y1);
    }
    const QLineF l = m_bar->line();
    const auto half = m_labels.value(LabelHalf);
    if (half.first && half.second) {
        const qreal m = (l.x1() + l.length()) / 2;
        const float offset = float(m - half.first->boundingRect().width() / 2);
        half.first->setPos(left + offset, y0);
        half.second->setPos(left + m - half.second->boundingRect().width() / 2, y1);
    }
    const auto full = m_labels.value(LabelFull);
    if (full.first && full.second) {
        const qreal e = l.x1() + l.length();
        const qreal w = full.first->boundingRect().width();
        // Centres the text on the bar's end: with left 53, length 400 and width 30 it starts at
        // 438. The unit follows to its right.
        full.first->setPos(left + e - w + w / 2, y0);
        full.second->setPos(left + e - full.second->boundingRect().width() + w / 2, y1);
        const auto unit = m_labels.value(LabelUnit);
        SimpleTextItem *partners[2] = {full.first, full.second};
        SimpleTextItem *units[2] = {unit.first, unit.second};
        for (int i = 0; i < 2; ++i) {
            if (units[i])
                units[i]->setPos(partners[i]->x() + partners[i]->boundingRect().width() + 2 * s,
                    partners[i]->y() + 14 * s);
        }
    }
}

void Massstab2::setShift(double shift)
{
    // The 1 is added because qFuzzyCompare is no use against 0, the resting shift.
    if (qFuzzyCompare(shift + 1, m_shift + 1))
        return;
    m_shift = shift;
    if (!m_scene)
        return;
    slotSceneRectChanged(m_scene->sceneRect());
    // The shift also lowers the length limit, so a shorter distance may have to be chosen.
    if (auto *view = qobject_cast<ViewScene2 *>(m_scene))
        slotZoomLevel(view->zoomLevel());
}

QRectF Massstab2::extent() const
{
    if (!m_bar)
        return QRectF();
    const double s = MyUI::scale();
    // The plate the bar draws around itself, beyond the line item's own rectangle.
    const QPointF at = m_bar->scenePos();
    QRectF r(at.x() - 5 * s, at.y() - 30 * s, m_bar->line().length() + 45 * s, 40 * s);
    if (m_infoButton)
        r |= m_infoButton->sceneBoundingRect();
    for (const auto &pair : m_labels) {
        if (pair.first && pair.first->isVisible())
            r |= pair.first->sceneBoundingRect();
    }
    return r;
}

// Only the second label pair is switched, never the probe. It can also show a pair again, so it
// must run only while the scale bar is shown; slotZoomLevel returns earlier otherwise.
void Massstab2::hideOnOverlap(int key, int against)
{
    const auto probe = m_labels.value(key);
    const auto other = m_labels.value(against);
    if (!probe.first || !other.first || !other.second)
        return;
    const bool overlap = probe.first->collidesWithItem(other.first, Qt::IntersectsItemShape);
    if (overlap && other.first->isVisible()) {
        other.first->hide();
        other.second->hide();
    } else if (!overlap && !other.first->isVisible()) {
        other.first->show();
        other.second->show();
    }
}

void Massstab2::slotClickedItem(int id)
{
    if (id != 0 || m_projectionText.isEmpty())
        return;
    auto *app = AppContext::instance();
    if (!app)
        return;
    Messages::shared()->information(
        app->produkt()->skinManager(), tr("Kartenprojektion"), m_projectionText, QMessageBox::Ok);
}
