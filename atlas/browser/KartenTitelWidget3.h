// The list view of the list pages: a heading and the titles of the maps of one entry on
// the left, their thumbnails with action buttons on the right. Thumbnails are decoded by
// the widget's own loader thread; the widget reports the map to open by a signal.
#pragma once

#include "browser/ThumbnailLoader.h"

#include <QModelIndex>
#include <QPixmap>
#include <QWidget>

class MyListModel;
class QListView;
class ThumbnailListModel;

namespace Ui {
class KartenTitelWidget3;
}

class KartenTitelWidget3 : public QWidget
{
    Q_OBJECT
public:
    explicit KartenTitelWidget3(QWidget *parent = nullptr);
    ~KartenTitelWidget3() override;

    void showMaps(
        const QString &key, const QStringList &mapIds, int chapter, int section, bool isDoublePage);
    void setHeader(const QString &topicName, const QString &heading);
    void selectTitle(const QString &title, bool skip);
    void selectThumbnail(const QString &mapId);
    void clearMaps();
    QListView *listView() const;
    QListView *thumbsView() const;
    void retranslate() { }
    bool eventFilter(QObject *watched, QEvent *event) override;

    QString currentKey() const { return m_key; }
    MyListModel *titleModel() const { return m_titleModel; }
    ThumbnailListModel *thumbnailModel() const { return m_thumbnailModel; }
    ThumbnailLoader &loader() { return m_loader; }

signals:
    void signalChangeMapView(const QString &mapId);

public slots:
    void slotBtnClicked(int id);
    void slotSetImage(const QString &mapId, const QImage &image);
    void slotButtonClicked(int id, const QModelIndex &index);
    void slotTableItemClicked(const QModelIndex &index);
    void slotTableItemDoubleClicked(const QModelIndex &index);

private:
    void fillLists(const QStringList &mapIds, int chapter, int section);
    // Selects the title row of the map and announces the press, as a click would.
    void pressTitleOf(const QString &mapId);

    Ui::KartenTitelWidget3 *ui;
    MyListModel *m_titleModel;
    ThumbnailListModel *m_thumbnailModel;
    QString m_key;
    QString m_heading;
    QPixmap m_placeholder;
    ThumbnailLoader m_loader;
};
