/*
 * Turns clicks in a tabbed tool window into tool modes, colours, widths and delete flags that go
 * to the parent widget as signals. Init wires everything up; after that a tab click and
 * SetCurrentIndex both end in SlotCurrentChanged, which sizes the window and sends the page's
 * mode. The flat button of the pen row is the record of the chosen pen kind and is read back when
 * the pen page opens. The objects page fills from a symbol table shared by the whole process, so
 * InitSymbolBox has to hand it in first; mSymbolType keeps the kind box and the list in step.
 */
#include "dialogs/mainmenu/CQtWerkzeugeDialog.h"

#include "dialogs/base/QLineEditFocus.h"
#include "dialogs/mainmenu/CQtSymbolEigenschaftenDialog.h"
#include "engine/CG3D_SymbolTable.h"
#include "util/TextTable.h"

#include "ui_CQtWerkzeugeDialog.h"

#include <QEvent>
#include <QListWidget>

#include <cstdio>

namespace {

// Window heights for SetHeight, chosen by page. kHeightFull serves the objects page and is also
// the height set before a page's own one is applied.
const int kHeightCursor = 57;
const int kHeightFull = 426;
const int kHeightPen = 370;
const int kHeightMeasure = 230;
// Tall enough for the two lines of the move hint at the foot of the page.
const int kHeightText = 290;
const int kHeightDelete = 260;

// Sent unchanged through SignalMeasureUnit, so the receiving slot has to use the same numbers.
const int kUnitKilometres = 74;
const int kUnitMiles = 75;

// Rows run parallel to kColorIcons: row 4, {1, 0.5, 0, 1}, belongs to the orange icon. Signals
// carry bare pointers to these rows, which works because the table has static storage.
const float kColors[9][4] = {
    {0, 0, 1, 1},
    {1, 0, 0, 1},
    {0, 1, 0, 1},
    {1, 1, 0, 1},
    {1, 0.5f, 0, 1},
    {1, 0, 1, 1},
    {0, 1, 1, 1},
    {0, 0, 0, 1},
    {1, 1, 1, 1},
};
// The position in this list becomes the item index of the colour box and so the row of kColors;
// reorder both together.
const char *const kColorIcons[9] = {"daten/icons/color_blue.png", "daten/icons/color_red.png",
    "daten/icons/color_green.png", "daten/icons/color_yellow.png", "daten/icons/color_orange.png",
    "daten/icons/color_magenta.png", "daten/icons/color_cyan.png", "daten/icons/color_black.png",
    "daten/icons/color_white.png"};
// In tab order: entry i is the icon of tab i.
const char *const kTabIcons[6]
    = {"daten/icons/01_cursor.png", "daten/icons/02_stift.png", "daten/icons/03_messen.png",
        "daten/icons/04_text.png", "daten/icons/05_objekte.png", "daten/icons/06_papierkorb.png"};
// In the order of the kinds array in Init and of HighlightDrawButton: free, line, polyline, filled
// free, filled polygon.
const char *const kPenIcons[5] = {"daten/icons/pen_free.png", "daten/icons/pen_line.png",
    "daten/icons/pen_polyline.png", "daten/icons/pen_freefill.png", "daten/icons/pen_polyfill.png"};

// Widths of buttons 2 to 6; the first button draws 1.0.
const float kLineWidths[5] = {1.5f, 2.0f, 2.5f, 3.0f, 3.5f};

// Text ids of the objects page's kind box.
const unsigned kTextTrafficSigns = 1800;
const unsigned kTextEconomy = 1801;

// Set by the first tools dialog, read by every one.
CG3D_SymbolTable *gSymbolTable = nullptr;

QString werkzeugeText(unsigned id)
{
    return QString::fromUtf8(GetText(id));
}

} // namespace

// The flag lives in the function and nothing resets it, so whoever calls first uses up the one
// true result.
bool IsFirstToolMenuCall()
{
    static bool first = true;
    const bool result = first;
    first = false;
    return result;
}

// An entry that is not a QPushButton is skipped but still counts as a position. The flat state is
// more than decoration: SlotCurrentChanged reads it to learn which pen kind is selected.
void HighlightButton(QAbstractButton *const *buttons, int position)
{
    for (int i = 0; buttons[i]; ++i) {
        if (QPushButton *b = qobject_cast<QPushButton *>(buttons[i]))
            b->setFlat(i == position);
    }
}

// Creates the form's widgets only; their signals stay unconnected and the boxes unfilled until
// Init runs.
CQtWerkzeugeDialog::CQtWerkzeugeDialog(QWidget *parent)
    : CQtStandardDialog(parent)
    , mUi(new Ui_CQtWerkzeugeDialog)
    , mCurrentColor(kColors[0])
{
    mUi->setupUi(this);
    mMinimizeButton = mUi->hideButton;
}

