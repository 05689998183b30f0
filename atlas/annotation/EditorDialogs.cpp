/*
 * Builds small modal dialogs in a shared frameless frame: one asks for a picture size, the others
 * for a line of text. ZRStandardUI supplies nested border widgets, a header and mainwidget, into
 * which setupFrame puts the layout a dialog has assembled. A constructor has to create its
 * widgets, then call setupFrame, then updateStyle and retranslate, since these two reach into the
 * header and the frame. getImageSize and getText each build a dialog on the stack, run it and hand
 * back the result.
 */
#include "annotation/EditorDialogs.h"

#include "mainwindow/kit/DragMoveCharm.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "ui_HeaderWidget.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Cuts off the fraction: 5 at a scale of 1.5 gives 7, and 1 at a scale below 1 gives 0.
int editorScaled(double v)
{
    return int(v * MyUI::scale());
}

} // namespace

void Ui::ZRInterfaceUI::setupUi(QWidget *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ZRStandardUI"));
    dialog->setAutoFillBackground(false);
    const int one = editorScaled(1);
    verticalLayout_1 = new QVBoxLayout(dialog);
    verticalLayout_1->setObjectName(QStringLiteral("verticalLayout_1"));
    verticalLayout_1->setSpacing(0);
    verticalLayout_1->setContentsMargins(0, 0, 0, 0);
    widget1 = new QWidget(dialog);
    widget1->setObjectName(QStringLiteral("widget1"));
    verticalLayout_1->addWidget(widget1);
    verticalLayout_6 = new QVBoxLayout(widget1);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    verticalLayout_6->setSpacing(0);
    // This margin of one unit lets the background of widget1 show as a thin line, and the same
    // margin in widget gives a second line inside it; updateStyle colours the two separately.
    verticalLayout_6->setContentsMargins(one, one, one, one);
    widget = new QWidget(widget1);
    widget->setObjectName(QStringLiteral("widget"));
    verticalLayout_6->addWidget(widget);
    verticalLayout_4 = new QVBoxLayout(widget);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(one, one, one, one);
    widget_2 = new QWidget(widget);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    widget_2->setAutoFillBackground(false);
    verticalLayout_4->addWidget(widget_2);
    verticalLayout = new QVBoxLayout(widget_2);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    // The leading :: names the widget class: this is a member of a Ui type, where HeaderWidget
    // alone would find the class of that name that uic generates in the Ui namespace.
    header = new ::HeaderWidget(widget_2);
    header->setObjectName(QStringLiteral("header"));
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    header->setAutoFillBackground(false);
    verticalLayout->addWidget(header);
    mainwidget = new QWidget(widget_2);
    mainwidget->setObjectName(QStringLiteral("mainwidget"));
    verticalLayout->addWidget(mainwidget);
    QMetaObject::connectSlotsByName(dialog);
}

ZRStandardUI::ZRStandardUI()
    : dragMoveCharm(new DragMoveCharm)
{
}

ZRStandardUI::~ZRStandardUI()
{
    delete dragMoveCharm;
}

void ZRStandardUI::updateStyle()
{
    header->updateStyle();
    widget1->setStyleSheet(backgroundColorStyle(110));
    widget->setStyleSheet(backgroundColorStyle(100));
}

void ZRStandardUI::retranslate()
{
    header->retranslate();
}

