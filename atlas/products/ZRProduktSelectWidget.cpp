#include "products/ZRProduktSelectWidget.h"

#include "core/AppContext.h"
#include "ui_ProduktSelectWidget.h"

#include <QCloseEvent>
#include <QSizeGrip>
#include <QStyle>

ZRProduktSelectWidget::ZRProduktSelectWidget(QWidget *parent)
    : ProduktSelectWidget(parent)
{
    // Keeps its place once placed; centred on the screen the first time.
    plainVisibility = false;
    storesGeometry = true;
    storesFullGeometry = true;
    centerWhenUnplaced = true;
    connect(ui->btnClose, &QAbstractButton::clicked, this, &ZRProduktSelectWidget::slotClose);
    connect(ui->btnNetwork, &QAbstractButton::clicked, this, &ZRProduktSelectWidget::signalNetwork);
    sizeGrip = new QSizeGrip(this);
}

void ZRProduktSelectWidget::setProduktWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->setParent(ui->widget_7);
    ui->verticalLayout->addWidget(widget);
}

void ZRProduktSelectWidget::centerInMainWindow()
{
    const QRect r = mainWindowRect();
    if (r.width() == 0 && r.height() == 0)
        return;
    // The factor is a single-precision constant, just below 0.7, multiplied in double
    // precision: the window has always been one pixel short of 70 per cent.
    const double factor = 0.7f;
    const QSize wanted(int(r.width() * factor), int(r.height() * factor));
    // On a small or strongly scaled screen the form's minimum is more than 70 per cent of it:
    // the window then takes its minimum, as much of the screen as there is at most, and is
    // centred on what it really takes rather than reaching off the screen.
    setMinimumSize(minimumSize().boundedTo(r.size()));
    const QSize size = wanted.expandedTo(minimumSize()).boundedTo(r.size());
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, r));
}

void ZRProduktSelectWidget::slotClose()
{
    emit signalClose();
}

void ZRProduktSelectWidget::closeEvent(QCloseEvent *event)
{
    if (exitOnClose) {
        emit signalClose();
        event->ignore();
        return;
    }
    event->accept();
}

void ZRProduktSelectWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        if (auto *app = AppContext::instance())
            app->retranslate();
    }
    ProduktSelectWidget::changeEvent(event);
}
