/*
 * Passes the night view's controls on to slots of the parent widget and sets their state from
 * outside. Init makes the connections and must run once after construction. The boxes and view
 * buttons are wired to clicked, which Qt emits for the user's clicks but not for setChecked, so
 * the code can set them without the parent hearing of it. The end and close buttons share
 * SlotClose, which reports the end before the window closes.
 */
#include "dialogs/base/CQtNightControlDialog.h"

#include "ui_CQtNightControlDialog.h"
#include "util/TextTable.h"

#include <QEvent>

CQtNightControlDialog::CQtNightControlDialog(QWidget *parent)
    : CQtStandardDialog(parent)
    , ui(new Ui_CQtNightControlDialog)
{
    ui->setupUi(this);
    mMinimizeButton = ui->hideButton;
}

CQtNightControlDialog::~CQtNightControlDialog() = default;

void CQtNightControlDialog::Init()
{
    QWidget *w = mParent;
    // The value, not only a drag, sets the season, so a click on the groove, the
    // keys and the wheel move the sun with the handle.
    if (w)
        connect(ui->horizontalSliderTime, SIGNAL(valueChanged(int)), w,
            SLOT(SlotNightTimeChanged(int)));
    connect(ui->pushButtonBeenden, &QPushButton::clicked, this, &CQtNightControlDialog::SlotClose);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    connect(ui->hideButton, &QPushButton::clicked, this, &CQtStandardDialog::SlotMinimize);
    connect(ui->closeButton, &QPushButton::clicked, this, &CQtNightControlDialog::SlotClose);
    connect(ui->radioButtonAnsicht1, &QRadioButton::clicked, this,
        &CQtNightControlDialog::SlotChangeNightView1);
    connect(ui->radioButtonAnsicht2, &QRadioButton::clicked, this,
        &CQtNightControlDialog::SlotChangeNightView2);
    if (w) {
        connect(ui->checkBoxRotation, SIGNAL(clicked(bool)), w, SLOT(SlotAutoRotation(bool)));
        connect(this, SIGNAL(SignalChangeNightView(int)), w, SLOT(SlotChangeNightView(int)));
        connect(ui->checkBoxShowTowns, SIGNAL(clicked(bool)), w, SLOT(SlotNightShowTowns(bool)));
        connect(this, SIGNAL(SignalEndNightMode()), w, SLOT(SlotDeactivateNightGlobe()));
        connect(ui->checkBoxZeitzonen, SIGNAL(clicked(bool)), w, SLOT(SlotActivateZeitzonen(bool)));
    }
    // Only the display is set; no view signal goes out, so the parent has to start with the same
    // view and towns by itself.
    ui->radioButtonAnsicht1->setChecked(true);
    ui->checkBoxShowTowns->setChecked(true);
}

void CQtNightControlDialog::SlotChangeNightView1()
{
    emit SignalChangeNightView(0);
}

void CQtNightControlDialog::SlotChangeNightView2()
{
    emit SignalChangeNightView(1);
}

// Unchecking the rotation box is silent, so the parent learns of the end only through
// SignalEndNightMode.
void CQtNightControlDialog::SlotClose()
{
    ui->checkBoxRotation->setChecked(false);
    emit SignalEndNightMode();
    CloseDialog();
}

void CQtNightControlDialog::SetControlsEnabled(bool on)
{
    ui->checkBoxShowTowns->setEnabled(on);
}

// Changes the controls without any signal, so the caller passes what the globe already does. The
// towns box is enabled again because the time-zone box is cleared along with it. The season slider
// keeps its place.
void CQtNightControlDialog::ResetControls(bool rotating, bool townsShown)
{
    ui->radioButtonAnsicht1->setChecked(true);
    ui->checkBoxRotation->setChecked(rotating);
    ui->checkBoxZeitzonen->setChecked(false);
    ui->checkBoxShowTowns->setChecked(townsShown);
    ui->checkBoxShowTowns->setEnabled(true);
}

void CQtNightControlDialog::SetLanguage(int language)
{
    CQtStandardDialog::SetLanguage(language);
    // For any other language the captions stay as they are.
    if (language != 0 && language != 1)
        return;
    auto text = [](unsigned id) { return QString::fromUtf8(GetText(id)); };
    ui->labelWinter->setText(text(173));
    // The slider has two winter labels, and both show the same text.
    ui->labelWinter_2->setText(text(173));
    ui->labelSpring->setText(text(174));
    ui->labelSummer->setText(text(171));
    ui->labelAutumn->setText(text(172));
    ui->WindowTitle->setText(text(175));
    ui->radioButtonAnsicht1->setText(text(176));
    ui->radioButtonAnsicht2->setText(text(177));
    ui->checkBoxZeitzonen->setText(text(178));
    ui->checkBoxShowTowns->setText(text(179));
    ui->pushButtonBeenden->setText(text(180));
    ui->labelAnmerkung->setText(text(181));
}

void CQtNightControlDialog::changeEvent(QEvent *event)
{
    CQtStandardDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