// Defaulted here and not in the header because unique_ptr needs the complete Ui_CQtWerkzeugeDialog
// to delete it, and the header only declares that class.
CQtWerkzeugeDialog::~CQtWerkzeugeDialog() = default;

// The range check also covers the -1 that Qt uses for a combo box without a selection.
const float *CQtWerkzeugeDialog::ColorRow(int index)
{
    return index >= 0 && index < 9 ? kColors[index] : nullptr;
}

// Run this once per dialog. Most connections here are made without Qt::UniqueConnection, so a
// second run would deliver those signals twice, and the colour and transparency boxes would get
// their items again.
void CQtWerkzeugeDialog::Init()
{
    // Changing window flags makes Qt hide the widget, so the dialog has to be shown after this
    // point.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    Ui_CQtWerkzeugeDialog &ui = *mUi;
    ui.tabWidget->setIconSize(QSize(27, 27));
    for (int i = 0; i < 6; ++i)
        ui.tabWidget->setTabIcon(i, QIcon(QString::fromLatin1(kTabIcons[i])));
    // Done before currentChanged is connected below, so choosing the first tab here runs no page
    // steps and sends nothing to the main widget.
    ui.tabWidget->setCurrentIndex(0);
    mPageIndex = 0;
    // The style's tab margins make six icon tabs wider than the window: the objects and delete
    // tabs would hide behind scroll arrows. Each tab gets its share of the width instead.
    ui.tabWidget->setStyleSheet(QString("QTabBar::tab { width: %1px; padding: 0px; }")
                                    .arg(ui.tabWidget->width() / ui.tabWidget->count()));

    QPushButton *widths[] = {ui.buttonStrich1, ui.buttonStrich2, ui.buttonStrich3, ui.buttonStrich4,
        ui.buttonStrich5, ui.buttonStrich6};
    for (int i = 0; i < 6; ++i)
        widths[i]->setIcon(QIcon(QString("daten/icons/strich%1.png").arg(i + 1)));
    QPushButton *kinds[] = {ui.buttonDrawPen, ui.buttonDrawLine, ui.buttonDrawPolyline,
        ui.buttonDrawPenFill, ui.buttonDrawLineFill};
    for (int i = 0; i < 5; ++i)
        kinds[i]->setIcon(QIcon(QString::fromLatin1(kPenIcons[i])));
    ui.buttonRotateLeft->setIcon(QIcon(QStringLiteral("daten/icons/drehen_links.png")));
    ui.buttonRotateRight->setIcon(QIcon(QStringLiteral("daten/icons/drehen_rechts.png")));

    // The main widget's slots of the same names; they meet by name.
    if (QWidget *w = mParent) {
        // String-based connections are checked only at run time: a signature that differs from the
        // slot's makes Qt print a warning and leave the pair unconnected, while the build still
        // passes. A changed signal needs the matching text here.
        connect(this, SIGNAL(SignalSetToolMode(EToolMode)), w, SLOT(SlotSetToolMode(EToolMode)));
        connect(this, SIGNAL(SignalLoeschen(unsigned int)), w, SLOT(SlotLoeschen(unsigned int)));
        connect(this, SIGNAL(SignalSetToolColor(const float *, bool)), w,
            SLOT(SlotSetToolColor(const float *, bool)));
        connect(this, SIGNAL(SignalAddUserText(const QString &)), w,
            SLOT(SlotAddUserText(const QString &)));
        // The one pair in this block whose names differ: SignalModifyString feeds
        // SlotModifyObject.
        connect(
            this, SIGNAL(SignalModifyString(EModifyMode)), w, SLOT(SlotModifyObject(EModifyMode)));
        connect(this, SIGNAL(SignalSetToolLineWidth(float)), w, SLOT(SlotSetToolLineWidth(float)));
        connect(this, SIGNAL(SignalSetToolTransparency(float)), w,
            SLOT(SlotSetToolTransparency(float)));
        connect(this, SIGNAL(SignalMeasureUnit(int)), w, SLOT(SlotMeasureUnit(int)));
        connect(this, SIGNAL(SignalMeasureGkreis(bool)), w, SLOT(SlotMeasureGkreis(bool)));
        connect(this, SIGNAL(SignalSetSmartButton(ETabToolPage)), w,
            SLOT(SlotSetSmartButton(ETabToolPage)));
        connect(this, SIGNAL(SignalDisableKeyboard()), w, SLOT(SlotDisableKeyboard()));
        connect(this, SIGNAL(SignalWerkzeugDialogClosed()), w, SLOT(SlotWerkzeugDialogClosed()));
        connect(this, SIGNAL(SignalSetArrowCursor()), w, SLOT(SlotSetArrowCursor()));
        connect(ui.pushButtonFinishPolyline, SIGNAL(clicked()), w, SLOT(SlotFinishPolyline()));
        // The box reports straight to the main widget, and only on user clicks. SetLanguage, which
        // ticks it from code, therefore has to emit SignalMeasureGkreis itself.
        connect(ui.checkBoxGrosskreis, SIGNAL(clicked(bool)), w, SLOT(SlotMeasureGkreis(bool)));
        // Second half of the scale and rotate buttons: pressing goes through this dialog's own
        // slots, connected below, and sends the kind of change, while letting go is reported
        // directly to the main widget.
        for (QPushButton *b :
            {ui.buttonScalePlus, ui.buttonScaleMinus, ui.buttonRotateLeft, ui.buttonRotateRight})
            connect(b, SIGNAL(released()), w, SLOT(SlotModifierButtonReleased()));
        connect(ui.lineEditUserText,
            SIGNAL(SignalActivateKeyboard(QLineEdit *, QPushButton *, ETpxDialog)), w,
            SLOT(SlotActivateKeyboard(QLineEdit *, QPushButton *, ETpxDialog)));
        connect(ui.pushButtonDeleteLastLine, SIGNAL(clicked()), w, SLOT(SlotDeleteLastLine()));
        connect(ui.pushButtonDeleteLastText, SIGNAL(clicked()), w, SLOT(SlotDeleteLastText()));
    }
    // Serves tab changes by the user; SetCurrentIndex blocks this signal and calls the slot
    // itself.
    connect(
        ui.tabWidget, &QTabWidget::currentChanged, this, &CQtWerkzeugeDialog::SlotCurrentChanged);
    connect(ui.hideButton, &QPushButton::clicked, this, &CQtWerkzeugeDialog::SlotThisMinimize);
    connect(ui.closeButton, &QPushButton::clicked, this, &CQtWerkzeugeDialog::SlotClose);
    connect(ui.buttonStrich1, &QPushButton::clicked, this, &CQtWerkzeugeDialog::SlotStrich1Clicked);
    connect(ui.buttonStrich2, &QPushButton::clicked, this, &CQtWerkzeugeDialog::SlotStrich2Clicked);
    connect(ui.buttonStrich3, &QPushButton::clicked, this, &CQtWerkzeugeDialog::SlotStrich3Clicked);
    connect(ui.buttonStrich4, &QPushButton::clicked, this, &CQtWerkzeugeDialog::SlotStrich4Clicked);
    connect(ui.buttonStrich5, &QPushButton::clicked, this, &CQtWerkzeugeDialog::SlotStrich5Clicked);
    connect(ui.buttonStrich6, &QPushButton::clicked, this, &CQtWerkzeugeDialog::SlotStrich6Clicked);
    connect(ui.buttonDrawPen, &QPushButton::clicked, this, &CQtWerkzeugeDialog::SlotDrawPenClicked);
    connect(
        ui.buttonDrawLine, &QPushButton::clicked, this, &CQtWerkzeugeDialog::SlotDrawLineClicked);
    connect(ui.buttonDrawPolyline, &QPushButton::clicked, this,
        &CQtWerkzeugeDialog::SlotDrawPolylineClicked);
    connect(ui.buttonDrawPenFill, &QPushButton::clicked, this,
        &CQtWerkzeugeDialog::SlotDrawPenFillClicked);
    connect(ui.buttonDrawLineFill, &QPushButton::clicked, this,
        &CQtWerkzeugeDialog::SlotDrawLineFillClicked);
    connect(ui.pushButtonNeueMessung, &QPushButton::clicked, this,
        &CQtWerkzeugeDialog::SlotNeueMessungClicked);
    connect(ui.radioButtonKilometer, &QRadioButton::clicked, this,
        &CQtWerkzeugeDialog::SlotKilometerClicked);
    connect(
        ui.radioButtonMeilen, &QRadioButton::clicked, this, &CQtWerkzeugeDialog::SlotMeilenClicked);
    connect(ui.pushButtonUserText, &QPushButton::clicked, this,
        &CQtWerkzeugeDialog::SlotUserTextClicked);
    connect(ui.pushButtonLoeschen, &QPushButton::clicked, this,
        &CQtWerkzeugeDialog::SlotLoeschenClicked);
    connect(
        ui.buttonScalePlus, &QPushButton::pressed, this, &CQtWerkzeugeDialog::SlotButtonScalePlus);
    connect(ui.buttonScaleMinus, &QPushButton::pressed, this,
        &CQtWerkzeugeDialog::SlotButtonScaleMinus);
    connect(ui.buttonRotateLeft, &QPushButton::pressed, this,
        &CQtWerkzeugeDialog::SlotButtonRotateLeft);
    connect(ui.buttonRotateRight, &QPushButton::pressed, this,
        &CQtWerkzeugeDialog::SlotButtonRotateRight);

    // The hints appear only through SetSmartboardPen(true).
    ui.labelSmartboardHinweis1->hide();
    ui.labelSmartboardHinweis2->hide();

    // No width, mode or colour is sent before the user picks one.
    ui.buttonDrawPen->setFlat(true);
    // Marks width index 2, which SelectLineWidth would send as kLineWidths[1], that is 2.0.
    ui.buttonStrich3->setFlat(true);
    // Leaves exactly one pen kind flat, so the first visit to the pen page finds buttonDrawPen and
    // selects ETOOL_PEN.
    HighlightDrawButton(0);

    InitColorBox();
    InitTransparencyBox();

    ui.radioButtonKilometer->setChecked(true);
    ui.lineEditUserText->mDialogType = ETPXDIALOG_TOOLS;
    ui.lineEditUserText->mButton = ui.pushButtonUserText;
    ui.checkBoxLoeschenSelected->setChecked(true);
    // The id selector keeps the background on widget_2 itself; a bare property would be inherited
    // by its child widgets.
    ui.widget_2->setStyleSheet(QStringLiteral("QWidget#widget_2 { ")
        + QStringLiteral("background-color: rgb(8, 118, 178);") + QStringLiteral(" }"));
    SetHeight(kHeightCursor);
    MoveTo(100, 150);
}

