// Base of every Qt dialog of the globe: frameless tool windows over the OpenGL view that
// reappear where the user last left them, can be dragged by their surface, folded to their
// 19-pixel headline, hand their key presses to the main widget and retranslate themselves.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

class QAbstractButton;
class QEvent;
class QLabel;
class QPoint;
class QPushButton;

class CQtStandardDialog : public QWidget
{
    Q_OBJECT
public:
    // Connects SignalKeyPress to the parent's SlotKeyPress(int) when the parent has one.
    explicit CQtStandardDialog(QWidget *parent);
    ~CQtStandardDialog() override;

    virtual void SetLanguage(int language);
    virtual void HideDialog();

    void MoveTo(int x, int y);
    void MoveToWidget(QWidget *other);
    void SetHeight(int height);
    QPoint RightTopPosition(int dx, int dy) const;
    // Centre of the globe window plus the offset, all divided by the UI scale.
    void CenterInWindow(int dx, int dy);
    void ShowDraggable();
    // Moves to the position on the first call only.
    void ShowAt(const QPoint &position);
    // First showing centred, later ones at the remembered place; nothing while visible.
    void ShowCentered(int dx, int dy);
    bool CloseDialog();
    void SaveGeometry();
    bool RestorePosition();

    // Installs the key filter on the dialog and every child widget it has now.
    void InstallKeyFilter();
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool mVisibleBeforeEnd = false;
    int mLanguage = 0;
    int mRestoreHeight = 0;
    bool mMinimized = false;
    bool mShownOnce = false;
    bool mForwardKeys = true;
    QWidget *mParent = nullptr;
    QRect mSavedGeometry;
    QAbstractButton *mMinimizeButton = nullptr;

signals:
    void SignalKeyPress(int key);

public slots:
    void SlotMinimize();
    void SlotMaximize();

protected:
    // The key press the filter saw last and the widget it saw it at.
    const QEvent *mKeyEvent = nullptr;
    QPointer<QWidget> mKeyStop;

    // Forms built in code: the frame filling the dialog of this size, its 19-pixel headline
    // with title, fold and close buttons, and the body below it, which is returned.
    QWidget *BuildFrame(
        int width, int height, QLabel **title, QPushButton **hide, QPushButton **close);
};

// Geometry helpers acting on any widget given to them.
class CQTDialogHelper
{
public:
    // A negative width or height keeps that dimension.
    static void SetWidgetSize(QWidget *w, int width, int height);
    static void GetWidgetSize(QWidget *w, int *width, int *height);
    static void MoveWidgetTo(QWidget *w, int x, int y);
    static void MoveWidgetBy(QWidget *w, int dx, int dy);
};

// Called by the set-up of some dialogs; has no effect.
void DialogInitHook();

// The main window's list of open dialogs, which its end dialog hides and restores. Dialogs
// that other dialogs make (the login's proxy dialog) enter it through AddDialogToList; the
// main window installs the receiver, and without one nothing is listed.
using DialogListReceiver = void (*)(CQtStandardDialog *dialog);
void SetDialogListReceiver(DialogListReceiver receiver);
void AddDialogToList(QWidget *dialog);

// Attaches the shared drag handler to the widget and shows it.
void ShowDraggable(QWidget *widget);

// The message box of the program for a text written in UTF-8 (the box takes Latin-1).
void ShowMessageBoxUtf8(const char *text);

// Text colours of widgets (components 0..1, truncated to 0..255) for all colour groups.
// The lists end with a null pointer.
void SetWidgetsTextColor(QWidget **list, float r, float g, float b);
void SetWidgetTextColor(QWidget *w, float r, float g, float b);
void SetWidgetsTextWhite(QWidget **list);
void SetWidgetTextWhite(QWidget *w);
// Background (8, 118, 178).
void SetWidgetBackgroundBlue(QWidget *w);
