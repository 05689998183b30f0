/*
 * Lays out the flypath window in code and passes the user's actions on along two paths: settings,
 * saving, deleting and clearing go to CG3D_Engine by direct calls, while flight control, tool
 * modes and server transfers reach the main widget as signals. Init has to run once after
 * construction, because it creates the table wrapper and makes the connections. Saving and
 * deleting call the engine first and emit the server signal when that succeeded. mFlypathList
 * holds the saved flypaths in table row order and links a clicked row to its name. Without an
 * engine the window can still be shown, with saving disabled.
 */
#include "dialogs/flypath/CQtFlypathDialog.h"

#include "dialogs/base/CSimpleTableWidget.h"
#include "dialogs/base/QLineEditFocus.h"
#include "engine/CG3D_Engine.h"
#include "scenes/CG3D_LocalScene.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

// Both values belong to the class and not to one dialog: Mini keeps the reduced state and the
// height to return to here, so a second dialog object would share them.
bool CQtFlypathDialog::StaticMiniStatus = false;
int CQtFlypathDialog::StaticOrigHeight = 0;

namespace {

const int kMiniHeight = 67;

// Without an installed translation, translate returns its source text, so the German wording
// passed in is what appears.
QString flypathTr(const char *text)
{
    return QCoreApplication::translate("CQtFlypathDialog", text);
}

QString flypathText(unsigned int id)
{
    return QString::fromUtf8(GetText(id));
}

} // namespace

CQtFlypathDialog::CQtFlypathDialog(QWidget *parent)
    : CQtStandardDialog(parent)
{
    setObjectName(QStringLiteral("CQtFlypathDialog"));
    // BuildFrame fills the three title bar pointers through their addresses, so hideButton can be
    // handed to mMinimizeButton further down. The texts come last, since ApplyFormTexts uses the
    // widgets created here without checking them for null.
    QWidget *body = BuildFrame(400, 423, &WindowTitle, &hideButton, &closeButton);
    auto *row = new QWidget(body);
    row->setObjectName(QStringLiteral("horizontalLayoutWidget"));
    row->setGeometry(10, 10, 374, 31);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    labelSpeed = new QLabel(row);
    labelSpeed->setObjectName(QStringLiteral("labelSpeed"));
    comboBoxSpeed = new QComboBox(row);
    comboBoxSpeed->setObjectName(QStringLiteral("comboBoxSpeed"));
    // The entries read 1 to 10 while their indexes run from 0 to 9. The engine is given the index,
    // so choosing "3" leads to ChangeSpeed(2).
    for (int i = 1; i <= 10; ++i)
        comboBoxSpeed->addItem(QString::number(i));
    pushButtonStartFly = new QPushButton(row);
    pushButtonStartFly->setObjectName(QStringLiteral("pushButtonStartFly"));
    pushButtonStartFly->setAutoDefault(false);
    pushButtonStartFly->setDefault(false);
    pushButtonStopFly = new QPushButton(row);
    pushButtonStopFly->setObjectName(QStringLiteral("pushButtonStopFly"));
    pushButtonFlugliste = new QPushButton(row);
    pushButtonFlugliste->setObjectName(QStringLiteral("pushButtonFlugliste"));
    // The row shows the widgets from left to right in this order. The list type is spelled out
    // because the pointers have different classes, from which no element type could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *> {
             labelSpeed, comboBoxSpeed, pushButtonStartFly, pushButtonStopFly, pushButtonFlugliste})
        rowLayout->addWidget(w);

    auto *line = new QFrame(body);
    line->setObjectName(QStringLiteral("line"));
    line->setGeometry(8, 40, 381, 16);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    pushButtonSavePath = new QPushButton(body);
    pushButtonSavePath->setObjectName(QStringLiteral("pushButtonSavePath"));
    pushButtonSavePath->setGeometry(10, 60, 131, 32);
    flypathNameEdit = new QLineEditFocus(body);
    flypathNameEdit->setObjectName(QStringLiteral("flypathNameEdit"));
    flypathNameEdit->setGeometry(158, 60, 221, 20);
    flypathTable = new QTableWidget(body);
    flypathTable->setObjectName(QStringLiteral("flypathTable"));
    flypathTable->setColumnCount(2);
    flypathTable->setGeometry(8, 90, 381, 261);

    auto *row2 = new QWidget(body);
    row2->setObjectName(QStringLiteral("horizontalLayoutWidget_2"));
    row2->setGeometry(10, 360, 361, 30);
    auto *row2Layout = new QHBoxLayout(row2);
    row2Layout->setContentsMargins(0, 0, 0, 0);
    checkBoxShowLine = new QCheckBox(row2);
    checkBoxShowLine->setObjectName(QStringLiteral("checkBoxShowLine"));
    checkBoxEndlos = new QCheckBox(row2);
    checkBoxEndlos->setObjectName(QStringLiteral("checkBoxEndlos"));
    pushButtonDeletePath = new QPushButton(row2);
    pushButtonDeletePath->setObjectName(QStringLiteral("pushButtonDeletePath"));
    row2Layout->addWidget(checkBoxShowLine);
    row2Layout->addWidget(checkBoxEndlos);
    row2Layout->addWidget(pushButtonDeletePath);
    mMinimizeButton = hideButton;
    ApplyFormTexts();
}

