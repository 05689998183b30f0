/*
 * Shows the lessons of one kind as rows to tick and reports Start or Beenden through
 * signalItemClicked. The window keeps pointers to tables it does not own, so they have to stay
 * alive as long as it reads them. setLektionen fills the kind box, setCategoryEntries hands over
 * the rows, and setAufgaben or a newly picked kind runs showLektion, which marks the rows that
 * have lessons. Set the rows before calling setAufgaben, or the page gets them only when another
 * kind is picked.
 */
#include "lessons/LektionenWidget.h"

#include "catalogue/LegendePage.h"
#include "catalogue/PsdLayerInfoQt.h"
#include "lessons/LessonTypes.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/skin/MyUI.h"
#include "ui_HeaderWidget.h"
#include "ui_LektionenWidget.h"

#include <QButtonGroup>
#include <QSizeGrip>

LektionenWidget::LektionenWidget(QWidget *parent)
    : ZRWidget(QStringLiteral("lektionenwidget"), parent)
    , ui(new Ui::LektionenWidget)
    , m_buttons(new QButtonGroup)
{
    storesGeometry = true;
    centerWhenUnplaced = true;
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->verticalLayout, ui->verticalLayout_2, ui->verticalLayout_3,
        ui->verticalLayout_4, ui->gridLayout, ui->horizontalLayout});

    LegendePage *page = ui->pageAufgaben;
    page->setSelectable(false);
    page->connectRows = true;
    connect(page, &LegendePage::signalClicked, this, &LektionenWidget::slotSelectItem);
    page->setFooterVisible(false);
    page->setCheckable(true);

    sizeGrip = new QSizeGrip(this);
    ui->header->ui->lblMinimize->hide();
    ui->header->ui->lblClose->show();
    ui->header->ui->label->show();
    ui->header->connectClicked(this);

    ui->btnStartAufgabe->setEnabled(false);
    ui->cbAnzahlAufgaben->setFrame(false);
    // The number is stored as item data as well as text, so requestedCount reads an int and never
    // parses the label.
    for (int n : {5, 6, 7, 8, 9, 10, 12, 14, 16})
        ui->cbAnzahlAufgaben->addItem(QString::number(n), n);
    ui->cbAnzahlAufgaben->setCurrentIndex(0);

    // The group serves only to turn two buttons into LessonItemId values; it must not hold one of
    // them down.
    m_buttons->setExclusive(false);
    m_buttons->addButton(ui->btnAnleitung, LessonEnd);
    m_buttons->addButton(ui->btnStartAufgabe, LessonStart);
    connect(m_buttons, &QButtonGroup::idClicked, this, &LektionenWidget::slotClickedItem);
    connect(ui->cbLektion, QOverload<int>::of(&QComboBox::activated), this,
        &LektionenWidget::slotSetLektion);

    updateStyle();
    retranslate();
}

LektionenWidget::~LektionenWidget()
{
    // The group was made without a parent, so nothing else deletes it.
    delete m_buttons;
    delete ui;
}

void LektionenWidget::setLektionen(const QMap<int, QString> *kinds)
{
    m_kinds = kinds;
    ui->cbLektion->clear();
    if (kinds) {
        for (auto it = kinds->cbegin(); it != kinds->cend(); ++it)
            ui->cbLektion->addItem(it.value(), it.key());
    }
    setStartEnabled(false);
}

void LektionenWidget::setAufgaben(const QMap<int, QStringList> *tasks)
{
    m_tasks = tasks;
    showLektion(ui->cbLektion->currentIndex());
}

void LektionenWidget::setCategoryEntries(QList<PsdLayerInfoQt *> *entries)
{
    m_entries = entries;
}

// Filters by kind: if the table holds "Orte" and "Seen" for kind 1, those two rows become visible
// and the others are hidden. An index of -1 (empty box) has no item data, so the name list is
// empty and no row stays visible.
void LektionenWidget::showLektion(int index)
{
    const QVariant kind = ui->cbLektion->itemData(index);
    const QStringList names
        = m_tasks && kind.isValid() ? m_tasks->value(kind.toInt()) : QStringList();
    // The lesson files name their categories in German in every interface language: match on
    // the category's own name, as a translated row text matches none.
    if (m_entries) {
        for (PsdLayerInfoQt *entry : qAsConst(*m_entries))
            entry->visible = names.contains(entry->key.isEmpty() ? entry->text : entry->key);
    }
    ui->pageAufgaben->setEntries(m_entries);
    adjustHeight();
    setStartEnabled(false);
}

int LektionenWidget::currentKindIndex() const
{
    return ui->cbLektion->currentIndex();
}

int LektionenWidget::selectedKind() const
{
    return ui->cbLektion->currentData().toInt();
}

int LektionenWidget::requestedCount() const
{
    return ui->cbAnzahlAufgaben->currentData().toInt();
}

// Turns ticked row texts back into category names: a row shown as "Rivers" with the key "Flüsse"
// yields "Flüsse". A text without a matching visible row, or whose row has no key, is returned as
// shown.
QStringList LektionenWidget::selectedTitles() const
{
    // The games rebuild the lesson file's name from the category's own name.
    QStringList titles;
    for (const QString &shown : ui->pageAufgaben->checkedTitles()) {
        QString title = shown;
        if (m_entries) {
            for (const PsdLayerInfoQt *entry : qAsConst(*m_entries)) {
                if (entry->visible && entry->text == shown && !entry->key.isEmpty()) {
                    title = entry->key;
                    break;
                }
            }
        }
        titles << title;
    }
    return titles;
}

void LektionenWidget::adjustHeight()
{
    const double scale = MyUI::scale();
    resize(int(282 * scale),
        int(ui->pageAufgaben->visibleRowsHeight() + ui->header->sizeHint().height()
            + ui->tab->sizeHint().height() + ui->footer->sizeHint().height() + 4 * scale));
}

void LektionenWidget::retranslate()
{
    ui->retranslateUi(this);
    ui->header->setTitle(tr("Aufgaben"));
    ui->btnAnleitung->setText(tr("Beenden"));
}

void LektionenWidget::updateStyle()
{
    MyUI::instance()->styleLektionenWidget(ui);
}

// close() comes before the signal, so the receiver can open or place other windows without this
// one in the way.
void LektionenWidget::slotClickedItem(int id)
{
    if (id == LessonEnd || id == LessonStart)
        close();
    emit signalItemClicked(id);
}

// The clicked row does not matter: unticking the last row must disable the start again, so the
// ticks are read anew.
void LektionenWidget::slotSelectItem(const PsdLayerInfoQt *)
{
    setStartEnabled(!selectedTitles().isEmpty());
}

void LektionenWidget::slotSetLektion(int index)
{
    showLektion(index);
}

void LektionenWidget::setStartEnabled(bool enabled)
{
    ui->cbAnzahlAufgaben->setEnabled(enabled);
    ui->btnStartAufgabe->setEnabled(enabled);
}