// The items have icons but no text, so an item is known by its index alone, and that index is the
// row of kColors.
void CQtWerkzeugeDialog::InitColorBox()
{
    QComboBox *box = mUi->comboBoxColor;
    box->setIconSize(QSize(56, 14));
    for (const char *icon : kColorIcons)
        box->addItem(QIcon(QString::fromLatin1(icon)), QString());
    mCurrentColor = kColors[0];
    // activated fires on a user's pick, also of the item already shown, and not on changes made
    // from code.
    connect(box, QOverload<int>::of(&QComboBox::activated), this,
        &CQtWerkzeugeDialog::SlotComboBoxColorActivated);
}

// Ten steps from 0% to 90%. The slot turns the index back into a fraction, so the item at index 3
// reads "30%" and sends 0.3.
void CQtWerkzeugeDialog::InitTransparencyBox()
{
    QComboBox *box = mUi->comboBoxTransparency;
    for (int i = 0; i < 10; ++i)
        box->addItem(QString::number(i * 10) + QLatin1Char('%'));
    connect(box, QOverload<int>::of(&QComboBox::activated), this,
        &CQtWerkzeugeDialog::SlotComboBoxTransparencyActivated);
}

QLineEdit *CQtWerkzeugeDialog::GetUserTextEdit() const
{
    return mUi->lineEditUserText;
}

