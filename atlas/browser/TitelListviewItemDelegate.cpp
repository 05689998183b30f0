/*
 * Measures and paints a row of a title list. sizeHint() wraps the text in a probe rectangle whose
 * width has to match the text rectangle in paint(), or a title could need more lines than its row
 * has room for. Both take the text from shownTitle(), so a translated marker is measured as it is
 * drawn.
 */
#include "browser/TitelListviewItemDelegate.h"

#include "browser/MyListModel.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPainter>

namespace {
// The catalogue files a topic without subtopics under a fixed German marker; the list shows
// it in the interface language.
QString shownTitle(const QModelIndex &index)
{
    const QString title = index.data(MyListModel::ROLE_TITLE).toString();
    if (title == QLatin1String("Kein Unterthema vorhanden"))
        return QCoreApplication::translate(
            "TitelListviewItemDelegate", "Kein Unterthema vorhanden");
    return title;
}
} // namespace

TitelListviewItemDelegate::TitelListviewItemDelegate(QObject *parent)
    : QItemDelegate(parent)
    , font(QStringLiteral("Verdana"), 10)
{
}

QSize TitelListviewItemDelegate::sizeHint(
    const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const double s = MyUI::scale();
    const QFontMetrics fm(font);
    // At scale 1 the probe starts at 34 and is 297 wide: 342 less 25 for the icon and 20 for gaps.
    // Wrapped text may come out higher than the probe.
    const QRect probe(
        int(int(25 * s) + 9 * s), 0, int(342 * s - int(25 * s) - 20 * s), fm.height());
    const QRect b = fm.boundingRect(probe, Qt::AlignVCenter | Qt::TextWordWrap, shownTitle(index));
    // A title measured 48 high gives a row of 56 at scale 1.
    return QSize(int(342 * s), int(b.height() + 8 * s));
}

void TitelListviewItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const double s = MyUI::scale();
    const QRect &r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QString text = shownTitle(index);
    const QIcon icon = index.data(MyListModel::ROLE_ICON).value<QIcon>();
    const QSize iconSize(int(25 * s), int(12 * s));
    // The pixmap can be smaller than the size asked for, so the text is placed by its real width.
    const QPixmap p = icon.pixmap(iconSize, selected ? QIcon::Selected : QIcon::Normal, QIcon::Off);
    const QRect textRect(
        int(r.x() + p.width() + 9 * s), r.y(), int(r.width() - p.width() - 20 * s), r.height());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(skinColor(selected ? 102 : 103));
    painter->drawRects(&r, 1);
    painter->restore();

    painter->save();
    painter->setPen(skinColor(selected ? 120 : 100));
    painter->setFont(font);
    painter->drawText(textRect, Qt::AlignVCenter | Qt::TextWordWrap, text);
    painter->drawPixmap(int(r.x() + 3 * s), int(r.y() + (r.height() - p.height()) / 2), p);
    painter->restore();
}
