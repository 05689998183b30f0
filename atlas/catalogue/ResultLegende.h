#pragma once

#include "mainwindow/kit/ZRWidget.h"

class HeaderWidget;
class QBoxLayout;

// The small "Legende" frame of the register search's result window: a title bar with a close
// label and a body into which the result window moves its explanation panel.
class ResultLegende : public ZRWidget
{
    Q_OBJECT
public:
    explicit ResultLegende(QWidget *parent);
    ~ResultLegende() override;

    void retranslate();
    void updateStyle();
    QWidget *body() const { return m_body; }
    QBoxLayout *bodyLayout() const { return m_bodyLayout; }
    HeaderWidget *header() const { return m_header; }

public slots:
    void slotClickedItem(int id);

private:
    HeaderWidget *m_header = nullptr;
    QWidget *m_body = nullptr;
    QBoxLayout *m_bodyLayout = nullptr;
};
