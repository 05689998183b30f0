#pragma once

#include <QMap>
#include <QPixmap>
#include <QStyledItemDelegate>

// Draws the rows of the download page: loaded rows greyed, a progress bar while a row
// downloads, the state as icon and text; a left click anywhere on an enabled cell ticks it.
class DownloadDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DownloadDelegate(QObject *parent = nullptr);

    void setTables(const QMap<int, QPixmap> *icons, const QMap<int, QString> *texts);
    void setLoadedIcon(const QPixmap &pixmap) { m_loadedIcon = pixmap; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    const QMap<int, QPixmap> *m_icons = nullptr;
    const QMap<int, QString> *m_texts = nullptr;
    QPixmap m_loadedIcon;
};
