#include "dialogs/base/CQtStandardDialog.h"

#include "dialogs/base/DragMoveCharm.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Height of the headline strip of every dialog form; a folded dialog shows only that.
const int kHeadlineHeight = 19;

DialogListReceiver gDialogListReceiver = nullptr;

bool isValidGeometry(const QRect &r)
{
    return r.right() - r.left() >= 0;
}

void installOnTree(QWidget *widget, QObject *filter)
{
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(filter);
    widget->installEventFilter(filter);
}

} // namespace

void SetDialogListReceiver(DialogListReceiver receiver)
{
    gDialogListReceiver = receiver;
}

void AddDialogToList(QWidget *dialog)
{
    // Only the dialogs of this base keep the was-visible flag the end dialog needs.
    auto *standard = qobject_cast<CQtStandardDialog *>(dialog);
    if (standard && gDialogListReceiver)
        gDialogListReceiver(standard);
}

CQtStandardDialog::CQtStandardDialog(QWidget *parent)
    : QWidget(parent)
    , mParent(parent)
{
    // Dialogs of dialogs have no such slot: their keys go nowhere.
    if (parent && parent->metaObject()->indexOfSlot("SlotKeyPress(int)") >= 0)
        connect(this, SIGNAL(SignalKeyPress(int)), parent, SLOT(SlotKeyPress(int)));
}

CQtStandardDialog::~CQtStandardDialog() = default;

void CQtStandardDialog::SetLanguage(int language)
{
    mLanguage = language;
}

void CQtStandardDialog::HideDialog()
{
    hide();
}

void CQtStandardDialog::MoveTo(int x, int y)
{
    setGeometry(x, y, width(), height());
}

void CQtStandardDialog::MoveToWidget(QWidget *other)
{
    const QRect r = other->geometry();
    MoveTo(r.left(), r.top());
}

void CQtStandardDialog::SetHeight(int height)
{
    const QRect r = geometry();
    setGeometry(r.left(), r.top(), r.width(), height);
}

QPoint CQtStandardDialog::RightTopPosition(int dx, int dy) const
{
    const QRect r = geometry();
    return QPoint(r.right() + dx, r.top() + dy);
}

void CQtStandardDialog::CenterInWindow(int dx, int dy)
{
    const int windowWidth = int(GlobalWindowWidth());
    const int windowHeight = int(GlobalWindowHeight());
    float scale = GlobalDevicePixelRatio();
    if (scale <= 0)
        scale = 1.0f;
    const int x = dx + windowWidth / 2 - width() / 2;
    const int y = windowHeight / 2 - height() / 2 + dy;
    MoveTo(int(float(x) / scale), int(float(y) / scale));
}

void CQtStandardDialog::ShowDraggable()
{
    DragMoveCharm::Instance()->AttachTo(this);
    show();
}

void CQtStandardDialog::ShowAt(const QPoint &position)
{
    DragMoveCharm::Instance()->AttachTo(this);
    if (!mShownOnce) {
        MoveTo(position.x(), position.y());
        mShownOnce = true;
    }
    show();
    // Raised too: a control shown again beside the main menu must not stay behind it.
    raise();
}

void CQtStandardDialog::ShowCentered(int dx, int dy)
{
    if (testAttribute(Qt::WA_WState_Visible))
        return;
    if (!isValidGeometry(mSavedGeometry)) {
        CenterInWindow(dx, dy);
        mSavedGeometry = geometry();
    } else {
        MoveTo(mSavedGeometry.left(), mSavedGeometry.top());
    }
    ShowDraggable();
    raise();
}

bool CQtStandardDialog::CloseDialog()
{
    mSavedGeometry = geometry();
    return close();
}

void CQtStandardDialog::SaveGeometry()
{
    mSavedGeometry = geometry();
}

bool CQtStandardDialog::RestorePosition()
{
    if (!isValidGeometry(mSavedGeometry))
        return false;
    MoveTo(mSavedGeometry.left(), mSavedGeometry.top());
    return true;
}

void CQtStandardDialog::InstallKeyFilter()
{
    installOnTree(this, this);
}

bool CQtStandardDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // A key no widget takes climbs to each filtered ancestor in turn; forwarded at every
        // stop it would act once per level of the form. Only its first stop forwards it.
        auto *stop = qobject_cast<QWidget *>(watched);
        const bool climbing = event == mKeyEvent && stop && mKeyStop && stop != mKeyStop
            && stop->isAncestorOf(mKeyStop);
        mKeyEvent = event;
        mKeyStop = stop;
        if (mForwardKeys && !climbing)
            emit SignalKeyPress(static_cast<QKeyEvent *>(event)->key());
    } else if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride) {
        // The next press may reuse the address of the last one.
        mKeyEvent = nullptr;
    }
    return QWidget::eventFilter(watched, event);
}

void CQtStandardDialog::SlotMinimize()
{
    const QRect r = geometry();
    if (!mMinimized) {
        mRestoreHeight = r.height();
        SetHeight(kHeadlineHeight);
        mMinimized = true;
    } else {
        setGeometry(r.left(), r.top(), r.width(), mRestoreHeight);
        mMinimized = false;
    }
}

void CQtStandardDialog::SlotMaximize()
{
    if (!mMinimized)
        return;
    if (!mMinimizeButton)
        SlotMinimize();
    else if (mMinimizeButton->isChecked())
        mMinimizeButton->click();
}

