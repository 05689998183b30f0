/*
 * Fills a panel with the details of one scene and puts it back to placeholders. showSzene() writes
 * every field anew, so nothing of the scene shown before stays. The edition arrives as an atlas id
 * and becomes a title through the product manager.
 */
#include "browser/SzenenDetailsWidget.h"

#include "browser/BrowserContext.h"
#include "core/AppContext.h"
#include "core/PlatformHost.h"
#include "mainwindow/skin/MyUI.h"
#include "products/ZRProduktManager2.h"
#include "ui_SzenenDetailsWidget.h"

#include <QFileInfo>
#include <QGraphicsDropShadowEffect>

namespace {

// Title of the installed edition with this atlas id; empty when there is none.
QString titleOfAtlas(const QString &atlasId)
{
    AppContext *a = browser::application();
    if (!a || !PlatformHost::current()->hasProduktManager())
        return QString();
    ZRProduktManager2 *manager = PlatformHost::current()->produktManager();
    // The first entry with this id wins if it is also installed; an edition that is known but not
    // installed gives an empty title.
    for (const ProduktInfo &info : manager->produkte())
        if (info.atlasId == atlasId && manager->isProduktInstalled(atlasId))
            return info.title;
    return QString();
}

// Cuts the text to the width the label has at this moment; a later resize does not bring the cut
// part back.
QString elided(const QLabel *label, const QString &text)
{
    return label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
}

} // namespace

SzenenDetailsWidget::SzenenDetailsWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SzenenDetailsWidget)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts(
        {ui->verticalLayout_3, ui->verticalLayout, ui->verticalLayout_2, ui->horizontalLayout});
    auto *shadow = new QGraphicsDropShadowEffect(ui->labelPreview);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 0);
    ui->labelPreview->setGraphicsEffect(shadow);
    retranslate();
    clearDetails();
    MyUI::instance()->styleSzenenDetailsWidget(ui);
}

SzenenDetailsWidget::~SzenenDetailsWidget()
{
    delete ui;
}

void SzenenDetailsWidget::retranslate()
{
    ui->label_3->setText(tr("Atlas:"));
    ui->label_2->setText(tr("Titel:"));
    ui->label->setText(tr("Beschreibung:"));
    ui->btnSzeneLoschen->setText(tr("Löschen"));
    ui->btnSzeneLaden->setText(tr("Laden"));
    ui->labelPreview->setText(tr("Keine Vorschau vorhanden."));
}

void SzenenDetailsWidget::clearDetails()
{
    ui->lblProduktname->clear();
    ui->lblTitel->setText(QStringLiteral("-"));
    ui->plainTextEdit->setPlainText(QStringLiteral("-"));
    ui->labelPreview->setText(tr("Keine Vorschau vorhanden."));
}

void SzenenDetailsWidget::showSzene(const QString &path, const QString &title,
    const QString &description, const QString &produkt, const QPixmap &preview)
{
    if (produkt.isEmpty())
        ui->lblProduktname->clear();
    else
        ui->lblProduktname->setText(elided(ui->lblProduktname, titleOfAtlas(produkt)));
    // Without a title the file name stands in: "a.b.scn" shows "a.b", since completeBaseName()
    // drops only the last suffix.
    if (!title.isEmpty())
        ui->lblTitel->setText(elided(ui->lblTitel, title));
    else if (!path.isEmpty())
        ui->lblTitel->setText(elided(ui->lblTitel, QFileInfo(path).completeBaseName()));
    else
        ui->lblTitel->clear();
    if (description.isEmpty())
        ui->plainTextEdit->clear();
    else
        ui->plainTextEdit->setPlainText(description);
    // setText() on the label also drops an earlier scene's pixmap, so the old preview cannot
    // remain.
    if (preview.isNull()) {
        ui->labelPreview->setText(tr("Keine Vorschau vorhanden."));
        return;
    }
    ui->labelPreview->setText(tr("Vorschau"));
    // The preview fits a square of 256 scaled units and keeps its proportions: at scale 1, 512 x
    // 256 pixels become 256 x 128.
    const int side = int(256 * MyUI::scale());
    ui->labelPreview->setPixmap(
        preview.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
