// An atlas double page shown as a map, with the frames of the maps printed on it as hot
// areas: hovering outlines a frame and shows its title, clicking opens that map. The page
// neither pans nor zooms by mouse.
#pragma once

#include "mapview/PageFrame.h"
#include "mapview/ViewScene2.h"

#include <QColor>
#include <QGraphicsPolygonItem>
#include <QMap>
#include <QPointer>

class ClickItem2;
class ClickItemGroup;
class QLabel;

class HighlightPolygonItem : public QGraphicsPolygonItem
{
public:
    using QGraphicsPolygonItem::QGraphicsPolygonItem;
    QString mapId;
};

class PreviewScene : public ViewScene2
{
    Q_OBJECT
public:
    // Ids of slotNext.
    enum Nav { Favourite = 2, View3D = 10, PreviousPage = 20, NextPage = 21, Download = 1244 };

    explicit PreviewScene(const QString &name = QString(), QObject *parent = nullptr);

    void setHotAreas(const QMap<QString, PageFrame> &areas);
    QMap<QString, PageFrame> hotAreas() const { return m_hotAreas; }
    void showMaps(const QStringList &files, bool hasStoredView);
    void showPageFile(const QString &file);
    void clearPage();
    void setLabelColor(const QColor &colour);
    void setTitleLabel(QLabel *label);
    void setCurrentPage(const QString &id) { m_currentPage = id; }
    QString currentPage() const { return m_currentPage; }
    QString hotMapId() const;
    HighlightPolygonItem *hotItem() const { return m_hotItem; }
    // Favourite (2), 3D (10) and download (1244) buttons shown on the hovered frame.
    ClickItemGroup *iconGroup() const { return m_iconGroup; }
    ClickItem2 *previousArrow() const { return m_previousArrow; }
    ClickItem2 *nextArrow() const { return m_nextArrow; }
    void detectHotArea(const QPointF &scenePoint);
    void hideHotArea();
    // The double page before (20) or after (21) the shown one, wrapping at either end.
    QString neighbourPage(int nav) const;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void beforeViewResize() override;
    void afterViewResize() override;
    void sceneRectUpdated() override;

signals:
    void signalChangeMapView(QString id);
    void signalBack();
    void signalNext(int id);
    // An arrow asks for this double page: the owner turns its cover flow to it, which
    // shows the page here.
    void signalTurnToPage(const QString &pageId);

public slots:
    void slotSceneRectChanged(QRectF rect);
    void slotUpdate();
    void slotNext(int nav);
    void slotNewViewFinished(bool set);
    void slotChangeMapView();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    void placeArrows();
    void favouriteClicked();

    QMap<QString, PageFrame> m_hotAreas;
    QString m_currentPage;
    HighlightPolygonItem *m_hotItem; // owned by the scene
    ClickItemGroup *m_iconGroup; // owned by the scene
    ClickItem2 *m_previousArrow; // owned by the scene
    ClickItem2 *m_nextArrow; // owned by the scene
    QColor m_labelColor;
    QPointer<QLabel> m_titleLabel;
};
