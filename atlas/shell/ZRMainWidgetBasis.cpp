#include "shell/ZRMainWidgetBasis.h"

#include "browser/UbersichtenWidget2.h"
#include "catalogue/LegendePage.h"
#include "catalogue/Szene.h"
#include "catalogue/WirtschaftManager.h"
#include "catalogue/WirtschaftTabMenu.h"
#include "catalogue/ZRLegendeWidget.h"
#include "catalogue/ZRTabMenu.h"
#include "core/BrowserViewState.h"
#include "drawing/FontUtilsWidget.h"
#include "drawing/UtilsWidget.h"
#include "drawing/ZoomWidget.h"
#include "mainwindow/kit/SearchLineEdit.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/SplitViewPage.h"
#include "mapview/ZRViewControl.h"
#include "products/ZRHomeWidget.h"
#include "search/ZRResultWidget.h"
#include "shell/ZRApplication.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSzeneInputWidget.h"
#include "ui_ZRMainWidget.h"

#include <QButtonGroup>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QtMath>

namespace {
// The form's texts belong to the form's translation context.
QString formText(const char *text)
{
    return QCoreApplication::translate("ZRMainWidget", text);
}
} // namespace

ZRMainWidgetBasis::ZRMainWidgetBasis(
    const QString &name, QWidget *parent, ZRProdukt *produkt, Qt::WindowFlags flags)
    : MainWindowHost(name, parent, flags)
    , ui(std::make_unique<Ui::ZRMainWidget>())
    , produkt(produkt)
{
    ui->setupUi(this);
    // The form names itself only when the window has no name of its own.
    setObjectName(name);
    MyUI::instance()->scaleLayouts({ui->verticalLayout, ui->horizontalLayout_4,
        ui->horizontalLayout, ui->horizontalLayout_2, ui->horizontalLayout_3});
    ui->splitviewPage->initialize();
    ui->btnKarte->hide();
    ui->btnHome->hideUncheckedIndicator = true;
    ui->btnHome->setFocus(Qt::OtherFocusReason);
    helpGroup = std::make_unique<QButtonGroup>();
    helpGroup->setExclusive(false);
    helpGroup->addButton(ui->btnHelp, 3);
    ui->btnSucheOk->hide();
    ui->stackedWidget->setCurrentIndex(0);
    const double s = MyUI::scale();
    ui->topBar2->setMaximumWidth(int(256 * s + 64 * s));
    ui->searchLine->lineEdit()->setFrame(false);
    ui->searchLine->installEventFilter(this);
    ui->searchLine->lineEdit()->installEventFilter(this);
    retranslate();
}

ZRMainWidgetBasis::~ZRMainWidgetBasis()
{
    delete m_wirtschaftManager;
}

ZoomWidget *ZRMainWidgetBasis::zoomWidget()
{
    if (!m_zoomWidget)
        m_zoomWidget = new ZoomWidget(this, produkt);
    return m_zoomWidget;
}

ZRTabMenu *ZRMainWidgetBasis::tabMenu()
{
    if (!m_tabMenu)
        m_tabMenu = new ZRTabMenu(this);
    return m_tabMenu;
}

ZRLegendeWidget *ZRMainWidgetBasis::legendeWidget()
{
    if (!m_legendeWidget)
        m_legendeWidget = new ZRLegendeWidget(this);
    return m_legendeWidget;
}

QLineEdit *ZRMainWidgetBasis::searchLineEdit() const
{
    return ui->searchLine->lineEdit();
}

ZRResultWidget *ZRMainWidgetBasis::resultWidget()
{
    if (!m_resultWidget) {
        m_resultWidget = new ZRResultWidget(this);
        // A clicked hit opens its map through the view control.
        if (produkt && produkt->viewControl())
            connect(m_resultWidget, &ResultWidget5::signalChangeMapView, produkt->viewControl(),
                &ZRViewControl::slotChangeMapView);
    }
    return m_resultWidget;
}

ZRUbersichtenWidget2 *ZRMainWidgetBasis::ubersichtenWidget()
{
    if (!m_ubersichtenWidget)
        m_ubersichtenWidget = new ZRUbersichtenWidget2(this);
    return m_ubersichtenWidget;
}