// Defined here because destroying mFlypathList needs the full SSzeneListEntry, which the header
// merely declares.
CQtFlypathDialog::~CQtFlypathDialog() = default;

// Runs at the end of the constructor and again on a LanguageChange event. SetLanguage writes its
// own wording over the same labels, so whichever of the two ran last decides what is shown.
void CQtFlypathDialog::ApplyFormTexts()
{
    setWindowTitle(flypathTr("Dialog"));
    WindowTitle->setText(flypathTr("Flugpfade"));
    labelSpeed->setText(flypathTr("Geschwindigkeit:"));
    pushButtonStartFly->setText(flypathTr("Start"));
    pushButtonStopFly->setText(flypathTr("Stop"));
    pushButtonFlugliste->setText(flypathTr("Flugliste"));
    pushButtonSavePath->setText(flypathTr("Flug speichern"));
    flypathTable->setHorizontalHeaderLabels({flypathTr("Flugname"), flypathTr("L\u00f6schen")});
    checkBoxShowLine->setText(flypathTr("Fluglinie anzeigen"));
    checkBoxEndlos->setText(flypathTr("Endlos"));
    pushButtonDeletePath->setText(flypathTr("Fluglinie l\u00f6schen"));
}

// String-based connections are resolved by name at run time, so the main widget's class need not
// be known here. A changed signature still compiles, but the signal then stays unconnected and Qt
// prints a warning. Without a parent nothing is connected.
void CQtFlypathDialog::ConnectToMainWidget(const char *signal, const char *slot)
{
    if (mParent)
        connect(this, signal, mParent, slot);
}

void CQtFlypathDialog::ConnectFromForm(QObject *sender, const char *signal, const char *slot)
{
    if (mParent)
        connect(sender, signal, mParent, slot);
}

