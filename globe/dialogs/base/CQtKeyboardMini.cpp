/*
 * Builds an on-screen keyboard from one table of keys and edits a line of its own with it. The
 * constructor makes a button for each table row and files it in mKeys under the row's name; the
 * connections, captions and shift state are later set by walking the same table. Typing has no
 * effect until SetTarget has run, because mLineEdit is null before that. Keys then change only the
 * keyboard's own line, and SlotEingabeClicked carries the finished text to the target. Shift
 * counts for one character and falls back by itself.
 */
#include "dialogs/base/CQtKeyboardMini.h"

#include "util/TextTable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The name is the key in mKeys and part of the button's object name, so it must be unique: a
// second row with the same name would replace the first button in the map.
struct SKey
{
    const char *mName;
    int mX;
    int mY;
    int mWidth;
    unsigned char mChar; // 0 for the keys that write nothing
};

// Five rows as on a German keyboard; places inside the body.
const SKey kKeys[] = {
    {"grad", 0, 35, 30, 0xB0},
    {"1", 31, 35, 30, '1'},
    {"2", 62, 35, 30, '2'},
    {"3", 93, 35, 30, '3'},
    {"4", 124, 35, 30, '4'},
    {"5", 155, 35, 30, '5'},
    {"6", 186, 35, 30, '6'},
    {"7", 217, 35, 30, '7'},
    {"8", 248, 35, 30, '8'},
    {"9", 279, 35, 30, '9'},
    {"0", 310, 35, 30, '0'},
    {"sz", 341, 35, 30, 0xDF},
    {"backspace", 372, 35, 40, 0},
    {"q", 51, 66, 30, 'q'},
    {"w", 81, 66, 30, 'w'},
    {"e", 113, 66, 30, 'e'},
    {"r", 144, 66, 30, 'r'},
    {"t", 175, 66, 30, 't'},
    {"z", 206, 66, 30, 'z'},
    {"u", 237, 66, 30, 'u'},
    {"i", 268, 66, 30, 'i'},
    {"o", 299, 66, 30, 'o'},
    {"p", 330, 66, 30, 'p'},
    {"ue", 361, 66, 30, 0xFC},
    {"a", 61, 97, 30, 'a'},
    {"s", 92, 97, 30, 's'},
    {"d", 123, 97, 30, 'd'},
    {"f", 152, 97, 30, 'f'},
    {"g", 183, 97, 30, 'g'},
    {"h", 214, 97, 30, 'h'},
    {"j", 245, 97, 30, 'j'},
    {"k", 276, 97, 30, 'k'},
    {"l", 307, 97, 30, 'l'},
    {"oe", 338, 97, 30, 0xF6},
    {"ae", 369, 97, 30, 0xE4},
    {"shift", 10, 128, 61, 0},
    {"y", 71, 128, 30, 'y'},
    {"x", 102, 128, 30, 'x'},
    {"c", 133, 128, 30, 'c'},
    {"v", 164, 128, 30, 'v'},
    {"b", 195, 128, 30, 'b'},
    {"n", 226, 128, 30, 'n'},
    {"m", 257, 128, 30, 'm'},
    {"komma", 288, 128, 30, ','},
    {"punkt", 319, 128, 30, '.'},
    {"minus", 350, 128, 30, '-'},
    {"unterstrich", 381, 128, 30, '_'},
    {"space", 113, 160, 271, ' '},
};

// Picks the keys whose caption changes with shift. 0xDF is left out with the digits and signs, as
// Latin-1 has no capital for it.
bool IsLetterKey(const SKey &k)
{
    return (k.mChar >= 'a' && k.mChar <= 'z') || k.mChar == 0xE4 || k.mChar == 0xF6
        || k.mChar == 0xFC;
}

