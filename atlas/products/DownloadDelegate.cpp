/*
 * Paints three columns of a tree row and turns a left click into a tick. paint reads the row's
 * state from column 2 whichever cell it draws; a case that applies draws its cell and returns, and
 * one that does not breaks out to the standard painting. The painter is saved and restored around
 * each own drawing, since the view uses it for the next cell as well.
 */
#include "products/DownloadDelegate.h"

#include "core/AppContext.h"
#include "mainwindow/skin/SkinColors.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// These have to equal the roles and the state value the page's items carry, or paint falls back to
// the standard look.
enum { ProgressRole = Qt::UserRole + 35, StateRole = Qt::UserRole + 36, Loaded = 1243 };

double delegateAppScale()
{
    auto *app = AppContext::instance();
    return app ? app->scale() : 1.0;
}

void bottomLine(QPainter *painter, const QRect &r, int s)
{
    painter->setPen(QPen(Qt::white, s));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

} // namespace

DownloadDelegate::DownloadDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// Keeps the pointers without owning the maps: they must stay alive as long as the delegate paints,
// and later changes to them show at the next paint. Null tables give an empty text and no icon.
void DownloadDelegate::setTables(const QMap<int, QPixmap> *icons, const QMap<int, QString> *texts)
{
    m_icons = icons;
    m_texts = texts;
}

void DownloadDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const double scale = delegateAppScale();
    auto px = [scale](int v) { return int(v * scale); };
    const QRect r = option.rect;
    const int state = index.sibling(index.row(), 2).data(StateRole).toInt();
    switch (index.column()) {
    case 0:
        if (state != Loaded)
            break;
        painter->save();
        painter->drawPixmap(r.left() + px(5), r.top() + px(5), m_loadedIcon);
        painter->setPen(QColor(0, 0, 0, 128));
        painter->drawText(r.adjusted(px(31), 0, 0, -px(2)), Qt::AlignVCenter | Qt::AlignLeft,
            index.data(Qt::DisplayRole).toString());
        bottomLine(painter, r, std::max(1, px(1)));
        painter->restore();
        return;
    case 1: {
        // A missing or negative value means no bar; the page's rows start out with -1.
        const int progress
            = index.data(ProgressRole).isValid() ? index.data(ProgressRole).toInt() : -1;
        if (progress < 0)
            break;
        painter->save();
        const QRect bar(r.left() + px(2), r.top() + px(3), r.width() - px(4), r.height() - px(6));
        painter->setPen(Qt::NoPen);
        painter->fillRect(bar, Qt::white);
        QLinearGradient gradient(bar.topLeft(), bar.bottomRight());
        gradient.setColorAt(0, skinColor(140));
        gradient.setColorAt(1, skinColor(141));
        // At 40 percent a bar 200 pixels wide is filled for 80.
        painter->fillRect(
            QRect(bar.left(), bar.top(), progress * bar.width() / 100, bar.height()), gradient);
        painter->setPen(Qt::black);
        painter->drawText(bar, Qt::AlignCenter, QString::asprintf("%d%%", progress));
        bottomLine(painter, r, std::max(1, px(1)));
        painter->restore();
        return;
    }
    case 2: {
        if (!index.parent().isValid() || state < 1)
            break;
        painter->save();
        const QRect box(r.left() + px(2), r.top() + px(3), r.width() - px(4), r.height() - px(6));
        const QRect text = box.adjusted(px(3) + px(25), 0, 0, 0);
        painter->setPen(Qt::black);
        painter->drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter, m_texts ? m_texts->value(state) : QString());
        // From here on coordinates are relative to the cell, so the text, whose rectangle is
        // absolute, had to be drawn before.
        painter->translate(r.topLeft());
        const QPixmap icon = m_icons ? m_icons->value(state) : QPixmap();
        painter->drawPixmap(px(3), int((r.height() - 1 - icon.height()) * 0.5), icon);
        const int s = std::max(1, px(1));
        painter->setPen(QPen(Qt::white, s));
        // At scale 1 and a cell 132 wide, text is 100 wide and the line ends at 131, the cell's
        // edge.
        painter->drawLine(0, r.height() - s, text.width() + px(31), r.height() - s);
        painter->restore();
        return;
    }
    default: break;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

QSize DownloadDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(int(size.height() * 1.5));
    return size;
}

bool DownloadDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The row's box sits in the title column, whichever of its cells was clicked.
    const QModelIndex box = index.sibling(index.row(), 0);
    if (event->type() == QEvent::MouseButtonRelease && (box.flags() & Qt::ItemIsEnabled)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->modifiers() == Qt::NoModifier && mouse->button() == Qt::LeftButton) {
            // A partly ticked group counts as not ticked, so a click ticks it whole. Returning
            // here keeps the standard handler from toggling the same box back.
            const bool checked = box.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            return model->setData(box, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