QPushButton *CQtWerkzeugeDialog::GetUserTextButton() const
{
    return mUi->pushButtonUserText;
}

// Blocking the tab widget's signals and then calling the slot by hand gives exactly one run of the
// page steps, whether or not the index really changes.
void CQtWerkzeugeDialog::SetCurrentIndex(int page)
{
    mPageIndex = page;
    // The tab change itself must not run the page steps a second time.
    const bool blocked = mUi->tabWidget->blockSignals(true);
    mUi->tabWidget->setCurrentIndex(page);
    // Puts back the earlier blocking state instead of plain false, so a caller that had blocked
    // the signals keeps them blocked.
    mUi->tabWidget->blockSignals(blocked);
    SlotCurrentChanged(page);
}

// The page steps for both ways of changing a page. mToolMode is written only here, by the cursor
// and pen pages; the other pages send a mode without storing it, so GetToolMode then still returns
// the earlier one. A page number outside the switch gets the full height and no mode, but the two
// closing signals still go out.
void CQtWerkzeugeDialog::SlotCurrentChanged(int page)
{
    emit SignalDisableKeyboard();
    setCursor(Qt::ArrowCursor);
    SlotMaximize();
    if (page == ETABTOOL_CURSOR) {
        SetHeight(kHeightCursor);
        mPageIndex = 0;
        emit SignalSetToolMode(ETOOL_HAND);
        mToolMode = ETOOL_HAND;
    } else {
        // A starting height; the cases below replace it with their own.
        SetHeight(kHeightFull);
        mPageIndex = page;
        switch (page) {
        case ETABTOOL_PEN: {
            // false marks a repeat of the kept colour; a fresh pick in the colour box sends true.
            emit SignalSetToolColor(mCurrentColor, false);
            // In this order of testing; the first highlighted one is the pen kind.
            const struct
            {
                QPushButton *mButton;
                int mMode;
            } kinds[] = {{mUi->buttonDrawPen, ETOOL_PEN}, {mUi->buttonDrawLine, ETOOL_LINE},
                {mUi->buttonDrawPolyline, ETOOL_POLYLINE},
                {mUi->buttonDrawLineFill, ETOOL_LINE_FILLED},
                {mUi->buttonDrawPenFill, ETOOL_PEN_FILLED}};
            // HighlightButton leaves at most one button flat, so this finds the last pick: after a
            // click on buttonDrawPolyline, coming back to the page selects ETOOL_POLYLINE again.
            // With no flat button, no mode is sent.
            for (const auto &k : kinds) {
                if (k.mButton->isFlat()) {
                    SelectToolMode(k.mMode);
                    mToolMode = k.mMode;
                    break;
                }
            }
            SetHeight(kHeightPen);
            break;
        }
        case ETABTOOL_MEASURE:
            emit SignalSetToolMode(ETOOL_MEASURE);
            SetHeight(kHeightMeasure);
            break;
        case ETABTOOL_TEXT:
            emit SignalSetToolMode(ETOOL_NODRAW);
            SetHeight(kHeightText);
            break;
        case ETABTOOL_OBJECTS:
            // Runs on every visit, so the page opens with the first kind and a freshly loaded list
            // each time.
            InitSymbols();
            emit SignalSetToolMode(ETOOL_OBJECTS);
            SetHeight(kHeightFull);
            break;
        case ETABTOOL_TRASH:
            emit SignalSetToolMode(ETOOL_HAND);
            SetHeight(kHeightDelete);
            break;
        default: break;
        }
    }
    emit SignalSetSmartButton(ETabToolPage(page));
    emit SignalSetArrowCursor();
}