// Latin-1 keeps the capital umlauts 0x20 below the small ones, so 0xE4 becomes 0xC4. Any character
// without a capital here comes back unchanged, which lets AddKeyChar pass everything through.
unsigned char Raised(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 'a' + 'A');
    if (c == 0xE4 || c == 0xF6 || c == 0xFC)
        return static_cast<unsigned char>(c - 0x20);
    return c;
}

// A free function has no tr() of its own, so the class name is given as the translation context.
QString keyboardTr(const char *text)
{
    return QCoreApplication::translate("CQtKeyboardMini", text);
}

// The two keys without a character must be caught by name first; the last line would give them a
// null character as caption. Letters come out as capitals here, until SetShift sets them to the
// current state.
QString FormText(const SKey &k)
{
    const QString name = QString::fromLatin1(k.mName);
    if (name == "backspace")
        return QStringLiteral("<-");
    if (name == "shift")
        return keyboardTr("Umsch.");
    if (name == "space")
        return QString();
    return QString(QChar(Raised(k.mChar)));
}

} // namespace

CQtKeyboardMini::CQtKeyboardMini(QWidget *parent)
    : CQtStandardDialog(parent)
{
    setObjectName(QStringLiteral("CQtKeyboardMini"));
    // BuildFrame fills the title and headline button pointers, which ApplyFormTexts and
    // ConnectKeys use without a check.
    QWidget *body = BuildFrame(420, 219, &WindowTitle, &hideButton, &closeButton);
    lineEditKeyboard = new QLineEdit(body);
    lineEditKeyboard->setObjectName(QStringLiteral("lineEditKeyboard"));
    lineEditKeyboard->setGeometry(24, 10, 281, 20);
    pushButtonEingabe = new QPushButton(body);
    pushButtonEingabe->setObjectName(QStringLiteral("pushButtonEingabe"));
    pushButtonEingabe->setGeometry(314, 10, 91, 23);
    QFont small = font();
    small.setPointSize(11);
    for (const SKey &k : kKeys) {
        auto *key = new QPushButton(body);
        key->setObjectName(QStringLiteral("key_") + QLatin1String(k.mName));
        key->setGeometry(k.mX, k.mY, k.mWidth, 30);
        key->setMinimumHeight(30);
        // Without this a press on a key would take the focus away from the input line.
        key->setFocusPolicy(Qt::NoFocus);
        if (k.mChar == ' ' || QLatin1String(k.mName) == QLatin1String("shift"))
            key->setFont(small);
        mKeys[QLatin1String(k.mName)] = key;
    }
    buttonClearAll = new QPushButton(body);
    buttonClearAll->setObjectName(QStringLiteral("buttonClearAll"));
    buttonClearAll->setGeometry(10, 160, 101, 30);
    buttonClearAll->setFont(small);
    // The keys keep their fixed small sizes: the program's button padding would leave a
    // 30-pixel key too little room for its letter.
    body->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    mMinimizeButton = hideButton;
    ApplyFormTexts();
}

// Overwrites the letters with capitals whatever mShift says, so SetShift has to follow wherever
// the captions must match the state.
void CQtKeyboardMini::ApplyFormTexts()
{
    setWindowTitle(keyboardTr("Dialog"));
    WindowTitle->setText(keyboardTr("Tastatur"));
    pushButtonEingabe->setText(keyboardTr("Eingabe"));
    buttonClearAll->setText(keyboardTr("Alles l\u00f6schen"));
    for (const SKey &k : kKeys)
        mKeys[QLatin1String(k.mName)]->setText(FormText(k));
}

