#pragma once

#include "mainwindow/kit/ZRWidget.h"

#include <QMap>
#include <QSize>
#include <memory>

class Button;
class EbenenPage;
class HeaderWidget;
class LegendeManager2;
class QAbstractButton;
class MenuButton;
class QButtonGroup;
class QStackedWidget;
struct LayerState;

// The side panel with the tabs "Ebenen", "Legende" and "Grafiken" and the button that moves
// the two legend pages out into the legend window and back.
class ZRTabMenu : public ZRWidget
{
    Q_OBJECT
public:
    enum Tab { LayersTab = 0, LegendTab = 1, GraphicsTab = 2, Fold = 4, Close = 5 };

    explicit ZRTabMenu(QWidget *parent);
    ~ZRTabMenu() override;

    void initialize();
    void setLayerStates(QList<LayerState *> *states);
    void clearPageSizes() { m_pageSizes.clear(); }
    void updateForLegend(LegendeManager2 *manager);
    void choosePage(LegendeManager2 *manager);
    void setLegendeEmpty(bool empty);
    void clickExternLegendeButton();
    void retranslate();
    void toggleFold();
    void resizeToPage(int page, bool fit);

    EbenenPage *ebenenPage() const { return m_ebenenPage; }
    QStackedWidget *stackedWidget() const { return m_stack; }
    QAbstractButton *tabButton(int id) const;
    Button *externButton() const { return m_externButton; }
    HeaderWidget *header() const { return m_header; }
    QWidget *tabRow() const { return m_tabRow; }
    int currentTab() const;

public slots:
    void slotClickedItem(int id);
    void slotShowExternLegende();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<QButtonGroup> m_tabs;
    HeaderWidget *m_header = nullptr;
    QWidget *m_tabRow = nullptr;
    MenuButton *m_tabButtons[3] = {};
    Button *m_externButton = nullptr;
    QStackedWidget *m_stack = nullptr;
    EbenenPage *m_ebenenPage = nullptr;
    QMap<int, QSize> m_pageSizes;
    bool m_fitOnShow = false;
};

// The descendant of object with that object name: direct children first, then each child's
// descendants in turn; null when there is none.
QWidget *findChildWidget(QObject *object, const QString &name);
