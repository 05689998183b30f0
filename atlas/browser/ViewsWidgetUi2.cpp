#include "browser/ViewsWidgetUi2.h"

#include "browser/CfScene.h"
#include "browser/KartenTitelWidget3.h"
#include "browser/ViewSelection.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/PreviewScene.h"
#include "ui_ViewsWidgetUi2.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QVBoxLayout>

bool ViewsWidgetUi2::s_previewPageBuilt = false;

namespace {

QString captionStyle()
{
    return QStringLiteral("font: \"Lucida Sans Unicode\", %1pt, bold").arg(8);
}

} // namespace

ViewsWidgetUi2::ViewsWidgetUi2(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ViewsWidgetUi2)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->verticalLayout_2, ui->horizontalLayout,
        ui->horizontalLayout_2, ui->verticalLayout_3, ui->verticalLayout});
    ui->wTitel->hide();
    ui->stackedWidget->setCurrentIndex(0);

    coverFlowScene = new CfScene();
    coverFlowScene->setTitleLabel(ui->label);
    ui->label->hide();
    ui->label->setAutoFillBackground(true);
    ui->coverFlowView->setScene(coverFlowScene);

    connect(ui->viewSelection->buttonGroup, &QButtonGroup::idClicked, this,
        &ViewsWidgetUi2::signalViewSelection);

    ui->viewSelection->setMode(1);
    showView(1);
    applyStyle();
    retranslate();
}

ViewsWidgetUi2::~ViewsWidgetUi2()
{
    // The views go before their scenes.
    delete ui;
    delete coverFlowScene;
    delete preview;
}

void ViewsWidgetUi2::selectView(int id)
{
    ui->viewSelection->setMode(id);
    ui->lblCountText->clear();
}

void ViewsWidgetUi2::showView(int id)
{
    if (id < 0 || id > 3)
        return;
    QButtonGroup *group = ui->viewSelection->buttonGroup;
    QAbstractButton *button = group->button(id);
    int page = 0;
    switch (id) {
    case 0:
        lendCaption(false);
        ui->wViewSelection->show();
        ui->lblCountText->hide();
        ui->wTitel->hide();
        page = 1;
        break;
    case 1:
        lendCaption(false);
        ui->wViewSelection->show();
        ui->lblCountText->show();
        ui->wTitel->show();
        // The preview shares the caption label; the wheel writes its own caption again.
        coverFlowScene->refreshFront();
        page = 0;
        break;
    default:
        lendCaption(true);
        if (button)
            button->show();
        ui->lblCountText->hide();
        ui->wTitel->show();
        page = 2;
        break;
    }
    if (button)
        button->setChecked(true);
    if (ui->stackedWidget->currentIndex() != page)
        ui->stackedWidget->setCurrentIndex(page);
}

int ViewsWidgetUi2::checkedView() const
{
    return ui->viewSelection->buttonGroup->checkedId();
}

void ViewsWidgetUi2::setMapCounter(int position, int count)
{
    counterPosition = position;
    counterCount = count;
    if (position < 0) {
        ui->lblCountText->hide();
        return;
    }
    if (ui->lblCountText->isHidden() && ui->stackedWidget->currentIndex() == 0)
        ui->lblCountText->show();
    renderCounter();
}

void ViewsWidgetUi2::renderCounter()
{
    if (counterPosition < 0) {
        ui->lblCountText->hide();
        return;
    }
    QString text;
    if (counterPosition == 0)
        text = (counterCount == 1 ? tr("%1 Karte") : tr("%1 Karten")).arg(counterCount);
    else
        text = tr("Karte %1/%2").arg(counterPosition).arg(counterCount);
    ui->lblCountText->setText(text);
}

void ViewsWidgetUi2::retranslate()
{
    ui->label->clear();
    // The wheel writes the caption of the map in front again at its next frame.
    coverFlowScene->refreshFront();
    ui->kartenTitel->retranslate();
    ui->viewSelection->retranslate();
    renderCounter();
}

void ViewsWidgetUi2::applyStyle()
{
    MyUI::instance()->styleViewsWidgetUi2(ui);
    if (coverFlowScene && coverFlowScene->titleLabel())
        coverFlowScene->titleLabel()->setStyleSheet(captionStyle());
}

PreviewScene *ViewsWidgetUi2::previewScene()
{
    if (preview)
        return preview;
    preview = new PreviewScene(QString());
    connect(preview, &PreviewScene::signalBack, this, &ViewsWidgetUi2::slotBack);
    // The arrows turn the page through the cover flow, as a choice there would: the page
    // then opens in the preview and the wheel stands on it.
    connect(preview, &PreviewScene::signalTurnToPage, this, [this](const QString &page) {
        emit coverFlowScene->signalFrontFrame(page);
        emit coverFlowScene->signalChangeMapView(page);
        coverFlowScene->setCurrentMap(page);
    });
    lendCaption(ui->stackedWidget->currentIndex() == 2);
    ui->label->hide();
    ui->label->setStyleSheet(captionStyle());
    ui->label->setAutoFillBackground(true);
    keepCaptionHeight();
    preview->setZoomRange(0.05f, 1.0f);
    return preview;
}

void ViewsWidgetUi2::addPreviewPage()
{
    if (s_previewPageBuilt)
        return;
    s_previewPageBuilt = true;
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("previewPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setObjectName(QStringLiteral("verticalLayout_30"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new MainGraphicsView(page);
    view->setObjectName(QStringLiteral("previewView"));
    view->setAlignment(Qt::AlignCenter);
    view->setFrameShape(QFrame::NoFrame);
    view->setFrameShadow(QFrame::Plain);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    view->setMouseTracking(true);
    PreviewScene *scene = previewScene();
    view->setScene(scene);
    view->setSceneObserver(scene);
    layout->addWidget(view);
    auto *separator = new QWidget(page);
    separator->setObjectName(QStringLiteral("wFlowViewTrenner"));
    separator->setMinimumSize(0, 10);
    separator->setMaximumSize(QWIDGETSIZE_MAX, 10);
    separator->setStyleSheet(backgroundColorStyle(170));
    layout->addWidget(separator);
    ui->stackedWidget->insertWidget(2, page);
    if (QAbstractButton *button = ui->viewSelection->buttonGroup->button(2))
        button->show();
}

// The caption comes and goes with the map under the pointer and its text changes; its strip
// keeps one height, so that the view below is not resized each time, which would end the hover
// that showed the caption.
void ViewsWidgetUi2::keepCaptionHeight()
{
    QLabel *label = ui->label;
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    label->ensurePolished();
    const QString text = label->text();
    label->setText(QStringLiteral("Ag"));
    label->setFixedHeight(label->sizeHint().height());
    label->setText(text);
}

// The caption label serves the scene whose page is shown: the hidden preview clears its caption
// each time it settles its view size, which would wipe the name of the map in front of the wheel.
void ViewsWidgetUi2::lendCaption(bool toPreview)
{
    if (preview)
        preview->setTitleLabel(toPreview ? ui->label : nullptr);
}

KartenTitelWidget3 *ViewsWidgetUi2::mapTitleWidget() const
{
    return ui->kartenTitel;
}

ViewSelection *ViewsWidgetUi2::viewSelection() const
{
    return ui->viewSelection;
}

void ViewsWidgetUi2::slotBack()
{
    ui->viewSelection->setMode(1);
}
