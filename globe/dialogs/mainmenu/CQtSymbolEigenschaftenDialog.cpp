/*
 * Shows one symbol with its picture and name, and sends requests to insert, resize, rotate or
 * delete to the main widget. SetSymbolData chooses the symbol and stores it in mSymbol, which
 * inserting and a change of language then use. Scaling and rotating begin with a signal on
 * pressing and end with the button's release, which is connected directly to the main widget.
 * Picture and name are produced by two free functions that need no dialog.
 */
#include "dialogs/mainmenu/CQtSymbolEigenschaftenDialog.h"

#include "engine/CG3D_Symbol.h"
#include "util/CDataRect.h"
#include "util/TextTable.h"

#include "ui_CQtSymbolEigenschaftenDialog.h"

#include <QEvent>
#include <QPixmap>

#include <memory>

// Returns a null image if there is no picture, no pixel data, an empty size or a depth other than
// 24 or 32 bits; SetSymbolData relies on this to recognise an unusable symbol.
QImage SymbolImage(const CG3D_Symbol &symbol)
{
    // The unique_ptr deletes the picture object on return; its pixels are released separately by
    // FreePixels.
    std::unique_ptr<CDataRect> picture(symbol.GetSymbolData());
    if (!picture)
        return QImage();
    QImage image;
    const int w = picture->mWidth, h = picture->mHeight;
    // A QImage built on foreign memory just points to it, so copy and rgbSwapped are needed to get
    // an image with pixels of its own. The row length is given because the rows are unpadded: 5
    // pixels of 24 bits take 15 bytes, where QImage would assume 16.
    if (picture->mData && w > 0 && h > 0) {
        // Kept pixels are blue before red: ARGB32 in memory order on little-endian machines.
        if (picture->mBits == 32)
            image = QImage(picture->mData, w, h, w * 4, QImage::Format_ARGB32).copy();
        else if (picture->mBits == 24)
            image = QImage(picture->mData, w, h, w * 3, QImage::Format_RGB888).rgbSwapped();
    }
    // This must come after the copies above, which read these pixels.
    picture->FreePixels();
    return image;
}

// Language 1 takes mText, and any other number falls back to mName.
QString SymbolName(const CG3D_Symbol &symbol, int language)
{
    return QString::fromStdString(language == 1 ? symbol.mText : symbol.mName);
}

CQtSymbolEigenschaftenDialog::CQtSymbolEigenschaftenDialog(QWidget *parent)
    : CQtStandardDialog(parent)
    , mUi(new Ui_CQtSymbolEigenschaftenDialog)
{
    mUi->setupUi(this);
    mMinimizeButton = mUi->hideButton;
}

CQtSymbolEigenschaftenDialog::~CQtSymbolEigenschaftenDialog() = default;

void CQtSymbolEigenschaftenDialog::Init()
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    Ui_CQtSymbolEigenschaftenDialog &ui = *mUi;
    ui.buttonRotateLeft->setIcon(QIcon(QStringLiteral("daten/icons/drehen_links.png")));
    ui.buttonRotateRight->setIcon(QIcon(QStringLiteral("daten/icons/drehen_rechts.png")));
    if (QWidget *w = mParent) {
        connect(
            this, SIGNAL(SignalModifySymbol(EModifyMode)), w, SLOT(SlotModifyObject(EModifyMode)));
        connect(this, SIGNAL(SignalAddSymbol(unsigned int, ESymbolType)), w,
            SLOT(SlotAddSymbol(unsigned int, ESymbolType)));
        // The release of these four buttons goes to the main widget without passing this class,
        // while the press is connected below and carries the direction. A new button of this kind
        // needs both connections.
        for (QPushButton *b :
            {ui.buttonScalePlus, ui.buttonScaleMinus, ui.buttonRotateLeft, ui.buttonRotateRight})
            connect(b, SIGNAL(released()), w, SLOT(SlotModifierButtonReleased()));
        connect(ui.pushButtonLoeschen, SIGNAL(clicked()), w, SLOT(SlotSymbolLoeschenClicked()));
    }
    connect(ui.hideButton, &QPushButton::clicked, this, &CQtStandardDialog::SlotMinimize);
    connect(ui.closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(ui.buttonScalePlus, &QPushButton::pressed, this,
        &CQtSymbolEigenschaftenDialog::SlotButtonScalePlus);
    connect(ui.buttonScaleMinus, &QPushButton::pressed, this,
        &CQtSymbolEigenschaftenDialog::SlotButtonScaleMinus);
    connect(ui.buttonRotateLeft, &QPushButton::pressed, this,
        &CQtSymbolEigenschaftenDialog::SlotButtonRotateLeft);
    connect(ui.buttonRotateRight, &QPushButton::pressed, this,
        &CQtSymbolEigenschaftenDialog::SlotButtonRotateRight);
    connect(ui.pushButtonEinsetzen, &QPushButton::clicked, this,
        &CQtSymbolEigenschaftenDialog::SlotButtonEinsetzenClicked);
}