void ZRStandardUI::setupFrame(QDialog *dialog, QLayout *content)
{
    setupUi(dialog);
    header->ui->lblMinimize->hide();
    header->ui->label->show();
    dragMoveCharm->activateOn(dialog);
    // Also moves the layout's widgets, created as children of the dialog, under mainwidget.
    mainwidget->setLayout(content);
    dialog->setModal(true);
    // The layout's minimum size stops this, so the dialog opens as small as its content permits.
    dialog->resize(0, 0);
    // Changing the flags hides a visible window, so this belongs before the dialog is shown.
    dialog->setWindowFlags(
        (dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::FramelessWindowHint);
}

// --- ResizeImageDialog

ResizeImageDialog::ResizeImageDialog(QWidget *parent, double width, double height)
    : QDialog(parent)
{
    m_widthLabel = new QLabel(this);
    m_heightLabel = new QLabel(this);
    m_widthBox = new QDoubleSpinBox(this);
    m_widthBox->setObjectName(QStringLiteral("widthBox"));
    // Limit and decimals come before the value, which would otherwise be cut to the default
    // maximum of 99.99; the connection follows it, as widthChanged uses widgets not created yet.
    m_widthBox->setMaximum(4000);
    m_widthBox->setDecimals(0);
    m_widthBox->setValue(width);
    connect(m_widthBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
        &ResizeImageDialog::widthChanged);
    m_heightBox = new QDoubleSpinBox(this);
    m_heightBox->setObjectName(QStringLiteral("heightBox"));
    m_heightBox->setMaximum(4000);
    m_heightBox->setDecimals(0);
    m_heightBox->setValue(height);
    connect(m_heightBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
        &ResizeImageDialog::heightChanged);
    // Without a usable size there is no ratio to keep.
    ratio = width > 0 && height > 0 ? width / height : 0;
    // A picture beyond the boxes' maximum is offered at the largest size of its own shape: the
    // ticked keep-ratio box must not hand back a squashed picture.
    const double largest = m_widthBox->maximum();
    // A picture of 8000 x 2000 gets fit = min(0.5, 2) = 0.5 and is offered as 4000 x 1000.
    if (ratio > 0 && (width > largest || height > largest)) {
        const double fit = qMin(largest / width, largest / height);
        // widthChanged and heightChanged use m_ok and m_keepRatio, which do not exist yet, so both
        // boxes stay silent here.
        const QSignalBlocker widthQuiet(m_widthBox);
        const QSignalBlocker heightQuiet(m_heightBox);
        m_widthBox->setValue(qRound(width * fit));
        m_heightBox->setValue(qRound(height * fit));
    }
    m_keepRatio = new QCheckBox(this);
    m_keepRatio->setChecked(true);
    m_ok = new QPushButton(this);
    m_cancel = new QPushButton(this);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ok->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_cancel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);

    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(m_widthLabel);
    widthRow->addWidget(m_widthBox);
    auto *heightRow = new QHBoxLayout;
    heightRow->addWidget(m_heightLabel);
    heightRow->addWidget(m_heightBox);
    auto *buttonRow = new QHBoxLayout;
    const int m = editorScaled(5);
    buttonRow->setContentsMargins(m, m, m, m);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_ok);
    buttonRow->addWidget(m_cancel);
    auto *column = new QVBoxLayout;
    column->addLayout(widthRow);
    column->addLayout(heightRow);
    column->addWidget(m_keepRatio);
    column->addLayout(buttonRow);
    column->setSpacing(editorScaled(10));
    setupFrame(this, column);
    updateStyle();
    retranslate();
}

// width and height are input and result at once; no return value tells whether the user agreed.
void ResizeImageDialog::getImageSize(QWidget *parent, double &width, double &height)
{
    ResizeImageDialog dialog(parent, width, height);
    if (dialog.exec() == QDialog::Accepted) {
        width = int(dialog.m_widthBox->value());
        height = int(dialog.m_heightBox->value());
    } else {
        // Cancelling keeps the size passed in, but without its fraction: 120.7 becomes 120. It is
        // also not limited to 4000.
        width = int(width);
        height = int(height);
    }
}

void ResizeImageDialog::updateStyle()
{
    ZRStandardUI::updateStyle();
    widget_2->setStyleSheet(backgroundColorStyle(150));
    setStyleSheet(labelStyle(110));
    m_widthBox->setStyleSheet(spinBoxStyle());
    m_heightBox->setStyleSheet(spinBoxStyle());
    m_ok->setStyleSheet(pushButtonStyle());
    m_cancel->setStyleSheet(pushButtonStyle());
}

void ResizeImageDialog::retranslate()
{
    ZRStandardUI::retranslate();
    header->setTitle(tr("Bildgröße anpassen"));
    m_widthLabel->setText(tr("Breite:"));
    m_heightLabel->setText(tr("Höhe:"));
    m_ok->setText(tr("OK"));
    m_cancel->setText(tr("Abbrechen"));
    m_keepRatio->setText(tr("Seitenverhältnis beibehalten"));
}

// Keeps the height in step with the width by the ratio of the size passed in, which stays the same
// even after the boxes were changed with the tick removed.
void ResizeImageDialog::widthChanged(double value)
{
    if (value == 0) {
        m_ok->setEnabled(false);
        return;
    }
    // Comes before the height is set: if that changes to 0, heightChanged runs inside setValue and
    // has to be the last to decide about OK.
    m_ok->setEnabled(true);
    if (!m_keepRatio->isChecked() || !(ratio > 0))
        return;
    // The change comes from heightChanged, so the height the user typed must stay.
    if (widthSetByHeight) {
        widthSetByHeight = false;
        return;
    }
    // setValue calls heightChanged at once, and this flag stops it from computing back: with ratio
    // 3 a typed width of 100 gives a height of 33, which would turn the width into 99.
    heightSetByWidth = true;
    m_heightBox->setValue(value / ratio);
    // A value that rounds to the one shown emits nothing; the guard must not outlive the call,
    // or the next change of the height would leave the width alone.
    heightSetByWidth = false;
}