WirtschaftManager *ZRMainWidgetBasis::wirtschaftManager()
{
    if (!m_wirtschaftManager)
        m_wirtschaftManager = new WirtschaftManager;
    return m_wirtschaftManager;
}

WirtschaftTabMenu *ZRMainWidgetBasis::wirtschaftTabMenu()
{
    if (!m_wirtschaftTabMenu) {
        m_wirtschaftTabMenu = new WirtschaftTabMenu(this);
        connect(m_wirtschaftTabMenu, &WirtschaftTabMenu::signalClose, this,
            &ZRMainWidgetBasis::slotButtonClickPointer);
    }
    return m_wirtschaftTabMenu;
}

bool ZRMainWidgetBasis::isHomeWindowVisible() const
{
    return m_homeWidget && m_homeWidget->isVisible();
}

QWidget *ZRMainWidgetBasis::economyMenuChild(const QString &name) const
{
    return m_wirtschaftTabMenu ? findChildWidget(m_wirtschaftTabMenu, name) : nullptr;
}

QWidget *ZRMainWidgetBasis::economyMenuPage() const
{
    return m_wirtschaftTabMenu ? m_wirtschaftTabMenu->currentPage() : nullptr;
}

void ZRMainWidgetBasis::slotButtonClickPointer()
{
    utilsWidget()->triggerTool(UtilsWidget::Pointer);
}

UtilsWidget *ZRMainWidgetBasis::utilsWidget()
{
    if (!m_utilsWidget)
        m_utilsWidget = new UtilsWidget(this);
    return m_utilsWidget;
}

void ZRMainWidgetBasis::setMeasureToolEnabled(bool enabled)
{
    if (auto *tools = findChild<UtilsWidget *>(QStringLiteral("werkzeugewidget")))
        tools->setButtonEnabled(UtilsWidget::Measure, enabled);
}

void ZRMainWidgetBasis::saveToolSettings()
{
    if (m_utilsWidget)
        m_utilsWidget->textPanel()->saveSettings();
}

void ZRMainWidgetBasis::startSnapshot()
{
    utilsWidget()->triggerTool(UtilsWidget::RemoveSnapshotFrame);
}

QButtonGroup *ZRMainWidgetBasis::topBarButtons()
{
    if (!topBarGroup) {
        topBarGroup = std::make_unique<QButtonGroup>();
        topBarGroup->addButton(ui->btnHome, HomeButton);
        topBarGroup->addButton(ui->btnUbersichten, BrowserButton);
        topBarGroup->addButton(ui->btnKarte, MapButton);
    }
    return topBarGroup.get();
}

ZRSzeneInputWidget *ZRMainWidgetBasis::szeneInputWidget()
{
    if (!m_szeneInputWidget) {
        m_szeneInputWidget = new ZRSzeneInputWidget(this);
        Szene *szene = produkt->szene();
        connect(m_szeneInputWidget, &SzeneInputWidget2::signalClickedItem, szene,
            &Szene::slotClickedItem);
        m_szeneInputWidget->setSavePathLookup(
            [szene](const QString &name) { return szene->savePath(name); });
    }
    return m_szeneInputWidget;
}

SzeneInputWidget2 *ZRMainWidgetBasis::szeneInputForm()
{
    return szeneInputWidget();
}

BrowserViewState *ZRMainWidgetBasis::saveBrowserState()
{
    if (!browserState)
        browserState = std::make_unique<BrowserViewState>();
    browserState->reset();
    if (m_ubersichtenWidget)
        m_ubersichtenWidget->saveViewState(browserState.get());
    if (m_resultWidget)
        m_resultWidget->saveState(browserState.get());
    // Not yet used: the next start after the reload restores it.
    browserState->empty = false;
    return browserState.get();
}

void ZRMainWidgetBasis::restoreBrowserState()
{
    if (!browserState)
        return;
    if (m_ubersichtenWidget)
        m_ubersichtenWidget->restoreViewState(browserState.get());
    if (m_resultWidget)
        m_resultWidget->restoreState(browserState.get());
    browserState->empty = true;
}

