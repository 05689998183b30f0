/*
 * Declares the foldable legend window, whose page buttons and header clicks meet in one slot, and
 * whose stack is filled from outside through stackedWidget().
 */
#pragma once

#include "mainwindow/kit/ZRWidget.h"

#include <memory>

class HeaderWidget;
class LegendeManager2;
class MenuButton;
class QButtonGroup;
class QStackedWidget;
class QToolButton;

// The legend as a window of its own: the side panel moves its two legend pages in here while
// the legend is detached.
class ZRLegendeWidget : public ZRWidget
{
    Q_OBJECT
public:
    // Ids accepted by slotClickedItem(). The values 1 and 2 double as the kinds of
    // setPageButtonEnabled() and hasVisibleEntries(), and the stack index is one less:
    // GraphicsPage is 2 and shows index 1.
    enum Id { LegendPage = 1, GraphicsPage = 2, NoPage = 3, Fold = 4, Close = 5 };

    explicit ZRLegendeWidget(QWidget *parent);
    ~ZRLegendeWidget() override;

    void initialize();
    void retranslate();
    void setDetached(bool on);
    bool isDetached() const { return detached; }
    void choosePage(LegendeManager2 *manager);
    void updateForLegend(LegendeManager2 *manager);
    void setLegendeEmpty(bool empty);
    void toggleFold();
    void updateStyle();
    int currentPageIndex() const;
    void setPageButtonEnabled(int kind, bool on);
    bool isPageButtonEnabled(int kind) const;
    void setFixedPanelWidth(int width);
    bool isLegendEnlarged() const;

    QStackedWidget *stackedWidget() const { return m_stack; }
    QButtonGroup *pageGroup() const { return m_pageGroup.get(); }
    HeaderWidget *header() const { return m_header; }

public slots:
    void slotClickedItem(int id);

private:
    void openForContent();

    // Null until initialize() has run, so pageGroup() may return null before that.
    std::unique_ptr<QButtonGroup> m_pageGroup;
    bool detached = false;
    HeaderWidget *m_header = nullptr;
    QWidget *m_tabRow = nullptr;
    MenuButton *m_legendButton = nullptr;
    MenuButton *m_graphicsButton = nullptr;
    QToolButton *m_dummyButton = nullptr;
    QStackedWidget *m_stack = nullptr;
};