// Sends the mode and then the current colour again. It does not touch the flat marks; the click
// slots set those first through HighlightDrawButton.
void CQtWerkzeugeDialog::SelectToolMode(int mode)
{
    mUi->pushButtonFinishPolyline->setVisible(mode == ETOOL_POLYLINE || mode == ETOOL_LINE_FILLED);
    emit SignalSetToolMode(EToolMode(mode));
    emit SignalSetToolColor(mCurrentColor, false);
}

// Positions are 0 pen, 1 line, 2 polyline, 3 filled pen, 4 filled line. The search in
// SlotCurrentChanged lists the two filled kinds the other way round, so these numbers do not index
// that array. The closing nullptr ends the loop in HighlightButton.
void CQtWerkzeugeDialog::HighlightDrawButton(int index)
{
    QAbstractButton *const buttons[] = {mUi->buttonDrawPen, mUi->buttonDrawLine,
        mUi->buttonDrawPolyline, mUi->buttonDrawPenFill, mUi->buttonDrawLineFill, nullptr};
    HighlightButton(buttons, index);
}

// Each of the five draw slots pairs a button position with a mode. The pairs must agree with the
// table in SlotCurrentChanged, or reopening the page would select another kind than the click did.
void CQtWerkzeugeDialog::SlotDrawPenClicked()
{
    HighlightDrawButton(0);
    SelectToolMode(ETOOL_PEN);
}

void CQtWerkzeugeDialog::SlotDrawLineClicked()
{
    HighlightDrawButton(1);
    SelectToolMode(ETOOL_LINE);
}

void CQtWerkzeugeDialog::SlotDrawPolylineClicked()
{
    HighlightDrawButton(2);
    SelectToolMode(ETOOL_POLYLINE);
}

void CQtWerkzeugeDialog::SlotDrawPenFillClicked()
{
    HighlightDrawButton(3);
    SelectToolMode(ETOOL_PEN_FILLED);
}

void CQtWerkzeugeDialog::SlotDrawLineFillClicked()
{
    HighlightDrawButton(4);
    SelectToolMode(ETOOL_LINE_FILLED);
}

// index must be 0 to 5 and is not checked. Index 0 sends 1.0, index 1 reads kLineWidths[0] for
// 1.5, and index 5 reads kLineWidths[4] for 3.5.
void CQtWerkzeugeDialog::SelectLineWidth(int index)
{
    QAbstractButton *const buttons[] = {mUi->buttonStrich1, mUi->buttonStrich2, mUi->buttonStrich3,
        mUi->buttonStrich4, mUi->buttonStrich5, mUi->buttonStrich6, nullptr};
    HighlightButton(buttons, index);
    emit SignalSetToolLineWidth(index == 0 ? 1.0f : kLineWidths[index - 1]);
}

// Button names count from 1, the indexes passed on from 0.
void CQtWerkzeugeDialog::SlotStrich1Clicked()
{
    SelectLineWidth(0);
}

void CQtWerkzeugeDialog::SlotStrich2Clicked()
{
    SelectLineWidth(1);
}