void CQtKeyboardMini::ConnectKeys()
{
    // The guard lets this method run again: a second set of connections would type each character
    // twice. The shift reset and the window flags below are applied on each call.
    if (!mKeysConnected) {
        mKeysConnected = true;
        for (const SKey &k : kKeys) {
            QPushButton *key = mKeys[QLatin1String(k.mName)];
            if (k.mChar) {
                const unsigned char c = k.mChar;
                connect(key, &QPushButton::pressed, this, [this, c] { AddKeyChar(c); });
            }
        }
        connect(mKeys["shift"], &QPushButton::pressed, this, &CQtKeyboardMini::SlotKey_shift);
        connect(
            mKeys["backspace"], &QPushButton::pressed, this, &CQtKeyboardMini::SlotKey_backspace);
        connect(buttonClearAll, &QPushButton::pressed, this, &CQtKeyboardMini::SlotClearAll);
        connect(
            pushButtonEingabe, &QPushButton::clicked, this, &CQtKeyboardMini::SlotEingabeClicked);
        connect(hideButton, &QPushButton::clicked, this, &CQtStandardDialog::SlotMinimize);
        connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    }
    SetShift(false);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
}

void CQtKeyboardMini::SetLanguage(int language)
{
    CQtStandardDialog::SetLanguage(language);
    mKeys["shift"]->setText(QString::fromUtf8(GetText(2501)));
    buttonClearAll->setText(QString::fromUtf8(GetText(2502)));
    WindowTitle->setText(QString::fromUtf8(GetText(2500)));
    pushButtonEingabe->setText(QString::fromUtf8(GetText(2503)));
}

// The widgets are only pointed to, so a target must be replaced here before it is destroyed.
// Without a target the input line can still be typed in, but SlotEingabeClicked stops at the
// missing edit although the old button is still known.
void CQtKeyboardMini::SetTarget(QLineEdit *target, QPushButton *button)
{
    mTargetEdit = target;
    mLineEdit = lineEditKeyboard;
    if (target) {
        // A password field stays hidden on the keyboard's line as well.
        mLineEdit->setEchoMode(target->echoMode());
        mLineEdit->setText(target->text());
        mTargetButton = button;
    } else {
        mLineEdit->clear();
    }
}

void CQtKeyboardMini::ShowKeyboard()
{
    RestorePosition();
    mKeys["a"]->clearFocus();
    ShowDraggable();
    raise();
}

void CQtKeyboardMini::CloseKeyboard()
{
    SaveGeometry();
    CloseDialog();
}

void CQtKeyboardMini::SetShift(bool on)
{
    mShift = on;
    for (const SKey &k : kKeys)
        if (IsLetterKey(k))
            mKeys[QLatin1String(k.mName)]->setText(QString(QChar(on ? Raised(k.mChar) : k.mChar)));
}

// After shift, 0xFC is raised to 0xDC and SetShift(false) turns the captions back. A digit is
// written unchanged but uses up the shift too.
void CQtKeyboardMini::AddKeyChar(unsigned char c)
{
    if (!mLineEdit)
        return;
    const bool shifted = mShift;
    if (shifted)
        c = Raised(c);
    mLineEdit->setText(mLineEdit->text() + QChar(c));
    if (shifted)
        SetShift(false);
}

// Not a toggle: a second press keeps shift on until a character is typed.
void CQtKeyboardMini::SlotKey_shift()
{
    SetShift(true);
}

void CQtKeyboardMini::SlotKey_backspace()
{
    // chopped(1) needs at least one character, hence the test for empty text.
    if (mLineEdit && !mLineEdit->text().isEmpty())
        mLineEdit->setText(mLineEdit->text().chopped(1));
}

void CQtKeyboardMini::SlotClearAll()
{
    if (mLineEdit)
        mLineEdit->clear();
}

void CQtKeyboardMini::SlotEingabeClicked()
{
    if (!mTargetButton || !mTargetEdit)
        return;
    // The text must be in place before the click, since the button's handlers run inside click().
    mTargetEdit->setText(mLineEdit->text());
    mTargetButton->click();
}

void CQtKeyboardMini::changeEvent(QEvent *event)
{
    CQtStandardDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ApplyFormTexts();
        // Brings the letters back to the shift state that ApplyFormTexts has just overwritten.
        SetShift(mShift);
    }
}
