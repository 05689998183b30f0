/*
 * Offers the languages by their own names and keeps the code, "de" or "en", as item data. A
 * selection change reaches slotLanguageChanged(), which hands a differing code to setLanguage().
 */
#include "mainwindow/kit/LanguageSelection.h"

#include "ui_LanguageSelection.h"

#include "core/Language.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"

#include <QIcon>

LanguageSelection::LanguageSelection(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::LanguageSelection)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->horizontalLayout});
    ui->comboBox->addItem(QIcon(), QStringLiteral("Deutsch"), QStringLiteral("de"));
    ui->comboBox->addItem(QIcon(), QStringLiteral("English"), QStringLiteral("en"));
    // Chosen before the connect below, so filling the box and showing the current language do not
    // call the slot.
    setCurrentLanguage(currentLanguage());
    connect(ui->comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &LanguageSelection::slotLanguageChanged);
    applyStyle();
}

LanguageSelection::~LanguageSelection()
{
    delete ui;
}

// An empty or unknown code leaves the selection as it is; a known code that changes the selection
// triggers the slot and so can switch the language.
void LanguageSelection::setCurrentLanguage(const QString &code)
{
    if (code.isEmpty())
        return;
    for (int i = 0; i < ui->comboBox->count(); ++i) {
        if (ui->comboBox->itemData(i).toString() == code)
            ui->comboBox->setCurrentIndex(i);
    }
}

void LanguageSelection::retranslateUi()
{
    ui->label->setText(tr("Sprachauswahl:"));
}

void LanguageSelection::applyStyle()
{
    MyUI::instance()->styleLanguageSelection(ui);
}

void LanguageSelection::slotLanguageChanged(int index)
{
    const QString code = ui->comboBox->itemData(index).toString();
    if (code != currentLanguage())
        setLanguage(code);
}
