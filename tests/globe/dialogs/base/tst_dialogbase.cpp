// The dialog base under Xvfb: placement by the centring formula and the remembered place,
// folding, key forwarding, dragging by the shared charm, and the table and line-edit widgets
// with their sort modes.
#include "../../../ScreenTools.h"
#include "DialogTestTools.h"

#include "dialogs/base/CQtKeyboardMini.h"
#include "dialogs/base/CQtStandardDialog.h"
#include "dialogs/base/CSimpleTableWidget.h"
#include "dialogs/base/DragMoveCharm.h"
#include "dialogs/base/QLineEditFocus.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "util/GlobalValues.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>

Q_DECLARE_METATYPE(ETpxDialog)

namespace {

} // namespace

// Stands in for the main widget: receives the keys of its dialogs.
class KeyReceiver : public QWidget
{
    Q_OBJECT
public:
    // Grows over the whole run, since init() does not empty it; a test clears it before it counts
    // keys.
    QList<int> mKeys;
    QList<int> mClickedRows;
    int mSelectionChanges = 0;
public slots:
    // The code under test does not know this class, so it can reach these slots only by name
    // through the meta-object. Renaming one, or changing its parameters, cuts the connection
    // without a compile error.
    void SlotKeyPress(int key) { mKeys << key; }
    void SlotTableCellClicked(int row, int) { mClickedRows << row; }
    void SlotItemSelectionChanged() { ++mSelectionChanges; }
};

// Qt Test runs the private slots in the order of their declaration, on one object, and takes a
// slot ending in _data as the table of rows for the test of the same name. Members therefore carry
// over from test to test unless they are reset.
class TestDialogBase : public QObject
{
    Q_OBJECT

private:
    dialogtest::SBoxes mBoxes;
    // Parent of the dialogs made by dialog(). Those are held by unique_ptr inside the tests and so
    // die first, which takes them out of this widget's child list before it could delete them a
    // second time.
    KeyReceiver mMain;

    // A frameless tool dialog of the given size.
    std::unique_ptr<CQtStandardDialog> dialog(int width, int height)
    {
        auto d = std::make_unique<CQtStandardDialog>(&mMain);
        // Without a frame, pos() and geometry().topLeft() are the same point, so the tests can
        // compare either with exact pixels. Qt::Tool keeps the dialog a window of its own although
        // it has a parent. The flags are set before showing because setWindowFlags() hides a
        // visible widget.
        d->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        d->setGeometry(0, 0, width, height);
        return d;
    }

    // A wrapper of the table whose signals go to the stand-in main widget.
    std::unique_ptr<CSimpleTableWidget> wrap(QTableWidget *table)
    {
        auto wrapper = std::make_unique<CSimpleTableWidget>();
        // The owner is set ahead of Init(), so that it is known by the time the table is hooked
        // up.
        wrapper->mOwner = &mMain;
        wrapper->Init(table);
        return wrapper;
    }

    // Sends the event straight to the widget, so neither the real pointer nor the window manager
    // has a say. The local position is worked out afresh from the global one for each event,
    // because the dialog moves under the pointer during a drag.
    static void mouse(QWidget *w, QEvent::Type type, QPoint global,
        Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        // Follows Qt's convention: a move names no causing button but lists the held one, and a
        // release names its button but no longer lists it as held.
        QMouseEvent event(type, w->mapFromGlobal(global), global,
            type == QEvent::MouseMove ? Qt::NoButton : button, buttons, modifiers);
        QApplication::sendEvent(w, &event);
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy keeps signal arguments as QVariants and looks their types up by name, so the
        // enum and both pointer types must be registered before the keyboard signal's spies are
        // made.
        qRegisterMetaType<ETpxDialog>("ETpxDialog");
        qRegisterMetaType<QLineEdit *>();
        qRegisterMetaType<QPushButton *>();
        // The installed handlers keep a pointer to mBoxes, which as a member stays valid through
        // all the tests. A real box would wait for a click and stall the run.
        mBoxes.Install();
    }

    // Runs before each test and each data row. The boxes are emptied because tests compare the
    // whole list, and size and ratio are set back because centring() changes them.
    void init()
    {
        mBoxes.mTexts.clear();
        GlobalSetDevicePixelRatio(1);
        GlobalSetWindowSize(1920, 1080);
    }

