/*
 * Stores a received JPEG legend, decodes it and shows it scaled down in a graphics view.
 * LoadLegende keeps the picture at full size in mPixmap, and SetScale derives the shown image from
 * it, so switching between scales never loses quality. ShowLegendAt drops the old picture, which
 * is why LoadLegende has to come after it. The divisor outlives the picture: the next legend
 * appears at the scale chosen last.
 */
#include "dialogs/base/CQtLegendeDialog.h"

#include "util/CFileIO.h"
#include "util/CGraflibJpeg.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include "ui_CQtLegendeDialog.h"

#include <QCloseEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <memory>
#include <sstream>

CQtLegendeDialog::CQtLegendeDialog(QWidget *parent)
    : CQtStandardDialog(parent)
    , mUi(new Ui_CQtLegendeDialog)
{
    mUi->setupUi(this);
    mMinimizeButton = mUi->hideButton;
}

CQtLegendeDialog::~CQtLegendeDialog()
{
    // Needs the view, so it runs here in the body, before mUi is destroyed.
    ClearScene();
}

void CQtLegendeDialog::Init()
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    if (mParent)
        connect(
            this, SIGNAL(SignalLegendeDialogClosed()), mParent, SLOT(SlotLegendeDialogClosed()));
    connect(mUi->scale100p, &QRadioButton::clicked, this, &CQtLegendeDialog::SlotClicked100p);
    connect(mUi->scale50p, &QRadioButton::clicked, this, &CQtLegendeDialog::SlotClicked50p);
    connect(mUi->scale25p, &QRadioButton::clicked, this, &CQtLegendeDialog::SlotClicked25p);
    connect(mUi->hideButton, &QPushButton::clicked, this, &CQtLegendeDialog::SlotThisMinimize);
    connect(mUi->closeButton, &QPushButton::clicked, this, &QWidget::close);
    mUi->widget_2->setStyleSheet(
        QString("QWidget#widget_2 { ") + "background-color: rgb(8, 118, 178);" + " }");
    // Matches the initial mDivisor of 2. setChecked does not emit clicked, so no scaling starts
    // here.
    mUi->scale50p->setChecked(true);
}

// The view lets go of the scene before it is deleted. The scene deletes its items itself, so mItem
// is only reset.
void CQtLegendeDialog::ClearScene()
{
    mUi->graphicsView->setScene(nullptr);
    delete mScene;
    mScene = nullptr;
    mItem = nullptr;
}

void CQtLegendeDialog::ShowLegendAt(int x, int y)
{
    ClearScene();
    // The picture before is another map's: no scale button brings it back.
    mPixmap.reset();
    ShowAt(QPoint(x, y));
}

void CQtLegendeDialog::LoadLegende(QByteArray *data, const char *path)
{
    // Starts from a null pixmap: after any early return below, SetScale finds nothing to show and
    // leaves the view alone.
    mPixmap = std::make_unique<QPixmap>();
    CFileIO file;
    if (!path || !file.OpenFileWrite(path, std::ios_base::binary | std::ios_base::trunc)) {
        std::ostringstream s;
        s << "Kann Datei nicht lesen:" << (path ? path : "");
        ShowMessageBoxStream(s);
        return;
    }
    if (data && !data->isEmpty())
        file.WriteBytes(data->constData(), data->size());
    // Closed before the decoder opens the same path, so that the written bytes are in the file.
    file.CloseFile();

    CGraflibJpeg jpeg;
    // A full disk leaves the stored copy short; the bytes received still make the legend.
    if (!jpeg.Read(path)
        && !(data
            && jpeg.ReadMemory(
                reinterpret_cast<const unsigned char *>(data->constData()), size_t(data->size()))))
        return;
    // The image below is read with three bytes a pixel, so a grey picture has to be widened first.
    if (jpeg.mBits == 8)
        jpeg.ExpandGrey();
    // The decoded pixels are the reader's caller's to free; the pixmap keeps a copy.
    const std::unique_ptr<unsigned char[]> pixels(jpeg.mData);
    jpeg.mData = nullptr;
    if (!pixels || jpeg.mWidth <= 0 || jpeg.mHeight <= 0)
        return;
    // The rows are packed, so their length is passed: 101 pixels take 303 bytes, where QImage
    // would otherwise assume 304. QImage does not copy the buffer, so pixels must live until
    // fromImage is done.
    const QImage image(
        pixels.get(), jpeg.mWidth, jpeg.mHeight, jpeg.mWidth * 3, QImage::Format_RGB888);
    *mPixmap = QPixmap::fromImage(image);
    if (mPixmap->isNull()) {
        ShowMessageBox("QPixmap::fromImage failed (CQtLegendeDialog)");
        return;
    }
    SetScale(mDivisor);
}

