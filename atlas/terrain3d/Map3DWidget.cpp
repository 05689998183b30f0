#include "terrain3d/Map3DWidget.h"

#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MainGraphicsView.h"
#include "terrain3d/Map3DManager2.h"
#include "terrain3d/Map3DScene.h"
#include "ui_HeaderWidget.h"
#include "ui_Map3DWidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSizeGrip>
#include <QTimer>

namespace {

constexpr int resizeSettleMs = 250;

} // namespace

Map3DWidget::Map3DWidget(QWidget *parent)
    : ZRWidget(QStringLiteral("map3dwidget"), parent)
    , ui(new Ui::Map3DWidget)
    , m_resizeTimer(new QTimer)
{
    ui->setupUi(this);
    const double scale = MyUI::scale();
    m_openSize = QSize(int(width() * scale), int(height() * scale));
    MyUI::instance()->scaleLayouts(
        {ui->verticalLayout_5, ui->verticalLayout_6, ui->verticalLayout_4, ui->verticalLayout});
    // On the view itself: the scene sees moves without a pressed button.
    ui->view->setAttribute(Qt::WA_MouseTracking);
    ui->header->ui->lblMinimize->setVisible(true);
    ui->header->ui->lblClose->setVisible(true);
    ui->header->connectClicked(this);
    m_resizeTimer->setSingleShot(true);
    m_resizeTimer->setInterval(resizeSettleMs);
    connect(m_resizeTimer, &QTimer::timeout, this, &Map3DWidget::slotResizeWidget);
    sizeGrip = new QSizeGrip(this);
    setMinimumSize(int(500 * scale), int(350 * scale));
    centerWhenUnplaced = true;
    MyUI::instance()->styleMap3DWidget(ui);
    retranslate();
}

Map3DWidget::~Map3DWidget()
{
    delete m_resizeTimer;
    delete ui;
}

QSize Map3DWidget::sizeHint() const
{
    return m_openSize;
}

MainGraphicsView *Map3DWidget::view() const
{
    return ui->view;
}

int Map3DWidget::headerHeight() const
{
    return ui->header->height();
}

void Map3DWidget::retranslate()
{
    // The close label's tooltip is the header's own; the maximise label's is set below.
    ui->header->retranslate();
    ui->header->ui->lblMinimize->setToolTip(m_maximized ? tr("Verkleinern") : tr("Vergrößern"));
    Map3DScene::requestEngineRenewal();
    MyUI::instance()->styleMap3DWidget(ui);
}

void Map3DWidget::slotClickedItem(int id)
{
    if (id == 4)
        toggleMaximized();
    else if (id == 5)
        emit signalClickedItem(1);
}

void Map3DWidget::toggleMaximized()
{
    if (!m_maximized) {
        m_maximized = true;
        m_savedGeometry = geometry();
        ui->header->setMaximized(true);
        // A press the view took may leave the drag flag set, and a drag keeps the window
        // under the top bar: this placing is no drag, or the window hangs off the screen.
        leftButtonDown = false;
        int screen = -1;
        const QList<QScreen *> screens = QGuiApplication::screens();
        if (isOnAnyScreen(m_savedGeometry.topLeft(), &screen) && screen < screens.size())
            setGeometry(screens.at(screen)->availableGeometry());
        else if (QScreen *primary = QGuiApplication::primaryScreen())
            setGeometry(primary->availableGeometry());
    } else {
        m_maximized = false;
        ui->header->setMaximized(false);
        setGeometry(m_savedGeometry);
    }
}

void Map3DWidget::resizeEvent(QResizeEvent *event)
{
    ZRWidget::resizeEvent(event);
    m_resizeTimer->start();
}

void Map3DWidget::slotResizeWidget()
{
    if (Map3DManager2 *m = viewControlMap3DManager())
        m->updatePanelPositions();
}
