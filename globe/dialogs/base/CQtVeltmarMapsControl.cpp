/*
 * Turns the control's slider values and buttons into engine settings, signals and the opening of
 * the map's web page. Init stores the engine and wires the form; from then on each slider change
 * sets the map's opacity or phase and asks the engine for a redraw. SetMapTitle keeps a private
 * copy of the map, and SlotZusatzInfo later reads the web link from that copy. Closing the window
 * emits a signal that Init connects to the parent.
 */
#include "dialogs/base/CQtVeltmarMapsControl.h"

#include "engine/CG3D_Engine.h"
#include "engine/CMapInfoXml.h"
#include "util/TextTable.h"

#include "ui_CQtVeltmarMapsControl.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QUrl>

// A negative limit returns the text whole, and a null ending adds nothing. The limit counts bytes
// without the ending: 40 ASCII characters with limit 34 and "..." give 37. If byte 34 continues a
// two-byte character, the cut moves back to 33.
std::string ShortenText(const std::string &text, int limit, const char *ending)
{
    if (limit < 0 || int(text.size()) < limit)
        return text;
    size_t cut = size_t(limit);
    // Back to the start of a character that the limit would split.
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + (ending ? ending : "");
}

CQtVeltmarMapsControl::CQtVeltmarMapsControl(QWidget *parent)
    : CQtStandardDialog(parent)
    , mUi(new Ui_CQtVeltmarMapsControl)
{
    mUi->setupUi(this);
    mMinimizeButton = mUi->hideButton;
    InstallKeyFilter();
}

// Defined here because the unique_ptr members need the complete form and map classes, which the
// header only declares.
CQtVeltmarMapsControl::~CQtVeltmarMapsControl() = default;

void CQtVeltmarMapsControl::Init(CG3D_Engine *engine)
{
    mEngine = engine;
    // Range and start value are set before the signals are connected, so this reset to 0 does not
    // reach the engine.
    for (QSlider *slider : {mUi->TransparenzSlider, mUi->PhasenSlider}) {
        slider->setRange(0, 1000);
        slider->setValue(0);
    }
    // The values, not only drags, act, so a click on the groove, the keys and the
    // wheel change the map with the handle.
    connect(mUi->TransparenzSlider, &QSlider::valueChanged, this,
        &CQtVeltmarMapsControl::SlotTransparenzSliderMoved);
    connect(mUi->PhasenSlider, &QSlider::valueChanged, this,
        &CQtVeltmarMapsControl::SlotPhasenSliderMoved);
    connect(mUi->ZusatzInformationenButton, &QPushButton::clicked, this,
        &CQtVeltmarMapsControl::SlotZusatzInfo);
    connect(mUi->pushButtonLegende, &QPushButton::clicked, this,
        &CQtVeltmarMapsControl::SlotMapLegende);
    // Connected by name, so the parent's class need not be known here; Qt checks that the slots
    // exist only at run time.
    if (mParent) {
        // The main widget's slots of the same names.
        connect(mUi->KarteAusschaltenButton, SIGNAL(clicked()), mParent, SLOT(SlotKartenAus()));
        connect(this, SIGNAL(SignalMapLegende(bool)), mParent, SLOT(SlotMapLegende(bool)));
        connect(this, SIGNAL(SignalVeltmarMapsClosed()), mParent, SLOT(SlotVeltmarMapsClosed()));
    }
    connect(mUi->hideButton, &QPushButton::clicked, this, &CQtStandardDialog::SlotMinimize);
    connect(mUi->closeButton, &QPushButton::clicked, this, &QWidget::close);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    ShowPhase(false);
}

void CQtVeltmarMapsControl::ShowPhase(bool show)
{
    // Every map opens the control unfolded, so its minimise button folds it at the next click.
    mMinimized = false;
    // setChecked does not emit clicked, so SlotMinimize is not run by this reset.
    mUi->hideButton->setChecked(false);
    mUi->PhasenSlider->setVisible(show);
    mUi->labelPhase->setVisible(show);
    SetHeight(show ? 200 : 120);
}

void CQtVeltmarMapsControl::SetMapTitle(CMapInfoXml *map)
{
    // Null drops the copy and empties both titles; SlotZusatzInfo then does nothing.
    mMap.reset(map ? new CMapInfoXml(*map) : nullptr);
    const std::string title = map ? map->mTitel : std::string();
    setWindowTitle(QString::fromStdString(title));
    mUi->WindowTitle->setText(QString::fromStdString(ShortenText(title, 34, "...")));
}

void CQtVeltmarMapsControl::SetLanguage(int language)
{
    CQtStandardDialog::SetLanguage(language);
    // The base class gets every language, but the texts here change only for 0 and 1.
    if (language != 0 && language != 1)
        return;
    mUi->labelTransparenz->setText(QString::fromUtf8(GetText(95)));
    mUi->KarteAusschaltenButton->setText(QString::fromUtf8(GetText(137)));
    mUi->ZusatzInformationenButton->setText(QString::fromUtf8(GetText(138)));
    mUi->pushButtonLegende->setText(QString::fromUtf8(GetText(139)));
}

void CQtVeltmarMapsControl::SlotTransparenzSliderMoved(int value)
{
    if (!mEngine)
        return;
    // The slider counts transparency and the engine takes opacity: 0 gives 1.0, 250 gives 0.75 and
    // 1000 gives 0.0.
    mEngine->SetDocMapOpacity(1.0f - float(value) / 1000.0f);
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQtVeltmarMapsControl::SlotPhasenSliderMoved(int value)
{
    if (!mEngine)
        return;
    mEngine->SetDocMapPhase(float(value) / 1000.0f);
    mEngine->SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CQtVeltmarMapsControl::SlotZusatzInfo(bool)
{
    if (!mMap)
        return;
    const QUrl url(QString::fromStdString(mMap->mMapLink), QUrl::TolerantMode);
    // The link comes from the catalogue; anything but a web page is not opened.
    const QString scheme = url.scheme().toLower();
    // A link without a scheme, such as a relative path, is rejected here too.
    if (!url.isValid() || (scheme != "http" && scheme != "https"))
        return;
    QDesktopServices::openUrl(url);
}

void CQtVeltmarMapsControl::SlotMapLegende()
{
    emit SignalMapLegende(true);
}

void CQtVeltmarMapsControl::closeEvent(QCloseEvent *event)
{
    // Sent before the event is accepted, so the window is not yet hidden when the parent's slot
    // runs.
    emit SignalVeltmarMapsClosed();
    event->accept();
}

void CQtVeltmarMapsControl::changeEvent(QEvent *event)
{
    CQtStandardDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}
