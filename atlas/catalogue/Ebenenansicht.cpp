/*
 * Shows one layer as a row of two check boxes and a title, and reports clicks together with the
 * row's layerIndex. setLayer fills the row from a LayerState, and clear empties it again. Clicks
 * on the boxes and on the title meet in slotButtonClicked, which adjusts the boxes if the title
 * was hit and then emits signalButtonClicked. Changes made through setLayer or setChecked send no
 * signal, so code can set the boxes without being called back.
 */
#include "catalogue/Ebenenansicht.h"

#include "catalogue/Ebenen.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "ui_Ebenenansicht.h"

#include <QButtonGroup>

namespace {

// The selector must open its block and end in "width: ", because the scaled number follows
// directly. At a scale of 2, a 19 by 17.5 box gives "38px; height: 35px".
QString sizedRule(const char *selector, const char *image, double width, double height)
{
    const double s = MyUI::scale();
    return QLatin1String(selector) + QStringLiteral("%1px").arg(width * s)
        + QStringLiteral("; height: ") + QStringLiteral("%1px").arg(height * s)
        + QStringLiteral("; image: url(") + iconUrl(QLatin1String(image)) + QStringLiteral(") } ");
}

// Here the selector already ends in "image: url(", so no size is set.
QString imageRule(const char *selector, const char *image)
{
    return QLatin1String(selector) + iconUrl(QLatin1String(image)) + QStringLiteral(") } ");
}

} // namespace

Ebenenansicht::Ebenenansicht(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Ebenenansicht>())
    , buttons(std::make_unique<QButtonGroup>())
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts(
        {ui->verticalLayout_2, ui->verticalLayout, ui->horizontalLayout});
    // Both boxes may be on at once; an exclusive group would switch one off when the other is
    // checked.
    buttons->setExclusive(false);
    buttons->addButton(ui->chk_K, MapPart);
    buttons->addButton(ui->chk_T, TextPart);
    connect(buttons.get(), &QButtonGroup::idClicked, this, &Ebenenansicht::slotButtonClicked);
    ui->title->setId(Title);
    connect(ui->title, &Label::signalClicked, this, &Ebenenansicht::slotButtonClicked);
    const int line = int(MyUI::scale());
    ui->widget2->setMinimumHeight(line);
    ui->widget2->setMaximumHeight(line);
    ui->chk_K->setStyleSheet(checkBoxStyleSheet(MapPart, false));
    ui->chk_T->setStyleSheet(checkBoxStyleSheet(TextPart, false));
    MyUI::instance()->styleEbenenansicht(ui.get());
}

Ebenenansicht::~Ebenenansicht() = default;

// Keeps the pointer without owning it, so the state must outlive the row's use of it. Null only
// drops the pointer and leaves the widgets as they are. layerIndex is not touched here.
void Ebenenansicht::setLayer(const LayerState *s)
{
    m_layer = s;
    if (!s)
        return;
    ui->chk_K->setStyleSheet(checkBoxStyleSheet(MapPart, s->radio));
    ui->chk_K->show();
    ui->chk_K->setEnabled(true);
    ui->chk_K->setChecked(s->mapChecked);
    ui->chk_T->setVisible(s->paired);
    ui->chk_T->setEnabled(s->paired);
    ui->chk_T->setChecked(s->textChecked);
    // Has to follow the paired settings above, since a layer with labels only needs its text box
    // shown and enabled even when paired is false.
    if (s->textOnly) {
        // The disabled image is transparent: the map box shows as an empty place.
        ui->chk_K->setEnabled(false);
        ui->chk_K->setChecked(false);
        ui->chk_T->show();
        ui->chk_T->setEnabled(true);
        ui->chk_T->setChecked(s->textChecked);
    }
    ui->title->setText(s->name);
}

void Ebenenansicht::clear()
{
    m_layer = nullptr;
    layerIndex = -1;
    for (QCheckBox *box : {ui->chk_K, ui->chk_T}) {
        box->hide();
        box->setChecked(false);
        box->setEnabled(true);
    }
    ui->title->setText(QStringLiteral("..."));
}

void Ebenenansicht::setChecked(int button, bool on)
{
    if (QAbstractButton *b = buttons->button(button))
        b->setChecked(on);
}

bool Ebenenansicht::isChecked(int button) const
{
    const QAbstractButton *b = buttons->button(button);
    return b && b->isChecked();
}

QAbstractButton *Ebenenansicht::button(int button) const
{
    return buttons->button(button);
}

// toggle and setChecked do not raise idClicked, so a title click still sends a single signal. The
// text box copies the map box after its toggle: with map on and labels off, one click turns both
// off.
void Ebenenansicht::slotButtonClicked(int id)
{
    if (id == Title && m_layer) {
        if (m_layer->textOnly) {
            ui->chk_T->toggle();
        } else {
            // A click on the title switches the whole layer.
            ui->chk_K->toggle();
            ui->chk_T->setChecked(ui->chk_K->isChecked());
        }
    }
    emit signalButtonClicked(layerIndex, id);
}

QString Ebenenansicht::checkBoxStyleSheet(int kind, bool radio)
{
    // The selectors are kept exactly as the skin has always had them, spacing included.
    if (kind == TextPart) {
        return sizedRule("QCheckBox::indicator::unchecked { width: ", "checkbox_unchecked", 19, 19)
            + sizedRule("QCheckBox::indicator::checked  { width: ", "checkbox_text", 19, 19)
            + sizedRule(
                "QCheckBox::indicator::checked:disabled  { width: ", "checkbox_transparent", 19, 19)
            + sizedRule("QCheckBox::indicator::unchecked:disabled  { width: ",
                "checkbox_transparent", 19, 19);
    }
    if (kind != MapPart)
        return QString();
    if (radio) {
        return sizedRule(
                   "QCheckBox::indicator::unchecked { width: ", "radiobutton_unchecked", 19, 17.5)
            + sizedRule(
                "QCheckBox::indicator::checked  { width: ", "radiobutton_checked", 19, 17.5);
    }
    return sizedRule("QCheckBox:indicator::unchecked { width: ", "checkbox_unchecked", 19, 19)
        + sizedRule("QCheckBox::indicator::checked  { width: ", "checkbox_auge", 19, 19)
        + imageRule("QCheckBox::indicator::checked:disabled  { image: url(", "checkbox_transparent")
        + imageRule(
            "QCheckBox::indicator::unchecked:disabled  { image: url(", "checkbox_transparent");
}

void Ebenenansicht::updateStyle()
{
    MyUI::instance()->styleEbenenansicht(ui.get());
}