void CQtWerkzeugeDialog::SlotStrich3Clicked()
{
    SelectLineWidth(2);
}

void CQtWerkzeugeDialog::SlotStrich4Clicked()
{
    SelectLineWidth(3);
}

void CQtWerkzeugeDialog::SlotStrich5Clicked()
{
    SelectLineWidth(4);
}

void CQtWerkzeugeDialog::SlotStrich6Clicked()
{
    SelectLineWidth(5);
}

// An index without a colour row leaves the current colour as it is and sends nothing.
void CQtWerkzeugeDialog::SlotComboBoxColorActivated(int index)
{
    const float *row = ColorRow(index);
    if (!row)
        return;
    // Kept so that later page and mode changes can send the same colour again.
    mCurrentColor = row;
    emit SignalSetToolColor(mCurrentColor, true);
}

// Dividing by 10.0 keeps the fraction: index 7 gives 0.7, where an integer division would give 0.
void CQtWerkzeugeDialog::SlotComboBoxTransparencyActivated(int index)
{
    emit SignalSetToolTransparency(float(index / 10.0));
}

// The text goes out as typed, even when empty, and stays in the edit field.
void CQtWerkzeugeDialog::SlotUserTextClicked()
{
    emit SignalAddUserText(mUi->lineEditUserText->text());
}

// Like the other three modify slots, this is tied to pressed, not clicked, so the change is
// announced while the button is still down.
void CQtWerkzeugeDialog::SlotButtonRotateLeft()
{
    emit SignalModifyString(EMODIFY_ROTATE_LEFT);
}

void CQtWerkzeugeDialog::SlotButtonRotateRight()
{
    emit SignalModifyString(EMODIFY_ROTATE_RIGHT);
}

void CQtWerkzeugeDialog::SlotButtonScalePlus()
{
    emit SignalModifyString(EMODIFY_ENLARGE);
}

void CQtWerkzeugeDialog::SlotButtonScaleMinus()
{
    emit SignalModifyString(EMODIFY_SHRINK);
}

// Shares the delete signal but uses 8, a bit that SlotLoeschenClicked does not set, so the
// receiver can tell the two apart.
void CQtWerkzeugeDialog::SlotNeueMessungClicked()
{
    emit SignalLoeschen(8);
}

void CQtWerkzeugeDialog::SlotKilometerClicked()
{
    emit SignalMeasureUnit(kUnitKilometres);
}

void CQtWerkzeugeDialog::SlotMeilenClicked()
{
    emit SignalMeasureUnit(kUnitMiles);
}

// Each box adds its own bit, so the sum stays unambiguous: selected objects and texts together
// give 32 + 2 = 34. With no box ticked the signal still goes out, with 0.
void CQtWerkzeugeDialog::SlotLoeschenClicked()
{
    unsigned flags = 0;
    if (mUi->checkBoxLoeschenSelected->isChecked())
        flags += 32;
    if (mUi->checkBoxLoeschenZeichnungen->isChecked())
        flags += 1;
    if (mUi->checkBoxLoeschenTexte->isChecked())
        flags += 2;
    if (mUi->checkBoxLoeschenObjekte->isChecked())
        flags += 4;
    emit SignalLoeschen(flags);
}

// Going back to page 0 before closing runs the cursor page's steps: the main widget gets
// ETOOL_HAND, so no drawing tool stays active behind the closed window, and the dialog is on the
// cursor page when it opens next.
void CQtWerkzeugeDialog::SlotClose()
{
    emit SignalWerkzeugDialogClosed();
    SetCurrentIndex(0);
    CloseDialog();
}

void CQtWerkzeugeDialog::SlotThisMinimize()
{
    SlotMinimize();
}

void CQtWerkzeugeDialog::SetSmartboardPen(bool penActive)
{
    Ui_CQtWerkzeugeDialog &ui = *mUi;
    ui.labelSmartboardHinweis1->setVisible(penActive);
    ui.labelSmartboardHinweis2->setVisible(penActive);
    // All of these are switched together, opposite to the two hints. A widget added to the pen
    // page's settings needs an entry here, or it would stay visible beside the hints.
    QWidget *const settings[] = {ui.comboBoxColor, ui.labelStaerke, ui.buttonStrich1,
        ui.buttonStrich2, ui.buttonStrich3, ui.buttonStrich4, ui.buttonStrich5, ui.buttonStrich6,
        ui.buttonDrawPen, ui.buttonDrawLine, ui.buttonDrawPolyline, ui.buttonDrawPenFill,
        ui.buttonDrawLineFill, ui.line_1, ui.line_2, ui.line_3, ui.labelToolColor,
        ui.labelToolTransparency, ui.labelArt, ui.comboBoxTransparency, ui.pushButtonDeleteLastLine,
        ui.pushButtonFinishPolyline};
    for (QWidget *w : settings)
        w->setVisible(!penActive);
}