// Call it once and before the dialog is shown: a second call would double the connections, so one
// click would act twice, and setWindowFlags hides a window that is already visible.
// FillFlypathTable needs the mTable created here.
void CQtFlypathDialog::Init(CG3D_Engine *engine)
{
    mEngine = engine;
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);

    connect(hideButton, &QPushButton::clicked, this, &CQtStandardDialog::SlotMinimize);
    connect(closeButton, &QPushButton::clicked, this, &CQtFlypathDialog::SlotClose);
    // The wrapper keeps nothing of its own; the dialog owns it as a child.
    mTable = new CSimpleTableWidget;
    mTable->setParent(this);
    mTable->hide();
    mTable->mOwner = this;
    mTable->Init(flypathTable);
    connect(checkBoxShowLine, &QCheckBox::clicked, this, &CQtFlypathDialog::SlotShowLine);
    connect(checkBoxEndlos, &QCheckBox::clicked, this, &CQtFlypathDialog::SlotEndless);
    // Start and stop bypass this class, which therefore does not know whether a flight runs or is
    // paused. The caption of the stop button has to be set from outside through SetPlayButtonText.
    ConnectFromForm(pushButtonStartFly, SIGNAL(clicked()), SLOT(SlotStartFlugModus()));
    ConnectFromForm(pushButtonStopFly, SIGNAL(clicked()), SLOT(SlotPauseFlugModus()));
    ConnectToMainWidget(SIGNAL(SignalCancelFlugModus()), SLOT(SlotCancelFlugModus()));
    connect(pushButtonDeletePath, &QPushButton::clicked, this, &CQtFlypathDialog::SlotDeletePath);
    connect(pushButtonSavePath, &QPushButton::clicked, this, &CQtFlypathDialog::SlotSavePath);
    ConnectToMainWidget(SIGNAL(SignalFlypathLoaded()), SLOT(SlotFlypathLoaded()));
    ConnectToMainWidget(SIGNAL(SignalSetHelicopterMode(bool)), SLOT(SlotSetHelicopterMode(bool)));
    ConnectToMainWidget(SIGNAL(SignalSetToolMode(EToolMode)), SLOT(SlotSetToolMode(EToolMode)));
    // This button ends the flight mode through the same slot that SlotClose reaches with
    // SignalCancelFlugModus, but it leaves the route and the window alone.
    ConnectFromForm(pushButtonFlugliste, SIGNAL(clicked()), SLOT(SlotCancelFlugModus()));
    ConnectToMainWidget(SIGNAL(SignalCloseFlypathDialog()), SLOT(SlotCloseFlypathDialog()));
    ConnectToMainWidget(SIGNAL(SignalLoadserverFlypath(const std::string &)),
        SLOT(SlotLoadserverFlypath(const std::string &)));
    ConnectToMainWidget(SIGNAL(SignalSaveFlightPath(const std::string &, const std::string &)),
        SLOT(SlotSaveFlightPath(const std::string &, const std::string &)));
    ConnectToMainWidget(SIGNAL(SignalDeleteServerFlypath(const std::string &)),
        SLOT(SlotDeleteServerFlypath(const std::string &)));
    ConnectToMainWidget(SIGNAL(SignalFlypathFileNotWritten(const std::string &)),
        SLOT(SlotFlypathFileNotWritten(const std::string &)));
    ConnectToMainWidget(SIGNAL(SignalKeyPress(int)), SLOT(SlotKeyPress(int)));

    // Set before the connection, so the start value emits nothing.
    comboBoxSpeed->setCurrentIndex(2);
    // The engine gets the start value directly, as the box is not connected yet. Index 2 is the
    // entry "3", so box and engine agree from the beginning.
    if (mEngine)
        mEngine->ChangeSpeed(2);
    connect(comboBoxSpeed, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &CQtFlypathDialog::SlotSetSpeed);

    // The line starts hidden to match checkBoxShowLine, which is unchecked when created. The save
    // button is updated afterwards, because it asks the engine whether the editor holds a route.
    if (mEngine) {
        mEngine->InitFlypathEditor();
        mEngine->SetShowFlypathLine(false);
    }
    UpdateSaveButton();
    SetWidgetTextWhite(checkBoxShowLine);
    SetWidgetTextWhite(checkBoxEndlos);
}

// The base class is told about any language, but the texts here exist for 0 (German) and 1
// (English); another number leaves the current wording in place.
void CQtFlypathDialog::SetLanguage(int language)
{
    CQtStandardDialog::SetLanguage(language);
    if (language != 0 && language != 1)
        return;
    WindowTitle->setText(flypathText(170));
    pushButtonStartFly->setText(flypathText(162));
    pushButtonStopFly->setText(flypathText(163));
    pushButtonFlugliste->setText(flypathText(164));
    pushButtonDeletePath->setText(flypathText(166));
    checkBoxShowLine->setText(flypathText(167));
    labelSpeed->setText(flypathText(161));
    pushButtonSavePath->setText(flypathText(165));
    flypathTable->setHorizontalHeaderLabels({flypathText(168), flypathText(169)});
    // The text table has no text for the box, and the English interface would otherwise
    // keep the form's German word.
    checkBoxEndlos->setText(language == 0 ? flypathTr("Endlos") : QStringLiteral("Endless"));
}

