/*
 * Runs the form in which a scene gets its name, title, description and preview choice. Changing
 * the name field runs followName, which asks the lookup for a file and fills the title and
 * description from its header. filledTitle and filledDescription remember what was filled in, so
 * that text typed by the user can be told apart. The buttons share one group: Browse is dealt with
 * here, Save and Cancel are passed on by signalClickedItem.
 */
#include "catalogue/SzeneInputWidget2.h"

#include "catalogue/SzeneDocument.h"
#include "core/ProduktFileStructure.h"
#include "mainwindow/kit/FileDialog.h"
#include "mainwindow/skin/MyUI.h"
#include "ui_SzeneInputWidget2.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QSizeGrip>

SzeneInputWidget2::SzeneInputWidget2(QWidget *parent, Qt::WindowFlags flags)
    : ZRBasisWidget(QStringLiteral("szeneneingabewidget"), parent, flags)
    , ui(std::make_unique<Ui::SzeneInputWidget2>())
    , buttons(std::make_unique<QButtonGroup>())
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->verticalLayout_6, ui->verticalLayout_7,
        ui->verticalLayout_8, ui->verticalLayout, ui->horizontalLayout_3, ui->verticalLayout_2,
        ui->verticalLayout_3, ui->horizontalLayout, ui->verticalLayout_4, ui->verticalLayout_5,
        ui->horizontalLayout_2});
    sizeGrip = new QSizeGrip(this);
    ui->chkPreview->setChecked(true);

    buttons->setExclusive(false);
    // The ids come back through idClicked in slotClickedItem, and slotReturnPressed finds the save
    // button by its id.
    buttons->addButton(ui->btnSzeneSpeichern, Save);
    buttons->addButton(ui->btnSzeneDurchsuchen, Browse);
    buttons->addButton(ui->btnAbbrechen, Cancel);
    connect(buttons.get(), &QButtonGroup::idClicked, this, &SzeneInputWidget2::slotClickedItem);
    connect(
        ui->lineFileNamen, &QLineEdit::returnPressed, this, &SzeneInputWidget2::slotReturnPressed);
    // textChanged also fires for changes made by code, so setName, a browsed path and the clearing
    // in showEvent reach followName too.
    connect(ui->lineFileNamen, &QLineEdit::textChanged, this, &SzeneInputWidget2::followName);

    ui->lineFileNamen->clearFocus();
    setTabOrder(ui->lineFileNamen, ui->btnSzeneDurchsuchen);
    setTabOrder(ui->btnSzeneDurchsuchen, ui->lineTitel);
    setTabOrder(ui->lineTitel, ui->description);
    setTabOrder(ui->description, ui->chkPreview);
    setTabOrder(ui->chkPreview, ui->btnSzeneSpeichern);
    applyStyle();
    retranslate();
}

SzeneInputWidget2::~SzeneInputWidget2() = default;

void SzeneInputWidget2::applyStyle()
{
    MyUI::instance()->styleSzeneInputWidget2(ui.get());
}

void SzeneInputWidget2::retranslate()
{
    ui->retranslateUi(this);
}

bool SzeneInputWidget2::hasName() const
{
    return !ui->lineFileNamen->text().isEmpty();
}

QString SzeneInputWidget2::name() const
{
    return ui->lineFileNamen->text();
}

QString SzeneInputWidget2::title() const
{
    return ui->lineTitel->text();
}

QString SzeneInputWidget2::description() const
{
    return ui->description->toPlainText();
}

bool SzeneInputWidget2::withPreview() const
{
    return ui->chkPreview->isChecked();
}

void SzeneInputWidget2::setName(const QString &text)
{
    if (text.isEmpty()) {
        ui->lineFileNamen->clear();
        ui->lineFileNamen->setPlaceholderText(
            QCoreApplication::translate("SzeneInputWidget2", "Szenenname"));
    } else {
        ui->lineFileNamen->setText(text);
    }
}

// Recording the text marks it as filled in rather than typed, so a later change of name may
// replace it.
void SzeneInputWidget2::setTitle(const QString &text)
{
    ui->lineTitel->setText(text);
    filledTitle = text;
}

void SzeneInputWidget2::setDescription(const QString &text)
{
    ui->description->setPlainText(text);
    filledDescription = text;
}

void SzeneInputWidget2::setSavePathLookup(std::function<QString(const QString &)> lookup)
{
    savePathOf = std::move(lookup);
}

// Saving over a scene writes the form's title and description: a name that names an existing
// scene brings its own, so that overwriting keeps them; a field the user has changed stays as
// it is, and a name of no scene empties what was brought.
void SzeneInputWidget2::followName(const QString &name)
{
    if (!savePathOf)
        return;
    SzeneHeader header;
    const QString path = name.isEmpty() ? QString() : savePathOf(name);
    // A failed read can leave the header half filled, so it is reset; both fields then become
    // empty unless the user changed them.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !readSzeneHeaderFile(path, &header))
        header = SzeneHeader();
    // If "Rom" was filled in and the field now reads "Rom 2", it stays; typing "Rom" again lets it
    // follow the name once more.
    if (ui->lineTitel->text() == filledTitle) {
        ui->lineTitel->setText(header.titel);
        filledTitle = header.titel;
    }
    // Compared on its own, so an edited title does not keep the description from following.
    if (ui->description->toPlainText() == filledDescription) {
        ui->description->setPlainText(header.description);
        filledDescription = header.description;
    }
}

// A name set before the form is shown is lost here, and with a lookup in place its filled-in title
// and description go with it.
void SzeneInputWidget2::showEvent(QShowEvent *event)
{
    ZRBasisWidget::showEvent(event);
    ui->lineFileNamen->clear();
    ui->lineFileNamen->setFocus();
}

// Clicking the button takes the same path as the mouse, and a disabled button does nothing.
void SzeneInputWidget2::slotReturnPressed()
{
    buttons->button(Save)->click();
}

void SzeneInputWidget2::slotClickedItem(int id)
{
    switch (id) {
    case Browse: {
        if (lastFolder.isEmpty())
            lastFolder = ProduktFileStructure().userFolder(QStringLiteral("Szenen"));
        // The default suffix makes a bare name Name.zr before the dialog checks for a file
        // to replace, and gives the scene manager a full path it recognises.
        const QString path = askSaveFileName(this, tr("Szene speichern unter ..."), lastFolder,
            tr("Szene (*%1)").arg(QStringLiteral(".zr")), QStringLiteral("zr"));
        // A cancelled dialog empties both: the next one starts in the scene folder again.
        lastFolder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
        // Setting the full path fires textChanged, so picking an existing scene brings its title
        // and description at once.
        ui->lineFileNamen->setText(path);
        break;
    }
    case Save:
    case Cancel: emit signalClickedItem(id); break;
    default: break;
    }
}