// Fetches the interface texts again and rebuilds the symbol page, whose names also depend on the
// language.
void CQtWerkzeugeDialog::SetLanguage(int language)
{
    CQtStandardDialog::SetLanguage(language);
    // Only languages 0 and 1 are handled here; for any other number the base class is told, but
    // this dialog's texts, symbols and check box stay as they were.
    if (language > 1 || language < 0)
        return;
    Ui_CQtWerkzeugeDialog &ui = *mUi;
    ui.WindowTitle->setText(werkzeugeText(97));
    ui.checkBoxLoeschenZeichnungen->setText(werkzeugeText(76));
    ui.checkBoxLoeschenTexte->setText(werkzeugeText(77));
    ui.checkBoxLoeschenObjekte->setText(werkzeugeText(78));
    ui.checkBoxLoeschenSelected->setText(werkzeugeText(1550));
    // Text 43 names the scene table's name column; the delete button has its own text.
    ui.pushButtonLoeschen->setText(werkzeugeText(79));
    ui.labelToolColor->setText(werkzeugeText(80));
    ui.radioButtonKilometer->setText(werkzeugeText(81));
    ui.radioButtonMeilen->setText(werkzeugeText(82));
    ui.pushButtonNeueMessung->setText(werkzeugeText(83));
    ui.labelLoeschenAuswahl->setText(werkzeugeText(84));
    ui.pushButtonUserText->setText(werkzeugeText(85));
    ui.groupBoxTextSize->setTitle(werkzeugeText(86));
    ui.groupBoxTextRotation->setTitle(werkzeugeText(87));
    ui.checkBoxGrosskreis->setText(werkzeugeText(88));
    ui.pushButtonDeleteLastText->setText(werkzeugeText(89));
    ui.groupBoxEnterText->setTitle(werkzeugeText(90));
    ui.groupBoxEinheiten->setTitle(werkzeugeText(91));
    ui.labelStaerke->setText(werkzeugeText(92));
    ui.labelArt->setText(werkzeugeText(93));
    ui.labelToolTransparency->setText(werkzeugeText(95));
    ui.pushButtonDeleteLastLine->setText(werkzeugeText(96));
    ui.pushButtonFinishPolyline->setText(werkzeugeText(5002));
    ui.labelMoveObjectHint->setText(werkzeugeText(5003));
    // The text page carries the same hint; left in the form's German it would be the one
    // German line of the English interface.
    ui.labelSymbolText_3->setText(werkzeugeText(5003));
    ui.labelSmartboardHinweis1->setText(werkzeugeText(101));
    ui.labelSmartboardHinweis2->setText(werkzeugeText(102));

    // Must come before LoadSymbols, because it may change mSymbolType. If economic symbols are
    // listed and the language goes from 0 to 1, the box offers only traffic signs, the type
    // follows, and the list is then loaded with that kind.
    FillSymbolKindBox();
    LoadSymbols(mSymbolType, language);

    // setChecked does not emit clicked, so the signal below is what brings the main widget to the
    // same state as the box.
    ui.checkBoxGrosskreis->setChecked(true);
    emit SignalMeasureGkreis(true);
}

// Qt sends LanguageChange when a translator is installed or removed; this path is separate from
// SetLanguage.
void CQtWerkzeugeDialog::changeEvent(QEvent *event)
{
    CQtStandardDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}

// Symbol list of the objects page ---------------------------------------------------------

void CQtWerkzeugeDialog::InitSymbolBox(CG3D_SymbolTable *table)
{
    // The table is set once for the process; every dialog's kind box reloads its own list.
    if (!gSymbolTable)
        gSymbolTable = table;
    // The unique connection allows repeated calls without loading the list several times per
    // change. It is made for each dialog, even when the shared table was already set.
    connect(mUi->comboBoxSymbolSelect, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &CQtWerkzeugeDialog::SlotChangedSignType, Qt::UniqueConnection);
}

