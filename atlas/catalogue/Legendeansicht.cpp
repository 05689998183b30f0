/*
 * Displays one legend entry as a row and reports clicks on it. setEntry rebuilds the row from the
 * entry's flags and pictures, using factor and pictureBase, which must be set beforehand. The
 * entry is only pointed to, so it must outlive its use here or be dropped with reset.
 */
#include "catalogue/Legendeansicht.h"

#include "catalogue/PsdLayerInfoQt.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "ui_Legendeansicht.h"

#include <QPainter>

namespace {
const char plainBackground[] = "background-color: rgb(250, 250, 250)";
}

Legendeansicht::Legendeansicht(QWidget *parent)
    : QWidget(parent)
    , factor(MyUI::scale())
    , pictureBase(15 * MyUI::scale())
    , ui(std::make_unique<Ui::Legendeansicht>())
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts(
        {ui->verticalLayout_2, ui->vl, ui->vl_line_top, ui->hl, ui->vl_line_bottom});
    ui->checkbox->hide();
    connect(ui->icon, &Label::signalClicked, this, &Legendeansicht::slotClicked);
    connect(ui->title, &Label::signalClicked, this, &Legendeansicht::slotClicked);
    connect(ui->checkbox, &QCheckBox::toggled, this, &Legendeansicht::slotCheckbox);
    MyUI::instance()->styleLegendeansicht(ui.get());
}

// Defined here, where the generated form class is complete; unique_ptr could not delete it from
// the header's forward declaration.
Legendeansicht::~Legendeansicht() = default;

void Legendeansicht::setEntry(const PsdLayerInfoQt *e)
{
    m_entry = e;
    if (!e)
        return;
    const double s = MyUI::scale();
    ui->title->setText(e->text);
    // Rows are reused, so the lines, picture and margins of the previous entry are undone first.
    ui->wLineTop->hide();
    ui->wLineBottom->hide();
    ui->icon->hide();
    ui->hl->setContentsMargins(int(9 * s), 0, int(9 * s), 0);
    ui->title->setStyleSheet(e->level0 ? arialBoldLabelStyle(factor) : arialLabelStyle(factor));

    // Headings get a line above, group ends one below, never both; a first heading gets neither.
    if (e->level0) {
        if (!e->firstHeading)
            ui->wLineTop->show();
    } else if (e->groupEnd && !e->firstHeading) {
        ui->wLineBottom->show();
    }

    if (!e->hasPicture)
        return;
    // With no picture to set the height, the row gets margins above and below instead.
    if (e->picture.isNull()) {
        ui->hl->setContentsMargins(int(9 * s), int(5 * s), int(9 * s), int(5 * s));
        updateGeometry();
        return;
    }
    // A ready picture is shown at its own size, without the scaling below.
    if (!e->readyPicture.isNull()) {
        ui->lineTop->setStyleSheet(backgroundColorStyle(150));
        ui->icon->setPixmap(e->readyPicture);
        ui->icon->show();
        return;
    }

    // Single precision, as the sizes of the printed legend were computed.
    const float base = float(pictureBase) * float(factor);
    // With base 15, a picture of 200 by 100 pixels becomes 30 by 15; fractions are cut off.
    const int w = int(base * (float(e->picture.width()) / 100.0f));
    const int h = int(base * (float(e->picture.height()) / 100.0f));
    QPixmap p = e->picture.scaled(w, h, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);

    if (e->isGraphic) {
        // At scale 1, a picture 40 high gets a pad of 52, with 6 free above and below; the
        // marker's lower edge lines up with the picture's. The fill matches the plain row
        // background.
        QPixmap pad(p.width(), int(p.height() + 12 * s));
        pad.fill(QColor(250, 250, 250, 255));
        const QPixmap marker = MyUI::iconStore()->pixmap(21);
        QPainter painter(&pad);
        painter.drawPixmap(0, int(6 * s), p);
        painter.drawPixmap(
            pad.width() - marker.width(), int(pad.height() - marker.height() - 6 * s), marker);
        painter.end();
        p = pad;
    }
    ui->icon->setPixmap(p);
    ui->icon->show();
}

void Legendeansicht::setSelected(bool selected)
{
    m_selected = selected;
    ui->widget1->setStyleSheet(
        selected ? backgroundColorStyle(140) : QString::fromLatin1(plainBackground));
}

// The title text stays until the next setEntry, but without an entry the row no longer counts in
// the page's size sums.
void Legendeansicht::reset()
{
    setSelected(false);
    ui->checkbox->setChecked(false);
    ui->checkbox->hide();
    m_entry = nullptr;
}

void Legendeansicht::setCheckboxVisible(bool visible)
{
    ui->checkbox->setVisible(visible);
}

bool Legendeansicht::isChecked() const
{
    return ui->checkbox->isChecked();
}

QString Legendeansicht::text() const
{
    return ui->title->text();
}

bool Legendeansicht::entryVisible() const
{
    return m_entry && m_entry->visible;
}

// Passing the row itself is what lets the page select it, so only entries with a ready picture
// become selected.
void Legendeansicht::slotClicked(int)
{
    if (!m_entry)
        return;
    emit signalClicked(m_entry, m_entry->readyPicture.isNull() ? nullptr : this);
}

// Ticking the box reports the entry but never selects the row.
void Legendeansicht::slotCheckbox(bool)
{
    emit signalClicked(m_entry, nullptr);
}

void Legendeansicht::updateStyle()
{
    MyUI::instance()->styleLegendeansicht(ui.get());
}
