// Cells of an icon above its caption, all of one size: the delegate remembers the widest and
// highest cell it measured since resetMaxSize, and every cell takes that size. The owner
// measures every row before it shows the list. A row without flags is drawn dimmed.
#pragma once

#include <QFont>
#include <QItemDelegate>

class IconCaptionItemDelegate : public QItemDelegate
{
public:
    // iconHeight > 0: the icon is scaled to that height (times the display scale), keeping
    // its aspect ratio; 0: the icon as delivered.
    IconCaptionItemDelegate(
        int captionRole, int iconRole, int marginRole, int iconHeight, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void resetMaxSize();

    int maxWidth() const { return m_maxWidth; }
    int maxHeight() const { return m_maxHeight; }

    QFont font;

private:
    QPixmap icon(const QModelIndex &index, Qt::TransformationMode mode) const;
    double iconBlockHeight(const QPixmap &icon) const;

    int m_captionRole;
    int m_iconRole;
    int m_marginRole;
    int m_iconHeight;
    mutable int m_maxWidth = 0;
    mutable int m_maxHeight = 0;
};

// The topic cells of the top bar.
class SGListviewItemDelegate : public IconCaptionItemDelegate
{
public:
    explicit SGListviewItemDelegate(QObject *parent = nullptr);
};

// The edition cells of the atlas page: the cover scaled to 80 pixels high.
class ProduktListviewItemDelegate : public IconCaptionItemDelegate
{
public:
    explicit ProduktListviewItemDelegate(QObject *parent = nullptr);
};