void CQtSymbolEigenschaftenDialog::SlotButtonRotateLeft()
{
    emit SignalModifySymbol(EMODIFY_ROTATE_LEFT);
}

void CQtSymbolEigenschaftenDialog::SlotButtonRotateRight()
{
    emit SignalModifySymbol(EMODIFY_ROTATE_RIGHT);
}

void CQtSymbolEigenschaftenDialog::SlotButtonScalePlus()
{
    emit SignalModifySymbol(EMODIFY_ENLARGE);
}

void CQtSymbolEigenschaftenDialog::SlotButtonScaleMinus()
{
    emit SignalModifySymbol(EMODIFY_SHRINK);
}

// The type is sent along with the id, so the same window can insert symbols of different types.
// Before a symbol has been set, no signal is sent.
void CQtSymbolEigenschaftenDialog::SlotButtonEinsetzenClicked()
{
    mUi->pushButtonLoeschen->setEnabled(true);
    if (mSymbol)
        emit SignalAddSymbol(unsigned(mSymbol->mId), ESymbolType(mSymbol->mSymbolType));
}

// The pointer is kept, not the symbol, so the symbol must outlive its use here. If its picture is
// unusable, the old picture, name and mSymbol all stay, and inserting still places what is shown.
// A null symbol changes the delete button alone.
void CQtSymbolEigenschaftenDialog::SetSymbolData(CG3D_Symbol *symbol, bool placed, int language)
{
    if (symbol) {
        const QImage image = SymbolImage(*symbol);
        if (!image.isNull()) {
            const QPixmap pixmap = QPixmap::fromImage(image);
            // The fraction is cut off: 64 pixels at a scale of 0.75 give 48, but 3 at 0.3 give 0.
            // A width of 0 would produce a null pixmap and an empty label, so at least 1 is used;
            // the height follows in proportion.
            const int width = int(pixmap.width() * symbol->mIconScale);
            mUi->labelSymbol->setPixmap(
                pixmap.scaledToWidth(width > 0 ? width : 1, Qt::SmoothTransformation));
            mUi->labelSymbolText->setText(SymbolName(*symbol, language));
            mSymbol = symbol;
        }
    }
    // Stands outside the check for a symbol, so the button follows placed even when the picture
    // could not be shown.
    mUi->pushButtonLoeschen->setEnabled(placed);
}

void CQtSymbolEigenschaftenDialog::SetLanguage(int language)
{
    CQtStandardDialog::SetLanguage(language);
    // The text table is used for languages 0 and 1; another number leaves the labels unchanged,
    // although the base class has already been told.
    if (language != 0 && language != 1)
        return;
    auto text = [](unsigned id) { return QString::fromUtf8(GetText(id)); };
    mUi->WindowTitle->setText(text(2700));
    mUi->groupBoxTextSize->setTitle(text(2701));
    mUi->groupBoxTextRotation->setTitle(text(2702));
    mUi->pushButtonEinsetzen->setText(text(2703));
    mUi->pushButtonLoeschen->setText(text(2704));
    // The move hint of the tools dialog, so that it follows the language with the buttons.
    mUi->labelSymbolText_2->setText(text(5003));
    // The name shown follows the language too, as the buttons beside it do.
    if (mSymbol)
        mUi->labelSymbolText->setText(SymbolName(*mSymbol, language));
}

void CQtSymbolEigenschaftenDialog::changeEvent(QEvent *event)
{
    CQtStandardDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}
