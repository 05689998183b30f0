// The scenes tab of the main menu: the publisher's or the user's scene list, activation on
// click, deletion of own scenes after a question, and saving the view under a typed name.
#include "dialogs/mainmenu/CQtTabDialog.h"

#include "ui_CQtTabDialog.h"

#include "dialogs/base/CSimpleTableWidget.h"
#include "engine/CG3D_Engine.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QIcon>
#include <QPushButton>

#include <algorithm>

namespace {

enum { ELIST_VELTMAR = 3, ELIST_USER = 4 };
const char kTrashIcon[] = "daten/icons/06_papierkorb.png";
const int kOverwriteQuestion = 1100;
const int kNameBeyondLatin1 = 1101;

// Scene names are byte strings: UTF-8 from the local store, Latin-1 from older lists.
QString sceneName(const std::string &name)
{
    const QByteArray bytes = QByteArray::fromStdString(name);
    const QString utf8 = QString::fromUtf8(bytes);
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : utf8;
}

} // namespace

void CQtTabDialog::InitSceneTable()
{
    mSceneTable = new CSimpleTableWidget;
    mSceneTable->setParent(this);
    mSceneTable->hide();
    mSceneTable->mOwner = this;
    mSceneTable->Init(mUi->sceneTable);
    mUi->sceneTable->verticalHeader()->hide();
    connect(mUi->szeneSpeichernButton, &QPushButton::clicked, this,
        &CQtTabDialog::SlotSzeneSpeichernButton);
    connect(mUi->eigeneSzenenButton, &QRadioButton::clicked, this,
        &CQtTabDialog::SlotEigeneSzenenButton);
    connect(mUi->veltmarSzenenButton, &QRadioButton::clicked, this,
        &CQtTabDialog::SlotVeltmarSzenenButton);
    ConnectToMainWidget(SIGNAL(SignalSzeneSpeichern(QString)), SLOT(SlotSzeneSpeichern(QString)));
    ConnectToMainWidget(SIGNAL(SignalSzeneAktivieren(std::string, ESzeneType)),
        SLOT(SlotSzeneAktivieren(std::string, ESzeneType)));
    ConnectToMainWidget(
        SIGNAL(SignalSzeneLoeschen(std::string)), SLOT(SlotSzeneLoeschen(std::string)));
    mUi->veltmarSzenenButton->setChecked(true);
}

void CQtTabDialog::FillSceneTable(int listKind)
{
    if (!mSceneTable) {
        FatalExit("mSceneTable = NULL");
        return;
    }
    if (!mEngine) {
        FatalExit("mG3DEngine = NULL");
        return;
    }
    mSceneTable->Clear();
    mSceneListFailed = false;
    // A message shown before spans its row (the cleared rows come back at the default height).
    mUi->sceneTable->clearSpans();
    const bool german = mLanguage == 0;
    if (listKind == ELIST_VELTMAR) {
        mCurrentSceneList = &mEngine->mVeltmarSzeneList;
        // An empty second header: without one the header shows its column number.
        mSceneTable->SetHeaderLabels({german ? "Szene" : "Scene", QString()});
        mSceneTable->SetColumnWidths({330, 2});
    } else {
        mCurrentSceneList = &mEngine->mUserSzeneList;
        mSceneTable->SetHeaderLabels(
            {german ? "Szene" : "Scene", german ? QString::fromUtf8("Löschen") : "Delete"});
        mSceneTable->SetColumnWidths({270, 60});
    }
    const QIcon trash(QString::fromLocal8Bit(mEngine->GetDataFilePath(kTrashIcon).c_str()));
    for (size_t i = 0; i < mCurrentSceneList->size(); ++i) {
        const SSzeneListEntry &e = (*mCurrentSceneList)[i];
        if (listKind == ELIST_USER) {
            mSceneTable->SetText(int(i), 0, sceneName(e.mName));
            mSceneTable->SetIcon(int(i), 1, trash);
        } else if (listKind == ELIST_VELTMAR) {
            mSceneTable->SetText(int(i), 0, sceneName(e.mName));
        }
    }
}

