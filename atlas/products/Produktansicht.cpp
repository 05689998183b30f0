/*
 * One tile that shows an edition's record and reports its select button by edition id and button
 * id. setProdukt copies what it needs from the record, so the tile does not depend on the record
 * afterwards. A click starts the indicator, disables the button, sets the status line and emits
 * signalButtonClicked. The tile stays in that state until its owner calls resetState, or
 * setProdukt, which enables the button again.
 */
#include "products/Produktansicht.h"

#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"
#include "products/ProduktParser.h"
#include "ui_Produktansicht.h"

#include <QButtonGroup>

Produktansicht::Produktansicht(QWidget *parent)
    : QWidget(parent)
    , buttons(std::make_unique<QButtonGroup>())
    , ui(std::make_unique<Ui::Produktansicht>())
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->verticalLayout, ui->horizontalLayout_2,
        ui->verticalLayout_2, ui->gridLayout, ui->horizontalLayout});
    for (QLabel *label : ui->widget->findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TranslucentBackground);
    // The program-wide sheet gives every frame named "widget" the dark window colour; the
    // tile keeps its own frame colour and label text from the skin so its texts stay readable.
    if (skinColor(60).isValid() && skinColor(120).isValid()) {
        setStyleSheet(QStringLiteral("#widget { %1; } #widget QLabel { %2; }")
                          .arg(backgroundColorStyle(60), colorStyle(120)));
    }

    // A click (false for this plain button) disables it at once; the wheel spins from the
    // moment the button goes down.
    connect(ui->btnApply, &QAbstractButton::clicked, ui->btnApply, &QWidget::setEnabled);
    connect(ui->btnApply, &QAbstractButton::pressed, ui->indicator,
        &QProgressIndicator::startAnimation);
    // The group turns a click into the id SelectButton (4), which slotButtonClicked tests and
    // passes on.
    buttons->addButton(ui->btnApply, SelectButton);
    connect(buttons.get(), &QButtonGroup::idClicked, this, &Produktansicht::slotButtonClicked);

    // A new tile has no edition id yet; setProdukt enables the button once it has one.
    ui->btnApply->setEnabled(false);
    ui->progressBar->hide();
    ui->lblStatus->setWordWrap(true);
    MyUI::instance()->styleProduktansicht(ui.get());
    retranslate();
}

Produktansicht::~Produktansicht() = default;

// A null record clears only the id; labels, cover and button keep their state. Since the values
// are copied, a later change to the record, such as a loaded cover, shows only after another call.
void Produktansicht::setProdukt(const ProduktInfo *produkt)
{
    m_produktId.clear();
    if (!produkt)
        return;
    m_produktId = produkt->productId;
    ui->lblCover->show();
    ui->lblCover->setEnabled(true);
    ui->lblCover->setPixmap(produkt->image.isNull() ? MyUI::iconStore()->pixmap(19)
                                                    : QPixmap::fromImage(produkt->image));
    ui->lblTitel->setText(produkt->title);
    ui->lblDescription->setText(produkt->description);
    ui->btnApply->show();
    ui->btnApply->setEnabled(true);
}

void Produktansicht::resetState()
{
    ui->lblStatus->clear();
    ui->progressBar->hide();
    ui->indicator->stopAnimation();
    ui->btnApply->setEnabled(true);
}

void Produktansicht::retranslate()
{
    // The form's own texts come first, as they could overwrite the button text set below.
    ui->retranslateUi(this);
    ui->btnApply->setText(tr("Auswählen"));
    // Only a line that shows something: an idle tile must not claim to be loading.
    if (ui->lblStatus->isVisible() && !ui->lblStatus->text().isEmpty())
        ui->lblStatus->setText(tr("Inhalte werden geladen.."));
}

void Produktansicht::clickSelect()
{
    // click() also sends pressed, so the indicator starts just as it does with the mouse.
    ui->btnApply->click();
}

void Produktansicht::emitSelect()
{
    emit signalButtonClicked(m_produktId, SelectButton);
}

void Produktansicht::setStatusText(const QString &text)
{
    ui->lblStatus->setText(text);
}

void Produktansicht::setProgress(int value)
{
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while a
    // parent is not shown.
    if (ui->progressBar->isHidden())
        ui->progressBar->show();
    ui->progressBar->setValue(value);
}

void Produktansicht::setProgressVisible(bool visible)
{
    ui->progressBar->setVisible(visible);
}

void Produktansicht::startLoading()
{
    ui->indicator->startAnimation();
}

// Stops only the indicator. The status line stays and the button remains disabled; resetState
// restores the whole idle state.
void Produktansicht::stopLoading()
{
    ui->indicator->stopAnimation();
}

void Produktansicht::slotButtonClicked(int buttonId)
{
    if (buttonId == SelectButton) {
        ui->lblStatus->setText(tr("Inhalte werden geladen.."));
        // Keeps a second click from starting the same edition again while the first is being
        // handled.
        ui->btnApply->setEnabled(false);
    }
    emit signalButtonClicked(m_produktId, buttonId);
}
