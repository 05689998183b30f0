/*
 * Measures and paints cells from three model roles: caption, icon and margin. sizeHint keeps
 * running maxima that a measured row can only raise, and paint places icon and caption with the
 * same offsets, so the sums in the two methods have to change together. The two subclasses only
 * supply their roles and icon height.
 */
#include "browser/IconCaptionItemDelegate.h"

#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The numbers hold for one kind of model each: 259 is the icon for topics but the caption for
// editions, so the two sets cannot be mixed.
const int kTopicCaptionRole = 258;
const int kTopicIconRole = 259;
const int kTopicMarginRole = 262;
const int kEditionCaptionRole = 259;
const int kEditionIconRole = 260;
const int kEditionMarginRole = 264;
const int kCoverHeight = 80;

} // namespace

IconCaptionItemDelegate::IconCaptionItemDelegate(
    int captionRole, int iconRole, int marginRole, int iconHeight, QObject *parent)
    : QItemDelegate(parent)
    , font(QStringLiteral("Verdana"), 8)
    , m_captionRole(captionRole)
    , m_iconRole(iconRole)
    , m_marginRole(marginRole)
    , m_iconHeight(iconHeight)
{
}

// Without this call the cells never shrink when a list with smaller items replaces the old one.
void IconCaptionItemDelegate::resetMaxSize()
{
    m_maxWidth = m_maxHeight = 0;
}

QPixmap IconCaptionItemDelegate::icon(const QModelIndex &index, Qt::TransformationMode mode) const
{
    const QVariant value = index.data(m_iconRole);
    QPixmap p = value.canConvert<QPixmap>() ? value.value<QPixmap>() : QPixmap();
    if (m_iconHeight > 0 && !p.isNull())
        p = p.scaledToHeight(int(m_iconHeight * MyUI::scale()), mode);
    return p;
}

double IconCaptionItemDelegate::iconBlockHeight(const QPixmap &p) const
{
    // A fixed icon height is reserved even when the pixmap is missing, so captions start at the
    // same height in all cells.
    return m_iconHeight > 0 ? m_iconHeight * MyUI::scale() : double(p.height());
}

QSize IconCaptionItemDelegate::sizeHint(
    const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const double s = MyUI::scale();
    const QPixmap p = icon(index, Qt::FastTransformation);
    const int m = index.data(m_marginRole).toInt();
    const int w = int(p.width() + 2 * m + 2 * 5 * s);
    if (w > m_maxWidth)
        m_maxWidth = w;
    const QFontMetrics fm(font);
    // The caption wraps in the widest cell so far. A later, wider maximum needs at most as many
    // lines, so a height kept from an earlier row still suffices.
    const QRect probe(int(5 * s), 0, int(m_maxWidth - 2 * 5 * s), fm.height());
    const QRect b = fm.boundingRect(
        probe, Qt::AlignHCenter | Qt::TextWordWrap, index.data(m_captionRole).toString());
    // At scale 1 an icon 80 high and a caption 26 high give 10 + 80 + 5 + 26 + 5 = 126; paint
    // subtracts the same gaps and gets back 26.
    const int h = int(10 * s + iconBlockHeight(p) + 5 * s + b.height() + 5 * s);
    if (h > m_maxHeight)
        m_maxHeight = h;
    return QSize(m_maxWidth, m_maxHeight);
}

void IconCaptionItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const double s = MyUI::scale();
    const QRect &r = option.rect;
    const QPixmap p = icon(index, Qt::SmoothTransformation);
    const double iconHeight = iconBlockHeight(p);
    const int m = index.data(m_marginRole).toInt();
    const bool selected = option.state & QStyle::State_Selected;
    const QRect caption(int(r.x() + 5 * s), int(r.y() + iconHeight + 10 * s + 5 * s),
        int(r.width() - 2 * 5 * s), int(r.height() - iconHeight - 10 * s - 5 * s - 5 * s));

    painter->save();
    // HighQualityAntialiasing is obsolete in Qt 5.15 (the raster engine ignores it).
    painter->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    if (!index.model() || index.model()->flags(index) == Qt::NoItemFlags)
        painter->setOpacity(0.3);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(skinColor(selected ? 102 : 103));
    painter->drawRects(&r, 1);
    painter->setPen(skinColor(selected ? 120 : 100));
    painter->setFont(font);
    painter->drawText(
        caption, Qt::AlignHCenter | Qt::TextWordWrap, index.data(m_captionRole).toString());
    painter->drawPixmap(int(r.x() + m + 5 * s), int(r.y() + 10 * s), p);
    painter->restore();
}

SGListviewItemDelegate::SGListviewItemDelegate(QObject *parent)
    : IconCaptionItemDelegate(kTopicCaptionRole, kTopicIconRole, kTopicMarginRole, 0, parent)
{
}

ProduktListviewItemDelegate::ProduktListviewItemDelegate(QObject *parent)
    : IconCaptionItemDelegate(
        kEditionCaptionRole, kEditionIconRole, kEditionMarginRole, kCoverHeight, parent)
{
}
