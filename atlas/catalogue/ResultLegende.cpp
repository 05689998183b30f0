/*
 * Builds a framed window with a title bar and a body layout open to content from outside, and
 * closes it on the matching header id.
 */
#include "catalogue/ResultLegende.h"

#include "drawing/PanelTools.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "ui_HeaderWidget.h"

#include <QVBoxLayout>

ResultLegende::ResultLegende(QWidget *parent)
    : ZRWidget(QStringLiteral("ResultLegende"), parent)
{
    resize(1165, 429);
    static const char *const names[4]
        = {"verticalLayout_7", "verticalLayout_6", "verticalLayout_5", "verticalLayout"};
    panels::Frames frames = panels::buildFrames(this, names);
    m_body = frames.inner;
    m_bodyLayout = frames.innerLayout;
    // Has to exist before retranslate runs further down, which sets the title without a null
    // check. As a child widget it is deleted by Qt with its parent, so the destructor has nothing
    // to do.
    m_header = new HeaderWidget(m_body);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_header->setAutoFillBackground(false);
    frames.innerLayout->addWidget(m_header);
    MyUI::instance()->scaleLayouts(frames.layouts);
    m_header->ui->lblMinimize->hide();
    m_header->ui->lblClose->show();
    m_header->ui->label->show();
    m_header->connectClicked(this);
    updateStyle();
    retranslate();
    resize(0, 0);
}

ResultLegende::~ResultLegende() = default;

void ResultLegende::retranslate()
{
    m_header->setTitle(tr("Legende"));
}

void ResultLegende::updateStyle()
{
    panels::colourFrames(this);
    MyUI::instance()->styleResultLegende(this);
}

// Only id 5 closes the window; other ids are ignored.
void ResultLegende::slotClickedItem(int id)
{
    if (id == 5)
        close();
}