// Rebuilds the box from mLanguage and mPrimarySchool and may correct mSymbolType, but leaves the
// list alone; SetLanguage reloads that afterwards.
void CQtWerkzeugeDialog::FillSymbolKindBox()
{
    QComboBox *box = mUi->comboBoxSymbolSelect;
    // Clearing and filling change the current index, which would otherwise call
    // SlotChangedSignType and load lists halfway through.
    const bool blocked = box->blockSignals(true);
    box->clear();
    if (mLanguage == 0) {
        if (!mPrimarySchool)
            box->addItem(werkzeugeText(kTextTrafficSigns));
        box->addItem(werkzeugeText(kTextEconomy));
    } else if (!mPrimarySchool) {
        box->addItem(werkzeugeText(kTextTrafficSigns));
    }
    // The box shows the kind the list holds; a kind the language does not offer (economic
    // symbols in English) gives way to the box's first kind, or box and list would disagree.
    int index = 0;
    // In language 0 without primary-school mode, a type of ESYMBOL_ECONOMY matches at i = 1, so
    // the box stays on its second item. Without a match index remains 0.
    for (int i = 0; i < box->count(); ++i) {
        if (SymbolTypeOfKind(i) == mSymbolType)
            index = i;
    }
    box->setCurrentIndex(index);
    box->blockSignals(blocked);
    // Read back from the index, so that a kind the box does not offer is replaced here too.
    mSymbolType = SymbolTypeOfKind(index);
}

// Mirrors the order in which FillSymbolKindBox adds its items; change both together. In
// primary-school mode the economic kind moves up to index 0, so the index no longer decides.
int CQtWerkzeugeDialog::SymbolTypeOfKind(int index) const
{
    if (mPrimarySchool)
        return ESYMBOL_ECONOMY;
    return index == 0 ? ESYMBOL_TRAFFICSIGN : ESYMBOL_ECONOMY;
}

// Prepares the objects page on each visit. Without a table it prints a message and leaves box,
// list and connections untouched.
void CQtWerkzeugeDialog::InitSymbols()
{
    if (!gSymbolTable) {
        std::fputs("***** StaticSymbolTable=NULL!\n", stdout);
        return;
    }
    // The list is loaded just below; the box only shows the first kind.
    const bool blocked = mUi->comboBoxSymbolSelect->blockSignals(true);
    mUi->comboBoxSymbolSelect->setCurrentIndex(0);
    mUi->comboBoxSymbolSelect->blockSignals(blocked);
    LoadSymbols(mPrimarySchool ? ESYMBOL_ECONOMY : ESYMBOL_TRAFFICSIGN, mLanguage);
    mUi->listSymbols->setIconSize(QSize(48, 48));
    // This and the connection below are made again on every visit, so they need
    // Qt::UniqueConnection; otherwise one click on a symbol would be reported once per visit.
    if (mParent)
        connect(this, SIGNAL(SignalShowSymbolProperties(unsigned int, bool)), mParent,
            SLOT(SlotShowSymbolProperties(unsigned int, bool)), Qt::UniqueConnection);
    connect(mUi->listSymbols, &QListWidget::itemClicked, this,
        &CQtWerkzeugeDialog::SlotSymbolClicked, Qt::UniqueConnection);
}

// Replaces the whole list. Without a table the list ends up empty, yet the type is still recorded,
// so a later SetLanguage loads the right kind.
void CQtWerkzeugeDialog::LoadSymbols(int symbolType, int language)
{
    QListWidget *list = mUi->listSymbols;
    list->clear();
    if (gSymbolTable) {
        CG3D_Symbol symbol;
        // GetFirstSymbol starts the walk and GetNextSymbol continues it with the same type; both
        // fill the same symbol object, and a false result ends the loop.
        for (bool more = gSymbolTable->GetFirstSymbol(symbolType, symbol); more;
             more = gSymbolTable->GetNextSymbol(symbolType, symbol)) {
            const QImage image = SymbolImage(symbol);
            // A symbol without a picture is left out of the list altogether.
            if (image.isNull())
                continue;
            // Passing list as the parent both appends the item and makes the list its owner, so
            // clear() deletes it later. The symbol's id travels as the item type, where
            // SlotSymbolClicked picks it up.
            new QListWidgetItem(
                QIcon(QPixmap::fromImage(image)), SymbolName(symbol, language), list, symbol.mId);
        }
    }
    mSymbolType = symbolType;
}

// Reloads only when the chosen kind differs from the one listed; primary-school mode has a single
// kind and reloads it each time. An index of -1, from an emptied box, changes nothing outside that
// mode.
void CQtWerkzeugeDialog::SlotChangedSignType(int index)
{
    if (mPrimarySchool) {
        LoadSymbols(ESYMBOL_ECONOMY, mLanguage);
        return;
    }
    if (index == 0 && mSymbolType != ESYMBOL_TRAFFICSIGN)
        LoadSymbols(ESYMBOL_TRAFFICSIGN, mLanguage);
    else if (index == 1 && mSymbolType != ESYMBOL_ECONOMY)
        LoadSymbols(ESYMBOL_ECONOMY, mLanguage);
}

// type() returns the symbol id stored by LoadSymbols, not a Qt item category.
void CQtWerkzeugeDialog::SlotSymbolClicked(QListWidgetItem *item)
{
    if (item)
        emit SignalShowSymbolProperties(unsigned(item->type()), true);
}