void CQtTabDialog::ShowSceneListFailed(int listKind, unsigned int text)
{
    if (!mSceneTable)
        return;
    // An answer for the list the radios no longer choose does not replace the one shown.
    if ((listKind == ELIST_USER) != mUi->eigeneSzenenButton->isChecked() && !mPrimarySchoolMode)
        return;
    mSceneListFailed = true;
    mSceneTable->Clear();
    QTableWidget *table = mUi->sceneTable;
    table->clearSpans();
    // No list is shown: a click on the message activates nothing.
    mCurrentSceneList = nullptr;
    const bool german = mLanguage == 0;
    mSceneTable->SetHeaderLabels({german ? "Szene" : "Scene", QString()});
    mSceneTable->SetColumnWidths({330, 2});
    // The second column keeps the header's minimum width, which puts the list's right edge
    // beyond the view: the message's span is made as wide as the view, so that no word is cut.
    const int overflow = table->columnWidth(0) + table->columnWidth(1) - table->viewport()->width();
    if (table->isVisible() && overflow > 0)
        table->setColumnWidth(0, table->columnWidth(0) - overflow);
    const QString message = QString::fromUtf8(GetText(text));
    mSceneTable->SetText(0, 0, message)->setToolTip(message);
    // The message is wider than the table: it spans both columns and wraps.
    mSceneTable->SpanWrappedRow(0, 2);
}

void CQtTabDialog::RetrySceneList()
{
    if (!mSceneListFailed)
        return;
    if (mPrimarySchoolMode || mUi->eigeneSzenenButton->isChecked())
        emit SignalEigeneSzenen();
    else
        emit SignalVeltmarSzenen();
}

void CQtTabDialog::SceneTableClicked(int row, int column)
{
    if (!mCurrentSceneList || row < 0 || size_t(row) >= mCurrentSceneList->size())
        return;
    const ESzeneType type = mUi->eigeneSzenenButton->isChecked() ? ESZENE_USER : ESZENE_VELTMAR;
    const std::string name = (*mCurrentSceneList)[size_t(row)].mName;
    if (column != 1) {
        emit SignalSzeneAktivieren(name, type);
        return;
    }
    if (type != ESZENE_USER)
        return;
    const bool german = mLanguage == 0;
    const QString text = german
        ? QString::fromUtf8("Szene \"%1\" wirklich löschen?").arg(sceneName(name))
        : QString("Delete scene \"%1\"?").arg(sceneName(name));
    // The question box's buttons are texts 1110 and 1111: "Ja" and "Nein", "Yes" and "No".
    if (ShowQuestionBox(text))
        emit SignalSzeneLoeschen(name);
}

void CQtTabDialog::SlotEigeneSzenenButton(bool checked)
{
    if (checked)
        emit SignalEigeneSzenen();
}

void CQtTabDialog::SlotVeltmarSzenenButton(bool checked)
{
    if (checked)
        emit SignalVeltmarSzenen();
}

void CQtTabDialog::SlotSzeneSpeichernButton(bool)
{
    const QString name = mUi->sceneNameEdit->text();
    const std::string utf8 = name.toUtf8().toStdString();
    // The scene server keeps names as Latin-1 bytes: "Łódź" would be stored as "?ód?", over
    // any other scene that comes out the same.
    if (!LocalSceneMode() && !name.isEmpty() && QString::fromLatin1(name.toLatin1()) != name) {
        ShowMessageBoxText(QString::fromUtf8(GetText(kNameBeyondLatin1)));
        return;
    }
    if (mEngine && LocalSceneMode())
        mEngine->FillUserSzeneListLokal();
    if (mEngine && !name.isEmpty() && mEngine->UserSceneHasName(utf8)) {
        if (!ShowQuestionBox(QString::fromUtf8(GetText(kOverwriteQuestion))))
            return;
    }
    if (name.isEmpty()) {
        ShowMessageBox("Szenename muss angegeben werden");
        return;
    }
    emit SignalSzeneSpeichern(name);
    const QSignalBlocker block(mUi->eigeneSzenenButton);
    mUi->eigeneSzenenButton->setChecked(true);
}
