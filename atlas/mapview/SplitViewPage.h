#pragma once

#include <QList>
#include <QWidget>

class MainGraphicsView;
class QHBoxLayout;
class QSplitter;

// The main window's page with two map views in a splitter, side by side or one above the
// other.
class SplitViewPage : public QWidget
{
    Q_OBJECT
public:
    // Orientations of setSplitOrientation.
    enum Orientation { SideBySide = 1, Stacked = 2 };

    explicit SplitViewPage(QWidget *parent = nullptr);

    void initialize() { }
    void setSplitOrientation(int orientation, QList<int> sizes);
    QSplitter *splitter() const { return m_splitter; }
    MainGraphicsView *firstView() const { return m_firstView; }
    MainGraphicsView *secondView() const { return m_secondView; }

public slots:
    void slotResizing();

private slots:
    void slotSplitterMoved(int position, int index);

private:
    QHBoxLayout *m_layout;
    QSplitter *m_splitter;
    MainGraphicsView *m_firstView;
    MainGraphicsView *m_secondView;
};