void ResizeImageDialog::heightChanged(double value)
{
    if (value == 0) {
        m_ok->setEnabled(false);
        return;
    }
    m_ok->setEnabled(true);
    if (!m_keepRatio->isChecked() || !(ratio > 0))
        return;
    if (heightSetByWidth) {
        heightSetByWidth = false;
        return;
    }
    // Mirrors widthChanged: the flag is up just while setValue runs. With ratio 3 a height of 50
    // sets the width to 150.
    widthSetByHeight = true;
    m_widthBox->setValue(value * ratio);
    widthSetByHeight = false;
}

// --- text queries

TextQueryDialog::TextQueryDialog(QWidget *parent, bool titleMargins)
    : QDialog(parent)
{
    label = new QLabel(this);
    lineEdit = new QLineEdit(this);
    okButton = new QPushButton(this);
    cancelButton = new QPushButton(this);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    okButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    cancelButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Makes the Enter key press OK.
    okButton->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(lineEdit);
    auto *buttonRow = new QHBoxLayout;
    const int m = editorScaled(5);
    buttonRow->setContentsMargins(m, m, m, m);
    buttonRow->addStretch(1);
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    auto *column = new QVBoxLayout;
    column->addLayout(row);
    column->addLayout(buttonRow);
    if (titleMargins) {
        column->setContentsMargins(
            editorScaled(5), editorScaled(10), editorScaled(5), editorScaled(5));
        column->setSpacing(editorScaled(20));
    } else {
        column->setSpacing(editorScaled(10));
    }
    setupFrame(this, column);
    updateStyle();
    // In a base constructor a call does not reach a derived override, so the derived dialogs call
    // retranslate again themselves.
    retranslate();
}

void TextQueryDialog::updateStyle()
{
    ZRStandardUI::updateStyle();
    widget_2->setStyleSheet(backgroundColorStyle(150));
    setStyleSheet(labelStyle(110));
    lineEdit->setStyleSheet(lineEditStyle());
    okButton->setStyleSheet(pushButtonStyle());
    cancelButton->setStyleSheet(pushButtonStyle());
}

void TextQueryDialog::retranslate()
{
    ZRStandardUI::retranslate();
}

// An empty result can mean a cancelled query or an accepted empty line; ok tells them apart, and
// it may be null.
QString TextQueryDialog::run(TextQueryDialog &dialog, const QString &title,
    const QString &labelText, const QString &text, bool *ok)
{
    dialog.header->setTitle(title);
    dialog.label->setText(labelText);
    dialog.lineEdit->setText(text);
    // exec() runs its own event loop and returns once the dialog is closed, so the text can be
    // read right after it.
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted ? dialog.lineEdit->text() : QString();
}

InsertLinkDialog::InsertLinkDialog(QWidget *parent)
    : TextQueryDialog(parent, false)
{
    retranslate();
}

void InsertLinkDialog::retranslate()
{
    TextQueryDialog::retranslate();
    okButton->setText(tr("OK"));
    cancelButton->setText(tr("Abbrechen"));
}

QString InsertLinkDialog::getText(QWidget *parent, const QString &title, const QString &labelText,
    QLineEdit::EchoMode, const QString &text, bool *ok)
{
    InsertLinkDialog dialog(parent);
    return run(dialog, title, labelText, text, ok);
}

NotizTitelDialog::NotizTitelDialog(QWidget *parent)
    : TextQueryDialog(parent, true)
{
    // The base constructor ran its own retranslate, which sets no button texts, so they are filled
    // in here.
    retranslate();
}

void NotizTitelDialog::retranslate()
{
    TextQueryDialog::retranslate();
    okButton->setText(tr("OK"));
    cancelButton->setText(tr("Abbrechen"));
}

QString NotizTitelDialog::getText(QWidget *parent, const QString &title, const QString &labelText,
    QLineEdit::EchoMode mode, const QString &text, bool *ok)
{
    NotizTitelDialog dialog(parent);
    // Applied before run() shows the dialog, so the preset text already appears in this mode.
    dialog.lineEdit->setEchoMode(mode);
    return run(dialog, title, labelText, text, ok);
}
