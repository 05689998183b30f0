/*
 * Shows the states in a combo box and passes each change on twice: to LocationServices, which
 * stores it, and as signalBundeslandChanged(). LocationServices is a set of replaceable functions;
 * the defaults defined here use the settings, know no main window and make the page reload a
 * no-op. Selecting a different state from code takes the same path as a user's choice.
 */
#include "mainwindow/kit/LocationSelection.h"

#include "core/Settings.h"
#include "core/ShellHooks.h"
#include "mainwindow/skin/MyUI.h"
#include "ui_LocationSelection.h"

#include <QComboBox>
#include <QMessageBox>

// Initialised with the other statics, in no fixed order across source files, so replacements
// belong after static initialisation. Reader and writer share group and key; replace them as a
// pair, or a stored choice is not found again.
std::function<QString()> LocationServices::bundesland = [] {
    return Settings(QStringLiteral("optionen")).value(QStringLiteral("bundesland")).toString();
};
std::function<void(const QString &)> LocationServices::setBundesland = [](const QString &s) {
    Settings(QStringLiteral("optionen")).setValue(QStringLiteral("bundesland"), s);
};
std::function<QObject *()> LocationServices::mainWindow = [] { return nullptr; };
std::function<void()> LocationServices::reloadOptionsPage = [] {};
std::function<void(QWidget *, const QString &, const QString &)> LocationServices::information
    = [](QWidget *, const QString &title, const QString &text) {
          // The program's own box over its start-up window, like the program's other messages.
          ShellHooks::information(title, text, QMessageBox::Ok);
      };

QStringList LocationSelection::states()
{
    QStringList list {QStringLiteral("Baden-Württemberg"), QStringLiteral("Bayern"),
        QStringLiteral("Berlin"), QStringLiteral("Brandenburg"), QStringLiteral("Bremen"),
        QStringLiteral("Hamburg"), QStringLiteral("Hessen"),
        QStringLiteral("Mecklenburg-Vorpommern"), QStringLiteral("Niedersachsen"),
        QStringLiteral("Nordrhein-Westfalen"), QStringLiteral("Rheinland-Pfalz"),
        QStringLiteral("Saarland"), QStringLiteral("Sachsen"), QStringLiteral("Sachsen-Anhalt"),
        QStringLiteral("Schleswig-Holstein"), QStringLiteral("Thüringen")};
    list.sort(Qt::CaseSensitive);
    return list;
}

LocationSelection::LocationSelection(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::LocationSelection)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->horizontalLayout});
    ui->label->setText(tr("Bitte wählen Sie das Bundesland für diese Installation:"));
    // Filling the box and restoring the stored state happen before the connect, so creating the
    // widget writes nothing. With nothing stored, the setting stays empty until a change is
    // announced, whatever the box shows.
    ui->comboBox->insertItems(0, states());
    const QString stored = LocationServices::bundesland();
    if (!stored.isEmpty())
        ui->comboBox->setCurrentText(stored);
    connect(ui->comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
        [this](int index) { slotLocationChanged(ui->comboBox->itemText(index)); });
    MyUI::instance()->styleLocationSelection(ui);
}

LocationSelection::~LocationSelection()
{
    delete ui;
}

void LocationSelection::setBundesland(const QString &state)
{
    if (!state.isEmpty())
        ui->comboBox->setCurrentText(state);
}

void LocationSelection::retranslate()
{
    ui->label->setText(tr("Bitte wählen Sie das Bundesland für diese Installation:"));
}

QComboBox *LocationSelection::comboBox() const
{
    return ui->comboBox;
}

QLabel *LocationSelection::label() const
{
    return ui->label;
}

void LocationSelection::slotLocationChanged(QString txt)
{
    // Stored first, so a receiver of the signal that asks for the state gets the new one.
    LocationServices::setBundesland(txt);
    QObject *main = LocationServices::mainWindow();
    // The main window can still be null, so the connection waits for the first change that finds
    // one; the flag keeps it single, since a second would deliver every change twice.
    if (main && connectToMainWindow) {
        connectToMainWindow = false;
        connect(this, SIGNAL(signalBundeslandChanged(QString)), main,
            SLOT(slotBundeslandChanged(QString)));
    }
    emit signalBundeslandChanged(txt);
}
