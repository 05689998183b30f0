// The floating "Navigator" panel: one navigator for a single map view, two in a splitter laid
// out like the split map views; it sizes itself to the thumbnails so it has the map's shape.
#pragma once

#include "mainwindow/kit/ZRWidget.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>

class HeaderWidget;
class LocatorWidget;
class QSplitter;
class QStackedWidget;

class ZRLocatorWidget2 : public ZRWidget
{
    Q_OBJECT
public:
    explicit ZRLocatorWidget2(QWidget *parent = nullptr);

    LocatorWidget *locator(int index) const;
    // The navigator shown in single mode; it only shows navigator 0's scene.
    LocatorWidget *singleLocator() const { return m_single; }
    void initialize();
    void setSplitMode(int mode);
    int splitMode() const;
    void resizeToLocators(const QSizeF &size);
    void toggleFold();
    void retranslate();
    HeaderWidget *header() const { return m_header; }
    QStackedWidget *stackedWidget() const { return m_stack; }

public slots:
    void setVisible(bool visible) override;
    void slotClickedItem(int id);

protected:
    void moveEvent(QMoveEvent *event) override;

private slots:
    void slotResizeView(QSize size);

private:
    // The navigator of the map the single page shows.
    LocatorWidget *shownLocator() const;

    HeaderWidget *m_header;
    QStackedWidget *m_stack;
    QSplitter *m_splitter;
    LocatorWidget *m_single;
    LocatorWidget *m_first;
    LocatorWidget *m_second;
    // The panel, its navigator's size and the thumbnail it showed on the single page before
    // a split, and whether the user dragged the panel during the split.
    QRect m_singleGeometry;
    QSize m_singleViewSize;
    qint64 m_singleThumbnail = 0;
    bool m_draggedInSplit = false;
};