void CQTDialogHelper::SetWidgetSize(QWidget *w, int width, int height)
{
    const QRect r = w->geometry();
    w->setGeometry(
        r.left(), r.top(), width >= 0 ? width : r.width(), height >= 0 ? height : r.height());
}

void CQTDialogHelper::GetWidgetSize(QWidget *w, int *width, int *height)
{
    if (width)
        *width = w->width();
    if (height)
        *height = w->height();
}

void CQTDialogHelper::MoveWidgetTo(QWidget *w, int x, int y)
{
    w->move(x, y);
}

void CQTDialogHelper::MoveWidgetBy(QWidget *w, int dx, int dy)
{
    w->move(w->pos() + QPoint(dx, dy));
}

void DialogInitHook() { }

void ShowDraggable(QWidget *widget)
{
    DragMoveCharm::Instance()->AttachTo(widget);
    widget->show();
}

void ShowMessageBoxUtf8(const char *text)
{
    ShowMessageBox(QString::fromUtf8(text ? text : "").toLatin1().constData());
}

namespace {

void setPaletteColor(QWidget *w, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = w->palette();
    palette.setBrush(QPalette::All, role, QBrush(color));
    w->setPalette(palette);
}

QColor floatColor(float r, float g, float b)
{
    return QColor(int(r * 255), int(g * 255), int(b * 255), 255);
}

} // namespace

void SetWidgetsTextColor(QWidget **list, float r, float g, float b)
{
    for (QWidget **w = list; w && *w; ++w)
        SetWidgetTextColor(*w, r, g, b);
}

void SetWidgetTextColor(QWidget *w, float r, float g, float b)
{
    setPaletteColor(w, QPalette::WindowText, floatColor(r, g, b));
}

void SetWidgetsTextWhite(QWidget **list)
{
    for (QWidget **w = list; w && *w; ++w)
        SetWidgetTextWhite(*w);
}

void SetWidgetTextWhite(QWidget *w)
{
    setPaletteColor(w, QPalette::WindowText, QColor(255, 255, 255));
    // White text stays readable only on its own blue ground: the frames these widgets sit in
    // may be the light grey of the system style.
    SetWidgetBackgroundBlue(w);
    w->setAutoFillBackground(true);
    // Under the program's style sheet check boxes and radio buttons ignore their palette's
    // ground; a rule of their own keeps both colours.
    if (qobject_cast<QAbstractButton *>(w))
        w->setStyleSheet(QStringLiteral("background-color: rgb(8, 118, 178); color: white;"));
}

void SetWidgetBackgroundBlue(QWidget *w)
{
    setPaletteColor(w, QPalette::Window, QColor(8, 118, 178));
}

namespace {

// One step of the nested frames every dialog form shares: a named widget in the parent's
// layout, with a vertical layout of its own.
QWidget *addFrame(QVBoxLayout *parentLayout, QWidget *parent, const char *name,
    const char *layoutName, int margin, QVBoxLayout **layout)
{
    auto *frame = new QWidget(parent);
    frame->setObjectName(QLatin1String(name));
    parentLayout->addWidget(frame);
    *layout = new QVBoxLayout(frame);
    (*layout)->setObjectName(QLatin1String(layoutName));
    (*layout)->setSpacing(0);
    (*layout)->setContentsMargins(margin, margin, margin, margin);
    return frame;
}

} // namespace

QWidget *CQtStandardDialog::BuildFrame(
    int width, int height, QLabel **title, QPushButton **hide, QPushButton **close)
{
    resize(width, height);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The style sheets draw the dialog's border with the two outer frames, so the same
    // names and margins as in the Designer forms.
    QVBoxLayout *layout1 = nullptr;
    QWidget *widget1 = addFrame(outer, this, "widget1", "verticalLayout_2", 1, &layout1);
    QVBoxLayout *layout2 = nullptr;
    QWidget *widget = addFrame(layout1, widget1, "widget", "verticalLayout_3", 1, &layout2);
    QVBoxLayout *layout3 = nullptr;
    QWidget *frame = addFrame(layout2, widget, "widget_2", "verticalLayout_4", 0, &layout3);
    auto *headline = new QWidget(frame);
    headline->setObjectName(QStringLiteral("headline"));
    headline->setMinimumHeight(kHeadlineHeight);
    headline->setMaximumHeight(kHeadlineHeight);
    layout3->addWidget(headline);
    *title = new QLabel(headline);
    (*title)->setObjectName(QStringLiteral("WindowTitle"));
    (*title)->setGeometry(10, 0, 101, 20);
    *hide = new QPushButton(headline);
    (*hide)->setObjectName(QStringLiteral("hideButton"));
    (*hide)->setCheckable(true);
    (*hide)->setFocusPolicy(Qt::NoFocus);
    (*hide)->setGeometry(width - 60, 0, 24, 19);
    *close = new QPushButton(headline);
    (*close)->setObjectName(QStringLiteral("closeButton"));
    (*close)->setFocusPolicy(Qt::NoFocus);
    (*close)->setAutoDefault(false);
    (*close)->setGeometry(width - 30, 0, 24, 19);
    auto *body = new QWidget(frame);
    body->setObjectName(QStringLiteral("body"));
    layout3->addWidget(body);
    return body;
}