    // The expected places fit half the window minus the whole-number half of the dialog, plus the
    // offset, all divided by the scale. Full HD with a 400 x 285 dialog: 960 - 200 = 760 and 540 -
    // 142 = 398.
    void centring_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<float>("scale");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("full HD") << 1920 << 1080 << 1.0f << QPoint(0, 0) << QPoint(760, 398);
        QTest::newRow("offset") << 1920 << 1080 << 1.0f << QPoint(27, -18) << QPoint(787, 380);
        // The dialog's half and the window's are both divided by the scale: (1920 - 200) / 2 = 860
        // and (1080 - 142) / 2 = 469.
        QTest::newRow("scale 2") << 3840 << 2160 << 2.0f << QPoint(0, 0) << QPoint(860, 469);
        // Shows that the offset is scaled too and fractions are dropped: (500 - 200 + 1) / 2 gives
        // 150, where an offset added after the division would give 151. Vertically (350 - 142) / 2
        // = 104.
        QTest::newRow("scale 2, odd sizes")
            << 1001 << 701 << 2.0f << QPoint(1, 0) << QPoint(150, 104);
    }

    void centring()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, windowHeight);
        QFETCH(float, scale);
        QFETCH(QPoint, offset);
        QFETCH(QPoint, topLeft);
        GlobalSetWindowSize(float(windowWidth), float(windowHeight));
        GlobalSetDevicePixelRatio(scale);
        auto d = dialog(400, 285);
        d->CenterInWindow(offset.x(), offset.y());
        QCOMPARE(d->geometry().topLeft(), topLeft);
        QCOMPARE(d->size(), QSize(400, 285));
    }

    void showCenteredRemembersThePlace()
    {
        auto d = dialog(400, 285);
        // A new dialog has no remembered place yet, so there is nothing to restore and the first
        // ShowCentered() really centres.
        QVERIFY(!d->RestorePosition());
        d->ShowCentered(0, 0);
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QCOMPARE(d->geometry().topLeft(), QPoint(760, 398));
        // Visible: neither moved nor raised.
        d->MoveTo(100, 120);
        d->ShowCentered(0, 0);
        QCOMPARE(d->geometry().topLeft(), QPoint(100, 120));
        // Closing is what stores the place, here (100, 120). The move to (0, 0) afterwards happens
        // while hidden and must not replace it, so the next showing returns to (100, 120) and not
        // to the centre.
        QVERIFY(d->CloseDialog());
        QVERIFY(!d->isVisible());
        d->MoveTo(0, 0);
        d->ShowCentered(0, 0);
        QCOMPARE(d->geometry().topLeft(), QPoint(100, 120));
        QVERIFY(d->RestorePosition());
    }

    void showAtMovesOnce()
    {
        auto d = dialog(200, 100);
        d->ShowAt(QPoint(300, 200));
        QCOMPARE(d->geometry().topLeft(), QPoint(300, 200));
        d->hide();
        // Only the first call places the dialog; a later one shows it where it was, so the point
        // (10, 10) has no effect.
        d->ShowAt(QPoint(10, 10));
        QCOMPARE(d->geometry().topLeft(), QPoint(300, 200));
        // QRect::right() is the last pixel inside, left + width - 1, hence 199 for a width of 200;
        // with the gap of 16 the result is (515, 200).
        QCOMPARE(d->RightTopPosition(16, 0), QPoint(300 + 199 + 16, 200));
    }

    void folding()
    {
        auto d = dialog(400, 285);
        d->ShowAt(QPoint(50, 60));
        d->SlotMaximize(); // unfolded: nothing
        QCOMPARE(d->height(), 285);
        // SlotMinimize() is a toggle: the first call folds to the 19 pixels of the headline, the
        // second brings back the full height at the same place.
        d->SlotMinimize();
        QCOMPARE(d->height(), 19);
        QVERIFY(d->mMinimized);
        d->SlotMinimize();
        QCOMPARE(d->height(), 285);
        QCOMPARE(d->geometry().topLeft(), QPoint(50, 60));

        // With a fold button, unfolding goes through the button so that it follows.
        QPushButton fold(d.get());
        // click() flips a checkable button before it emits clicked, so the check mark and the fold
        // state change together. If SlotMaximize() changed only the height, the button would stay
        // checked and the last test line would fail.
        fold.setCheckable(true);
        connect(&fold, &QPushButton::clicked, d.get(), &CQtStandardDialog::SlotMinimize);
        d->mMinimizeButton = &fold;
        fold.click();
        QCOMPARE(d->height(), 19);
        d->SlotMaximize();
        QCOMPARE(d->height(), 285);
        QVERIFY(!fold.isChecked());
    }

    void keysReachTheMainWidgetAndTheField()
    {
        auto d = dialog(300, 100);
        QLineEdit *edit = new QLineEdit(d.get());
        d->InstallKeyFilter();
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        mMain.mKeys.clear();
        QTest::keyClick(edit, Qt::Key_A);
        // One entry for a whole click means that the press is forwarded and the release is not.
        // The field still gets its letter, so forwarding does not swallow the key.
        QCOMPARE(mMain.mKeys, (QList<int> {Qt::Key_A}));
        QCOMPARE(edit->text(), QString("a"));
        d->mForwardKeys = false;
        QTest::keyClick(edit, Qt::Key_B);
        QCOMPARE(mMain.mKeys.size(), 1);
        QCOMPARE(edit->text(), QString("ab"));
    }

    void dialogOfADialogForwardsNowhere()
    {
        auto outer = dialog(300, 100);
        // The parent here is another dialog instead of the main widget, so the key has no receiver
        // above it and stays with the field. Declared after outer, inner is destroyed first.
        CQtStandardDialog inner(outer.get());
        QLineEdit *edit = new QLineEdit(&inner);
        inner.InstallKeyFilter();
        mMain.mKeys.clear();
        QTest::keyClick(edit, Qt::Key_C);
        QVERIFY(mMain.mKeys.isEmpty());
        QCOMPARE(edit->text(), QString("c"));
    }

    void dragging()
    {
        auto d = dialog(200, 100);
        d->ShowAt(QPoint(400, 300));
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        DragMoveCharm::Instance()->AttachTo(d.get()); // a second time: still one filter
        // The press grabs the dialog 50 pixels right of and 20 below its corner, and it keeps that
        // distance: the pointer at (481, 340) puts the corner at (431, 320).
        mouse(d.get(), QEvent::MouseButtonPress, QPoint(450, 320));
        mouse(d.get(), QEvent::MouseMove, QPoint(451, 320));
        QCOMPARE(d->pos(), QPoint(401, 300));
        mouse(d.get(), QEvent::MouseMove, QPoint(481, 340));
        QCOMPARE(d->pos(), QPoint(431, 320));
        mouse(d.get(), QEvent::MouseButtonRelease, QPoint(481, 340));
        // The helper still reports the left button as held in this move, so it is the release seen
        // before that ends the drag, not the button state of the move.
        mouse(d.get(), QEvent::MouseMove, QPoint(500, 400));
        QCOMPARE(d->pos(), QPoint(431, 320));

        // A press with a modifier, or with another button, starts nothing.
        mouse(d.get(), QEvent::MouseButtonPress, QPoint(450, 330), Qt::LeftButton,
            Qt::ControlModifier);
        // Had the press started a drag, this move by (20, 20) would have taken the dialog to (451,
        // 340).
        mouse(d.get(), QEvent::MouseMove, QPoint(470, 350));
        mouse(d.get(), QEvent::MouseButtonPress, QPoint(450, 330), Qt::RightButton);
        mouse(d.get(), QEvent::MouseMove, QPoint(470, 350));
        QCOMPARE(d->pos(), QPoint(431, 320));
    }

    void pressOnAControlIsTheControls()
    {
        auto d = dialog(200, 100);
        QPushButton *button = new QPushButton("OK", d.get());
        button->setGeometry(10, 10, 80, 30);
        d->ShowDraggable();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        const QPoint start = d->pos();
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        // The drag filter must let a press on a child control through, or buttons on a draggable
        // dialog would stop working.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(d->pos(), start);
    }

    // The forms built in code nest the same frames as the Designer forms: the dialog's layout
    // holds widget1, which holds widget, which holds widget_2 with the headline above the body.
    void codeBuiltFormsHaveTheSharedFrame_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::newRow("keyboard") << "keyboard" << QSize(420, 219);
        QTest::newRow("flypath") << "flypath" << QSize(400, 423);
    }

    void codeBuiltFormsHaveTheSharedFrame()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        std::unique_ptr<CQtStandardDialog> d;
        if (kind == "keyboard")
            d = std::make_unique<CQtKeyboardMini>(&mMain);
        else
            d = std::make_unique<CQtFlypathDialog>(&mMain);
        d->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        d->show();
        // Sizes and positions below are final only once the window has been shown and its layouts
        // have run.
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QCOMPARE(d->size(), size);

        struct Step
        {
            const char *widget;
            const char *layout;
            int margin;
        };
        // Outermost level first; the null name stands for the dialog itself, which is checked
        // without stepping inwards. The margins add up to 0 + 1 + 1 + 0 = 2 pixels on each side,
        // which gives the (2, 2) of the headline further down.
        const Step steps[] = {{nullptr, "verticalLayout", 0}, {"widget1", "verticalLayout_2", 1},
            {"widget", "verticalLayout_3", 1}, {"widget_2", "verticalLayout_4", 0}};
        QWidget *frame = d.get();
        for (const Step &step : steps) {
            if (step.widget) {
                QWidget *inner = frame->layout()->itemAt(0)->widget();
                QVERIFY(inner);
                QCOMPARE(inner->objectName(), QString(step.widget));
                // The layout's item and the widget's parent have to agree, since style sheet rules
                // and findChild() go by parents and not by layouts.
                QCOMPARE(inner->parentWidget(), frame);
                frame = inner;
            }
            QLayout *layout = frame->layout();
            QVERIFY2(layout, step.layout);
            QCOMPARE(layout->objectName(), QString(step.layout));
            QCOMPARE(layout->spacing(), 0);
            QCOMPARE(layout->contentsMargins(),
                QMargins(step.margin, step.margin, step.margin, step.margin));
        }
        QCOMPARE(frame->layout()->count(), 2);
        QWidget *headline = frame->layout()->itemAt(0)->widget();
        QWidget *body = frame->layout()->itemAt(1)->widget();
        QCOMPARE(headline->objectName(), QString("headline"));
        QCOMPARE(body->objectName(), QString("body"));
        // Two one-pixel frames around the 19-pixel headline, the body filling the rest.
        QCOMPARE(headline->mapTo(d.get(), QPoint(0, 0)), QPoint(2, 2));
        QCOMPARE(headline->size(), QSize(size.width() - 4, 19));
        QCOMPARE(body->mapTo(d.get(), QPoint(0, 0)), QPoint(2, 21));
        // The height loses two pixels at the top, two at the bottom and the 19 of the headline.
        // For the keyboard, 420 x 219 leaves a body of 416 x 196.
        QCOMPARE(body->size(), QSize(size.width() - 4, size.height() - 23));
        for (const char *name : {"WindowTitle", "hideButton", "closeButton"})
            QCOMPARE(d->findChild<QWidget *>(name)->parentWidget(), headline);
    }

    void widgetHelpers()
    {
        QWidget w;
        w.setGeometry(20, 30, 100, 50);
        CQTDialogHelper::SetWidgetSize(&w, -1, 70);
        QCOMPARE(w.geometry(), QRect(20, 30, 100, 70));
        // Only a negative value keeps its side: 0 is a size like any other.
        CQTDialogHelper::SetWidgetSize(&w, 0, -1);
        QCOMPARE(w.geometry(), QRect(20, 30, 0, 70));
        CQTDialogHelper::SetWidgetSize(&w, 100, -1);
        int width = 0;
        // A null pointer leaves out the side the caller does not want.
        CQTDialogHelper::GetWidgetSize(&w, &width, nullptr);
        QCOMPARE(width, 100);
        CQTDialogHelper::MoveWidgetBy(&w, 5, -5);
        QCOMPARE(w.pos(), QPoint(25, 25));
    }

    void textColours()
    {
        QLabel a, b;
        // The list carries no count: the null pointer at the end stops the walk and must not be
        // left out.
        QWidget *list[] = {&a, &b, nullptr};
        SetWidgetsTextColor(list, 1.0f, 0.5f, 0.0f);
        // 0.5 x 255 = 127.5 is cut to 127, not rounded. Checking the second label proves that the
        // walk goes past the first, and the checks in this test look at different palette groups,
        // so that a colour does not depend on the window being active.
        QCOMPARE(b.palette().color(QPalette::Inactive, QPalette::WindowText), QColor(255, 127, 0));
        SetWidgetTextWhite(&a);
        QCOMPARE(a.palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
        // White text brings its own ground, dark enough for a contrast of 4.5 : 1.
        QVERIFY(a.autoFillBackground());
        QVERIFY(screentest::contrast(a.palette().color(QPalette::Active, QPalette::WindowText),
                    a.palette().color(QPalette::Active, QPalette::Window))
            >= 4.5);
        SetWidgetBackgroundBlue(&a);
        QCOMPARE(a.palette().color(QPalette::Disabled, QPalette::Window), QColor(8, 118, 178));
    }

    void tableGrowsAndReadsValues()
    {
        QTableWidget table(0, 2);
        const auto owned = wrap(&table);
        CSimpleTableWidget &wrapper = *owned;
        // Writing to row 5 of an empty table makes rows 0 to 5. Only the written cell gets an
        // item; the cells between stay null, which the missing-item check below relies on.
        wrapper.SetText(5, 1, "Berlin");
        QCOMPARE(table.rowCount(), 6);
        QVERIFY(!table.item(4, 1));
        QVERIFY(!(table.item(5, 1)->flags() & Qt::ItemIsEditable));
        // Stores the number beside the visible text and also makes the cell the current one.
        wrapper.SetTextWithValue(3, 0, 42, "Drei");
        QCOMPARE(wrapper.GetItemValue(3, 0), 42);
        QCOMPARE(table.currentRow(), 3);
        QCOMPARE(table.currentColumn(), 0);
        // A cell without an item reads as 0 and reports a box. The list holds exactly one text, so
        // the reading of the filled cell before it reported nothing.
        QCOMPARE(wrapper.GetItemValue(0, 0), 0);
        QCOMPARE(mBoxes.mTexts, QStringList {"gecell=NULL!"});
        wrapper.SetNumber(1, 0, 17);
        QCOMPARE(table.item(1, 0)->text(), QString("17"));
        wrapper.Clear();
        QCOMPARE(table.rowCount(), 0);
    }

    void tableSignalsReachTheOwner()
    {
        QTableWidget table(2, 1);
        // The wrapper is a temporary and gone after this statement. The click below can therefore
        // arrive only over a connection between table and owner that does not need the wrapper to
        // live on.
        wrap(&table)->SetText(1, 0, "x");
        mMain.mClickedRows.clear();
        emit table.cellClicked(1, 0);
        QCOMPARE(mMain.mClickedRows, (QList<int> {1}));
    }

    void tableWithoutWidgetEnds()
    {
        // The caught fatal exit returns, unlike the real end of the program, so Init() goes back
        // to its caller here and both texts can be counted in their order.
        wrap(nullptr);
        // The box, then the end of the program.
        QCOMPARE(mBoxes.mTexts.size(), 2);
        QVERIFY(mBoxes.mTexts.first().contains("CSimpleTableWidget::Init Widget = NULL"));
        QVERIFY(mBoxes.mTexts.last().startsWith("FATAL "));
    }

    void sortModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("less");
        // Mode 1 compares the leading numbers, 7 < 12; as characters "7" would come after "1".
        QTest::newRow("numbers, not characters") << 1 << "7-1"
                                                 << "12-3a" << true;
        // Equal numbers must give false both ways round, as sorting needs a strict order; what
        // follows the number does not count.
        QTest::newRow("same number: equal") << 1 << "12-3a"
                                            << "12-7" << false;
        QTest::newRow("same number: equal, swapped") << 1 << "12-7"
                                                     << "12-3a" << false;
        QTest::newRow("whole text is a number") << 1 << "Titel"
                                                << "15" << true;
        QTest::newRow("no number is 0") << 1 << "15"
                                        << "Titel" << false;
        QTest::newRow("alphabetical") << 0 << "Bonn"
                                      << "Aachen" << false;
        // Capitals come before small letters, so "berlin" sorts after "Bonn" although e comes
        // before o.
        QTest::newRow("case kept") << 0 << "berlin"
                                   << "Bonn" << false;
        // Umlauts sort as their vowels, not ahead of every letter.
        QTest::newRow("Ü as U") << 0 << QStringLiteral("Überlingen") << "Aachen" << false;
        QTest::newRow("ä as a") << 0 << QStringLiteral("Bär") << "Bad" << false;
    }

    void sortModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, less);
        // The mode is static and holds for all items at once, so it is set before the comparison
        // and put back to 0 at the end.
        CG3D_TableWidgetItem::SetSortMode(mode);
        CG3D_TableWidgetItem x(0), y(1);
        x.setText(a);
        y.setText(b);
        QCOMPARE(x < y, less);
        CG3D_TableWidgetItem::SetSortMode(0);
    }

    void tableSortsByPageNumbers()
    {
        QTableWidget table(0, 1);
        const auto wrapper = wrap(&table);
        const QStringList pages {"12-3a", "7-1", "100-2", "9-4"};
        for (int i = 0; i < pages.size(); ++i)
            wrapper->SetText(i, 0, pages[i]);
        CG3D_TableWidgetItem::SetSortMode(1);
        // Sorting uses the items that SetText() made, so this also proves that they follow the
        // sort mode. Plain text order would put "100-2" first and "9-4" last.
        table.sortItems(0);
        QStringList sorted;
        for (int i = 0; i < table.rowCount(); ++i)
            sorted << table.item(i, 0)->text();
        // Put back before the comparison, because a failing QCOMPARE leaves the function at once
        // and would hand mode 1 to the tests after it.
        CG3D_TableWidgetItem::SetSortMode(0);
        QCOMPARE(sorted, (QStringList {"7-1", "9-4", "12-3a", "100-2"}));
    }

    void townSearchFieldClearsOnce()
    {
        QLineEditFocus edit;
        edit.mDialogType = ETPXDIALOG_TOWNSEARCH;
        edit.setText("Ortsname eingeben");
        QSignalSpy keyboard(&edit, &QLineEditFocus::SignalActivateKeyboard);
        // The first click removes the prompt text; the second must leave alone what the user has
        // typed since. This dialog type never asks for the on-screen keyboard.
        QTest::mouseClick(&edit, Qt::LeftButton);
        QVERIFY(edit.text().isEmpty());
        QTest::keyClicks(&edit, "Bonn");
        QTest::mouseClick(&edit, Qt::LeftButton);
        QCOMPARE(edit.text(), QString("Bonn"));
        QCOMPARE(keyboard.count(), 0);
    }

    void whiteboardFieldAsksForTheKeyboard()
    {
        QLineEditFocus edit;
        QPushButton login("Anmelden");
        edit.mDialogType = ETPXDIALOG_WHITEBOARDLOGIN;
        edit.mButton = &login;
        QSignalSpy keyboard(&edit, &QLineEditFocus::SignalActivateKeyboard);
        QTest::mouseClick(&edit, Qt::RightButton);
        QCOMPARE(keyboard.count(), 0);
        QTest::mouseClick(&edit, Qt::LeftButton);
        QCOMPARE(keyboard.count(), 1);
        // QCOMPARE takes two values of the same type, so the address of the derived field is cast
        // to the type the signal carries. The button goes along as the second argument for the
        // keyboard to use.
        QCOMPARE(keyboard.first().at(0).value<QLineEdit *>(), static_cast<QLineEdit *>(&edit));
        QCOMPARE(keyboard.first().at(1).value<QPushButton *>(), &login);
        // Focus by the tab key opens no keyboard.
        edit.setFocus(Qt::TabFocusReason);
        QCOMPARE(keyboard.count(), 1);
    }
};

// Creates the QApplication before the test object, which matters because mMain is a widget and
// cannot be built without one.
QTEST_MAIN(TestDialogBase)
#include "tst_dialogbase.moc"