void CQtLegendeDialog::SetScale(int divisor)
{
    mDivisor = divisor;
    // A scale chosen before the first picture arrived waits for it.
    if (!mPixmap || mPixmap->isNull())
        return;
    const QPixmap image = divisor == 1
        ? *mPixmap
        : mPixmap->scaled(mPixmap->width() / divisor, mPixmap->height() / divisor,
            Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Half the main window's width and two thirds of its height are the limits. With a 1600 x 900
    // window, a 2000 x 1000 picture at divisor 2 is 1000 x 500, which gives a view of 832 x 532.
    const int viewWidth = std::min(image.width(), int(GlobalWindowWidth() * 0.5f)) + 32;
    const int viewHeight = std::min(image.height(), int(GlobalWindowHeight() * 2.0f / 3.0f)) + 32;
    SetDialogSizes(viewWidth, viewHeight);

    ClearScene();
    mScene = new QGraphicsScene;
    mUi->graphicsView->setScene(mScene);
    mItem = mScene->addPixmap(image);
    // Read after SetDialogSizes, because the view is fitted to the dialog's new size.
    const QRect r = geometry();
    mUi->graphicsView->setFixedSize(r.width() - 50, r.height() - 100);
}

void CQtLegendeDialog::SetDialogSizes(int viewWidth, int viewHeight)
{
    const int width = std::max(viewWidth + 40, 320);
    CQTDialogHelper::SetWidgetSize(this, width, viewHeight + 100);
    // The width is read back so that the tabs and headline buttons follow the size the dialog
    // really has. A narrow view of 132 would ask for 172 and is raised to 320.
    int w = 0, h = 0;
    CQTDialogHelper::GetWidgetSize(this, &w, &h);
    CQTDialogHelper::SetWidgetSize(mUi->tabWidgetLegende, w, viewHeight + 80);
    CQTDialogHelper::MoveWidgetTo(mUi->closeButton, w - 30, 0);
    CQTDialogHelper::MoveWidgetTo(mUi->hideButton, w - 60, 0);
}

void CQtLegendeDialog::SetLanguage(int language)
{
    CQtStandardDialog::SetLanguage(language);
    mUi->WindowTitle->setText(QString::fromUtf8(GetText(139)));
    mUi->labelLegendeGroesse->setText(QString::fromUtf8(GetText(2401)));
    mUi->tabWidgetLegende->setTabText(0, QString::fromUtf8(GetText(139)));
    if (language == 0)
        setWindowTitle("Legende");
    else if (language == 1)
        setWindowTitle("Key");
}

void CQtLegendeDialog::SlotClicked100p(bool)
{
    SetScale(1);
}

void CQtLegendeDialog::SlotClicked50p(bool)
{
    SetScale(2);
}

void CQtLegendeDialog::SlotClicked25p(bool)
{
    SetScale(4);
}

void CQtLegendeDialog::SlotClose(bool)
{
    CloseDialog(); // the close event tells the main widget
}

void CQtLegendeDialog::SlotThisMinimize()
{
    SlotMinimize();
}

// The close button ends up here through QWidget::close, so the parent is told and the place is
// saved on that way too.
void CQtLegendeDialog::closeEvent(QCloseEvent *event)
{
    emit SignalLegendeDialogClosed();
    SaveGeometry();
    event->accept();
}

void CQtLegendeDialog::changeEvent(QEvent *event)
{
    CQtStandardDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}
