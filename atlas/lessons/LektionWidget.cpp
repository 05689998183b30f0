/*
 * Turns clicks in the lesson window into lesson ids. The header's close label and the footer
 * buttons all end in slotClickedItem, which does the window's own part, closing or turning the
 * footer page, and then passes the id on through signalItemClicked. The view is filled from
 * outside through view(), and adjustHeight measures that scene, so it has to be called after the
 * filling.
 */
#include "lessons/LektionWidget.h"

#include "lessons/LessonTypes.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/skin/MyUI.h"
#include "ui_HeaderWidget.h"
#include "ui_LektionWidget.h"

#include <QButtonGroup>
#include <QSizeGrip>

LektionWidget::LektionWidget(const QString &gameName, QWidget *parent)
    : ZRWidget(QStringLiteral("lektionwidget"), parent)
    , ui(new Ui::LektionWidget)
    , m_buttons(new QButtonGroup)
{
    storesGeometry = true;
    centerWhenUnplaced = true;
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->verticalLayout, ui->verticalLayout_2, ui->verticalLayout_3,
        ui->verticalLayout_4, ui->verticalLayout_9, ui->horizontalLayout_2, ui->gridLayout});
    ui->graphicsview->setBackgroundBrush(Qt::white);
    // The height that adjustHeight gives the window goes to the view, where the games lay out
    // their texts, not to the footer's spare room.
    ui->verticalLayout_4->setStretchFactor(ui->graphicsview, 1);
    // Only the drag-and-drop lesson takes labels dropped back into its tray.
    ui->graphicsview->setAcceptDrops(gameName != QLatin1String("Rivarur"));

    ui->header->ui->lblMinimize->hide();
    ui->header->ui->lblClose->show();
    ui->header->ui->label->show();
    ui->header->setTitle(gameName);
    ui->header->ui->lblClose->id = LessonLeave;
    connect(ui->header->ui->lblClose, &ClickLabel::signalClicked, this,
        &LektionWidget::slotClickedItem);

    sizeGrip = new QSizeGrip(this);

    // Three of the buttons share LessonLeave, so slotClickedItem cannot tell them from each other
    // or from the close label.
    m_buttons->setExclusive(false);
    m_buttons->addButton(ui->btnLoesung, LessonSolution);
    m_buttons->addButton(ui->btnBeenden, LessonLeave);
    m_buttons->addButton(ui->btnBeenden_2, LessonLeave);
    m_buttons->addButton(ui->btnWiederholen, LessonRepeat);
    m_buttons->addButton(ui->btnNaechsteAufgabe, LessonNext);
    m_buttons->addButton(ui->btnWechsleKategorie, LessonLeave);
    connect(m_buttons, &QButtonGroup::idClicked, this, &LektionWidget::slotClickedItem);

    showFirstPage();
    updateStyle();
    retranslate();
}

LektionWidget::~LektionWidget()
{
    // The group has no parent, so it is deleted by hand; its buttons are children of the window
    // and go with it.
    delete m_buttons;
    delete ui;
}

void LektionWidget::showFirstPage()
{
    ui->footer_stackedWidget->setCurrentIndex(0);
}

int LektionWidget::footerPage() const
{
    return ui->footer_stackedWidget->currentIndex();
}

void LektionWidget::adjustHeight()
{
    const double scale = MyUI::scale();
    // The scene's height counts, but at least 256 scaled units: at scale 1.5 a scene 300 high
    // gives 384, and the window becomes 423 wide.
    int h = int(ui->graphicsview->sceneRect().height());
    if (256 * scale > h)
        h = int(256 * scale);
    resize(int(282 * scale),
        int(ui->header->sizeHint().height() + h + ui->footer->sizeHint().height() + 4 * scale));
}

MyGraphicsView *LektionWidget::view() const
{
    return ui->graphicsview;
}

void LektionWidget::setSolutionButtonVisible(bool visible)
{
    ui->btnLoesung->setVisible(visible);
}

void LektionWidget::retranslate()
{
    // This puts the form's own texts back, so the two texts set here must follow it.
    ui->retranslateUi(this);
    ui->btnBeenden_2->setText(tr("Lektion beenden"));
    ui->btnBeenden->setText(tr("Lektion beenden"));
}

void LektionWidget::updateStyle()
{
    MyUI::instance()->styleLektionWidget(ui);
}

void LektionWidget::slotClickedItem(int id)
{
    switch (id) {
    case LessonLeave:
        close();
        emit signalItemClicked(LessonLeave);
        break;
    case LessonSolution:
        ui->footer_stackedWidget->setCurrentIndex(1);
        emit signalItemClicked(LessonSolution);
        break;
    case LessonCloseWindow:
        // One click reports two ids, LessonLeave from the nested call and then LessonEnd, in that
        // order.
        slotClickedItem(LessonLeave);
        emit signalItemClicked(LessonEnd);
        break;
    default: emit signalItemClicked(id); break;
    }
}