void CQtFlypathDialog::ShowFlypathTool()
{
    emit SignalSetToolMode(ETOOL_FLIGHT);
    UpdateSaveButton();
    ShowDraggable();
}

void CQtFlypathDialog::UpdateSaveButton()
{
    // Closing the dialog deletes the route and no text tells that saving found nothing, so
    // an empty route cannot be saved instead of being saved as nothing without a word.
    pushButtonSavePath->setEnabled(mEngine && mEngine->HasFlypathRoute());
}

// Unlike SlotClose, this neither cancels the flight nor deletes the route, so both are left as
// they are while the dialog is hidden.
void CQtFlypathDialog::HideAndResetTool()
{
    emit SignalSetToolMode(ETOOL_HAND);
    hide();
}

void CQtFlypathDialog::SetPlayButtonText(bool paused)
{
    pushButtonStopFly->setText(flypathText(paused ? 190 : 163));
}

// The status check makes repeated calls harmless. Without it a second Mini(true) would store the
// reduced 67 pixels as the original height, and Mini(false) could no longer enlarge the dialog.
void CQtFlypathDialog::Mini(bool reduce)
{
    if (reduce && !StaticMiniStatus) {
        StaticOrigHeight = height();
        SetHeight(kMiniHeight);
        StaticMiniStatus = true;
    } else if (!reduce && StaticMiniStatus) {
        SetHeight(StaticOrigHeight);
        StaticMiniStatus = false;
    }
}

// Table and mFlypathList are emptied and refilled together, because SlotTableCellClicked uses the
// row number as an index into the list. Sorting or filtering one of them alone would load or
// delete the wrong flypath.
void CQtFlypathDialog::FillFlypathTable()
{
    mTable->Clear();
    mFlypathList.clear();
    if (mEngine)
        mEngine->FillUserFlypathList(mFlypathList);
    // Spelled with its umlaut: teachers read the transliterated "Loeschen" as a typo.
    if (mLanguage == 0)
        mTable->SetHeaderLabels({"Flugpfad", QString::fromUtf8("L\u00f6schen")});
    else
        mTable->SetHeaderLabels({"Flypath", "Delete"});
    mTable->SetColumnWidths({270, 60});
    // The engine turns the relative path into that of its data files; without an engine the path
    // is tried from the working directory.
    const QIcon trash(mEngine ? QString::fromLocal8Bit(
                          mEngine->GetDataFilePath("daten/icons/06_papierkorb.png").c_str())
                              : QStringLiteral("daten/icons/06_papierkorb.png"));
    for (size_t i = 0; i < mFlypathList.size(); ++i) {
        mTable->SetText(int(i), 0, QString::fromUtf8(mFlypathList[i].mName.c_str()));
        mTable->SetIcon(int(i), 1, trash);
    }
}

// Column 1 holds the trash icon and deletes after a question; a click in another column loads the
// flypath. With three saved flypaths, rows 0 to 2 are accepted and row 3 is ignored, as is the -1
// of no row.
void CQtFlypathDialog::SlotTableCellClicked(int row, int column)
{
    if (mFlypathList.empty() || row < 0 || size_t(row) >= mFlypathList.size() || !mEngine)
        return;
    // The name is copied, so it stays valid even if the list is refilled while the question is
    // open.
    const std::string name = mFlypathList[size_t(row)].mName;
    std::string fileName;
    if (column == 1) {
        // The globe installs no translation of its dialogs, so the English
        // interface gets its own wording, as the scene table's question does.
        const QString shown = QString::fromUtf8(name.c_str());
        const QString question = mLanguage == 0
            ? flypathTr("Flugpfad") + " \"" + shown + "\"" + flypathTr(" wirklich l\u00f6schen?")
            : QString("Delete flypath \"%1\"?").arg(shown);
        // The buttons are texts 1110 and 1111: "Ja" and "Nein", "Yes" and "No".
        if (!ShowQuestionBox(question))
            return;
        // The file name is looked up while the entry still exists, since the server request needs
        // it after the entry has been deleted.
        if (mEngine->GetFlypathFilename(name, fileName)) {
            // A list that cannot be written keeps the entry; the server keeps the file.
            std::string failed;
            // A true result lets the server file be deleted too. False with a path in failed
            // reports that file, and false with an empty path ends without a message.
            if (mEngine->FlypathLoeschenServer(name, &failed))
                emit SignalDeleteServerFlypath(fileName);
            else if (!failed.empty())
                emit SignalFlypathFileNotWritten(failed);
        }
        return;
    }
    if (mEngine->GetFlypathFilename(name, fileName))
        emit SignalLoadserverFlypath(fileName);
}

