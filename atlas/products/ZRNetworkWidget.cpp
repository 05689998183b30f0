/*
 * Builds the network settings dialog in code: nested frame widgets around a header and the proxy
 * settings page. The page reports its clicks through signalClickedItem, and the dialog reacts to
 * the closing item alone. The constructor has to create the header and the page before it styles
 * and translates, because both steps work on these children.
 */
#include "products/ZRNetworkWidget.h"

#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/DragMoveCharm.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/skin/MyUI.h"
#include "products/ProxySettingWidget.h"
#include "ui_HeaderWidget.h"
#include "ui_ProxySettingWidget.h"

#include <QVBoxLayout>

namespace {

// A vertical layout without spacing on the widget, with equal margins.
QVBoxLayout *frameLayout(QWidget *widget, const char *name, int margin)
{
    // Passing the widget to the constructor installs the layout on it, so each widget may go
    // through here once.
    auto *layout = new QVBoxLayout(widget);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(margin, margin, margin, margin);
    return layout;
}

// A plain widget in the layout, named for the skin's style sheet.
QWidget *frameWidget(QWidget *parent, QVBoxLayout *layout, const char *name)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    layout->addWidget(widget);
    return widget;
}

} // namespace

ZRNetworkWidget::ZRNetworkWidget(QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZRNetworkWidget"));
    resize(470, 400);
    setAutoFillBackground(true);

    QVBoxLayout *verticalLayout = frameLayout(this, "verticalLayout", 0);
    QWidget *widget1 = frameWidget(this, verticalLayout, "widget1");
    // The margins of 1 here and in verticalLayout_3 leave a thin rim of widget1 and of widget
    // uncovered, which gives the style sheet two nested border lines to colour.
    QVBoxLayout *verticalLayout2 = frameLayout(widget1, "verticalLayout_2", 1);
    QWidget *widget = frameWidget(widget1, verticalLayout2, "widget");
    QVBoxLayout *verticalLayout3 = frameLayout(widget, "verticalLayout_3", 1);
    QWidget *widget2 = frameWidget(widget, verticalLayout3, "widget_2");
    QVBoxLayout *verticalLayout4 = frameLayout(widget2, "verticalLayout_4", 0);

    m_header = new HeaderWidget(widget2);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_header->setMinimumSize(0, 0);
    m_header->setAutoFillBackground(false);
    verticalLayout4->addWidget(m_header);
    m_proxySetting = new ProxySettingWidget(widget2);
    m_proxySetting->setObjectName(QStringLiteral("proxysetting"));
    verticalLayout4->addWidget(m_proxySetting);

    MyUI::instance()->scaleLayouts(
        {verticalLayout, verticalLayout2, verticalLayout3, verticalLayout4});

    // The header serves as a plain title bar: with its minimize and close buttons hidden, the
    // window is left through the page's own buttons.
    m_header->ui->label->show();
    m_header->ui->lblMinimize->hide();
    m_header->ui->lblClose->hide();

    m_proxySetting->setAttribute(Qt::WA_TranslucentBackground);
    connect(m_proxySetting, &ProxySettingWidget::signalClickedItem, this,
        &ZRNetworkWidget::slotClickedItem);
    m_proxySetting->form()->btnTestProxy->setVisible(true);
    m_proxySetting->form()->btnOkay->setVisible(true);
    m_proxySetting->form()->btnCancel->setVisible(true);

    // Changing the window flags hides a widget that is already visible, so this belongs in the
    // constructor, before the window is shown.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    DragMoveCharm::shared("ZRNetworkWidget")->activateOn(this);

    MyUI::instance()->styleNetworkWidget(this);
    retranslate();
    // Replaces the 470 by 400 from above: the layout does not let the window shrink below its
    // minimum, so a request for 0 by 0 ends at the smallest size that fits the translated texts.
    resize(0, 0);
}

ZRNetworkWidget::~ZRNetworkWidget() = default;

void ZRNetworkWidget::retranslate()
{
    m_header->setTitle(tr("Netzwerkeinstellungen"));
    setWindowTitle(m_header->title());
    // The page translates itself first, so that the two captions set afterwards are the ones that
    // remain.
    m_proxySetting->retranslate();
    m_proxySetting->form()->btnOkay->setText(tr("Ok"));
    m_proxySetting->form()->btnTestProxy->setText(tr("Übernehmen"));
}

void ZRNetworkWidget::slotClickedItem(int item)
{
    // Other items, such as a started test, leave the window open. Closing goes through reject()
    // whichever button caused it, so the result of exec() does not tell applied from cancelled.
    if (item == ProxySettingWidget::CloseItem)
        reject();
}