void ZRMainWidgetBasis::applySkin()
{
    MyUI::instance()->styleMainWidget(ui.get());
    const double s = MyUI::scale();
    ui->horizontalLayout_4->setSpacing(0);
    if (ui->lblLogoBar->pixmap(Qt::ReturnByValue).isNull())
        ui->horizontalLayout_4->setContentsMargins(int(5 * s), int(5 * s), int(5 * s), int(5 * s));
    else
        ui->horizontalLayout_4->setContentsMargins(int(5 * s), 0, int(5 * s), 0);
    fitSearchHint();
}

void ZRMainWidgetBasis::retranslate()
{
    ui->btnHome->setToolTip(formText("Downloads und Optionen"));
    ui->btnHome->setText(formText("Mein Veltmar"));
    ui->btnUbersichten->setToolTip(formText("Karten, Szenen und Favoriten"));
    ui->btnUbersichten->setText(formText("Kartenbrowser"));
    ui->btnKarte->setToolTip(formText("Hilfe"));
    ui->btnHelp->setToolTip(formText("Hilfe"));
    ui->btnSucheOk->setText(formText("OK"));
    const QString search = formText("Suche im Register oder nach Seitenzahl");
    ui->searchLine->setToolTip(search);
    ui->searchLine->lineEdit()->setPlaceholderText(search);
    fitSearchHint();
    ui->searchLine->retranslate();
    if (m_szeneInputWidget)
        m_szeneInputWidget->retranslate();
    if (m_utilsWidget)
        m_utilsWidget->retranslate();
    if (m_zoomWidget)
        m_zoomWidget->retranslate();
    if (m_homeWidget)
        m_homeWidget->retranslate();
}

void ZRMainWidgetBasis::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        if (auto *app = ZRApplication::instance())
            app->retranslate();
    }
    MainWindowHost::changeEvent(event);
}

bool ZRMainWidgetBasis::eventFilter(QObject *watched, QEvent *event)
{
    // The hint's room changes with the field's size, its width with the edit's font (the
    // program's style sheet set again).
    const bool field = watched == ui->searchLine || watched == ui->searchLine->lineEdit();
    if (field && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        fitSearchHint();
    return MainWindowHost::eventFilter(watched, event);
}

void ZRMainWidgetBasis::fitSearchHint()
{
    // Measured once the window is laid out; every later resize of the field measures again.
    QLineEdit *edit = ui->searchLine->lineEdit();
    if (!isVisible() || !edit->isVisible() || fittingSearchHint)
        return;
    const QScopedValueRollback<bool> fitting(fittingSearchHint, true);
    // The room the line edit leaves its hint, measured as it elides the hint.
    QStyleOptionFrame panel;
    panel.initFrom(edit);
    panel.rect = edit->rect();
    panel.lineWidth = edit->hasFrame()
        ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit)
        : 0;
    panel.features = QStyleOptionFrame::None;
    const QMargins margins = edit->textMargins();
    const int room
        = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit).width()
        - margins.left() - margins.right() - 2 * 2;
    // The hint's width to the next whole pixel: the line edit elides a text a fraction wider.
    const int lacking
        = qCeil(QFontMetricsF(edit->font()).horizontalAdvance(edit->placeholderText())) - room;
    // The hint tells that the field takes page numbers too: where the fonts standing in for
    // Verdana run wider than the bar's width allows, the bar grows by what its text lacks.
    const double s = MyUI::scale();
    const int base = int(256 * s + 64 * s);
    const int width = qMax(base, ui->topBar2->width() + lacking);
    if (width != ui->topBar2->maximumWidth())
        ui->topBar2->setMaximumWidth(width);
    // On a narrow screen the spacers beside the logo keep the bar below its maximum: the room
    // the hint needs is taken from them.
    const int least = width > base ? width : 0;
    if (least != ui->topBar2->minimumWidth())
        ui->topBar2->setMinimumWidth(least);
}

void ZRMainWidgetBasis::showEvent(QShowEvent *event)
{
    shown = true;
    MainWindowHost::showEvent(event);
    // The field's first resize comes before the window counts as visible, and a bar already
    // at its width gets no other: measured once the shown window is laid out.
    QTimer::singleShot(0, this, &ZRMainWidgetBasis::fitSearchHint);
}