// Saves in up to two attempts. The first forbids overwriting; if the name is taken it returns
// false with exists set, the user is asked, and the second attempt allows it. The upload is
// requested after a successful attempt, with the file name and path that the engine filled in.
void CQtFlypathDialog::SlotSavePath()
{
    if (!mEngine)
        return;
    const std::string name = flypathNameEdit->text().toUtf8().toStdString();
    int exists = 0;
    std::string fileName;
    std::string path;
    std::string failed;
    if (mEngine->SaveFlypathServer(name, exists, fileName, path, false, &failed)) {
        emit SignalSaveFlightPath(fileName, path);
        return;
    }
    // A write error is reported before the question about the name, because agreeing to overwrite
    // would not help against it.
    if (!failed.empty()) {
        emit SignalFlypathFileNotWritten(failed);
        return;
    }
    const char *overwrite = mLanguage == 0 ? "Name existiert. Ueberschreiben?"
                                           : "A flypath of this name exists. Overwrite it?";
    // A failure with neither a taken name nor an unwritable file ends here without a message, as
    // does the answer "no".
    if (exists == 0 || !ShowQuestionBox(overwrite))
        return;
    if (mEngine->SaveFlypathServer(name, exists, fileName, path, true, &failed))
        emit SignalSaveFlightPath(fileName, path);
    else if (!failed.empty())
        emit SignalFlypathFileNotWritten(failed);
}

void CQtFlypathDialog::SlotSetSpeed(int index)
{
    if (mEngine)
        mEngine->ChangeSpeed(index);
}

// Connected to clicked, which follows the user's clicks but not setChecked. Code that changes the
// box itself must also tell the engine; the same holds for SlotEndless.
void CQtFlypathDialog::SlotShowLine()
{
    if (mEngine)
        mEngine->SetShowFlypathLine(checkBoxShowLine->isChecked());
}

void CQtFlypathDialog::SlotEndless()
{
    if (mEngine)
        mEngine->SetFlyEndless(checkBoxEndlos->isChecked());
}

// Helicopter mode is left and the polyline tool chosen before the route is deleted. The button is
// updated last, so that it sees the empty route and saving is disabled.
void CQtFlypathDialog::SlotDeletePath()
{
    emit SignalSetHelicopterMode(false);
    emit SignalSetToolMode(ETOOL_POLYLINE);
    if (mEngine)
        mEngine->ToolDelete(ETOOLDELETE_FLYPATH, 0);
    UpdateSaveButton();
}

// The connections are direct within one thread, so the main widget has ended the flight and
// handled the closing before the engine deletes the route. Swapping the steps would remove the
// route under a running flight.
void CQtFlypathDialog::SlotClose()
{
    emit SignalCancelFlugModus();
    emit SignalCloseFlypathDialog();
    if (mEngine) {
        mEngine->ToolDelete(ETOOLDELETE_FLYPATH, 0);
        mEngine->SelectToolDraw(0);
    }
    CloseDialog();
}

// Keys go to the main widget instead of the base class, so the usual dialog keys such as Escape
// have no effect of their own here. Keys that a focused field uses itself do not arrive.
void CQtFlypathDialog::keyPressEvent(QKeyEvent *event)
{
    emit SignalKeyPress(event->key());
}

void CQtFlypathDialog::changeEvent(QEvent *event)
{
    CQtStandardDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ApplyFormTexts();
}
