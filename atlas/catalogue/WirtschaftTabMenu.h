#pragma once

#include "mainwindow/kit/ZRWidget.h"

#include <memory>

class Button;
class HeaderWidget;
class LegendePage;
class QButtonGroup;
class QComboBox;
class QStackedWidget;

// The "Signaturen" panel: a group chooser, four stamp sizes and one legend page per group of
// map symbols. The economy legend fills it and reacts to its clicks.
class WirtschaftTabMenu : public ZRWidget
{
    Q_OBJECT
public:
    enum Size { Fine = 0, SemiBold = 1, Bold = 2, ExtraBold = 3 };

    explicit WirtschaftTabMenu(QWidget *parent);
    ~WirtschaftTabMenu() override;

    void retranslate();
    void selectGroup(int index);
    LegendePage *currentPage() const;
    int currentSizeId() const;
    LegendePage *addPage(int number);
    QComboBox *comboBox() const { return m_comboBox; }
    QString currentPageName() const;
    QStackedWidget *stackedWidget() const { return m_stack; }
    QButtonGroup *sizeGroup() const { return m_sizeGroup.get(); }
    HeaderWidget *header() const { return m_header; }
    void updateStyle();
    int pageNumberAt(int position) const;
    void showPage(int number);

signals:
    void signalRenderLegende();
    void signalItemSize(int formatSize);
    void signalClose();

public slots:
    void slotClickedItem(int id);
    void slotComboxboxActivated(int index);

private:
    std::unique_ptr<QButtonGroup> m_sizeGroup;
    HeaderWidget *m_header = nullptr;
    QComboBox *m_comboBox = nullptr;
    QStackedWidget *m_stack = nullptr;
    Button *m_sizeButtons[4] = {};
    class QLabel *m_groupLabel = nullptr;
    class QLabel *m_sizeLabel = nullptr;
};
