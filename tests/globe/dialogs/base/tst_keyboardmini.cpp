// The on-screen keyboard: keys act on press, shift for one letter, umlauts and the degree sign
// as Latin-1 characters, the hand-over to a password field and its button, the place
// remembered by closing, and every key's label fitting its key under the program's style.
#include "../../../ScreenTools.h"
#include "DialogTestTools.h"

#include "../../../TestFolders.h"
#include "dialogs/base/CQtKeyboardMini.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

class TestKeyboardMini : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void keysWaitForATarget();
    void shiftLabels();
    void passwordHandOver();
    void closingRemembersThePlace();
    void labelsFitTheirKeys_data();
    void labelsFitTheirKeys();

private:
    void press(const char *key) { mKeyboard->mKeys[QLatin1String(key)]->pressed(); }

    QTemporaryDir mDir;
    std::unique_ptr<CQtKeyboardMini> mKeyboard;
    QLineEdit mTarget;
};

void TestKeyboardMini::initTestCase()
{
    QVERIFY(dialogtest::loadTexts(mDir.path()));
}

void TestKeyboardMini::init()
{
    mKeyboard = std::make_unique<CQtKeyboardMini>(nullptr);
    mKeyboard->ConnectKeys();
    mTarget.clear();
    mTarget.setEchoMode(QLineEdit::Normal);
    mKeyboard->SetTarget(&mTarget, nullptr);
}

void TestKeyboardMini::cleanup()
{
    qApp->setStyleSheet(QString());
    mKeyboard.reset();
}

void TestKeyboardMini::keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("shift for one letter") << "shift a b"
                                          << "Ab";
    QTest::newRow("umlaut raised") << "shift oe ue" << QString::fromUtf8("Öü");
    QTest::newRow("sharp s stays, shift ends") << "shift sz a" << QString::fromUtf8("ßa");
    QTest::newRow("degree, space, punctuation")
        << "5 2 grad space komma punkt minus unterstrich" << QString::fromUtf8("52° ,.-_");
    QTest::newRow("backspace at the end") << "a b backspace c"
                                          << "ac";
    QTest::newRow("backspace on empty") << "backspace"
                                        << "";
    QTest::newRow("shift twice, no caps lock") << "shift shift x y"
                                               << "Xy";
}

void TestKeyboardMini::keys()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    for (const QString &k : keys.split(' '))
        press(k.toLatin1().constData());
    QCOMPARE(mKeyboard->lineEditKeyboard->text(), text);
}

void TestKeyboardMini::keysWaitForATarget()
{
    CQtKeyboardMini fresh(nullptr);
    fresh.ConnectKeys();
    fresh.mKeys[QStringLiteral("a")]->pressed();
    fresh.mKeys[QStringLiteral("backspace")]->pressed();
    fresh.mKeys[QStringLiteral("b")]->pressed();
    QVERIFY(fresh.lineEditKeyboard->text().isEmpty());
    // "Eingabe" without a button does nothing.
    fresh.SetTarget(&mTarget, nullptr);
    fresh.mKeys[QStringLiteral("a")]->pressed();
    fresh.pushButtonEingabe->click();
    QVERIFY(mTarget.text().isEmpty());
}

void TestKeyboardMini::shiftLabels()
{
    QCOMPARE(mKeyboard->mKeys["a"]->text(), QString("a"));
    QCOMPARE(mKeyboard->mKeys["ae"]->text(), QString::fromUtf8("ä"));
    press("shift");
    QCOMPARE(mKeyboard->mKeys["a"]->text(), QString("A"));
    QCOMPARE(mKeyboard->mKeys["ae"]->text(), QString::fromUtf8("Ä"));
    QCOMPARE(mKeyboard->mKeys["sz"]->text(), QString::fromUtf8("ß"));
    press("a");
    QCOMPARE(mKeyboard->mKeys["a"]->text(), QString("a"));
    // The texts follow the text table's language, which the program switches first.
    SetTextLanguage(1);
    mKeyboard->SetLanguage(1);
    SetTextLanguage(0);
    QCOMPARE(mKeyboard->pushButtonEingabe->text(), QString("Enter"));
    QCOMPARE(mKeyboard->mKeys["shift"]->text(), QString("Shift"));
}

void TestKeyboardMini::passwordHandOver()
{
    QLineEdit password;
    password.setEchoMode(QLineEdit::Password);
    password.setText("ta");
    QPushButton login;
    QSignalSpy clicked(&login, &QPushButton::clicked);
    mKeyboard->SetTarget(&password, &login);
    QCOMPARE(mKeyboard->lineEditKeyboard->echoMode(), QLineEdit::Password);
    QCOMPARE(mKeyboard->lineEditKeyboard->text(), QString("ta"));
    for (const char *k : {"f", "e", "l", "4", "2"})
        press(k);
    mKeyboard->pushButtonEingabe->click();
    QCOMPARE(password.text(), QString("tafel42"));
    QCOMPARE(clicked.count(), 1);
    // "Alles löschen" empties the input line, not the field.
    mKeyboard->buttonClearAll->pressed();
    QVERIFY(mKeyboard->lineEditKeyboard->text().isEmpty());
    QCOMPARE(password.text(), QString("tafel42"));
    // Without a target the input line is emptied and the button kept.
    press("x");
    mKeyboard->SetTarget(nullptr, nullptr);
    QVERIFY(mKeyboard->lineEditKeyboard->text().isEmpty());
    QCOMPARE(mKeyboard->mTargetButton, &login);
}

void TestKeyboardMini::closingRemembersThePlace()
{
    mKeyboard->MoveTo(120, 140);
    mKeyboard->ShowKeyboard();
    QVERIFY(QTest::qWaitForWindowExposed(mKeyboard.get()));
    mKeyboard->CloseKeyboard();
    QVERIFY(!mKeyboard->isVisible());
    mKeyboard->MoveTo(400, 400);
    mKeyboard->ShowKeyboard();
    QCOMPARE(mKeyboard->geometry().topLeft(), QPoint(120, 140));
    // Dragged away and closed with the close button: the next opening is at the old place.
    mKeyboard->MoveTo(300, 320);
    mKeyboard->closeButton->click();
    QVERIFY(!mKeyboard->isVisible());
    mKeyboard->MoveTo(400, 400);
    mKeyboard->ShowKeyboard();
    QCOMPARE(mKeyboard->geometry().topLeft(), QPoint(120, 140));
}

// Under the program's own style sheet (its button padding) each key, "Eingabe" and "Alles
// löschen" at their fixed sizes leave room for the label's width and line height in the font
// the button is drawn with (the test runs at 96 dpi, as the program's screens do).
void TestKeyboardMini::labelsFitTheirKeys_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("shift");
    QTest::newRow("German, lower case") << 0 << false;
    QTest::newRow("German, upper case") << 0 << true;
    QTest::newRow("English, upper case") << 1 << true;
}

void TestKeyboardMini::labelsFitTheirKeys()
{
    QFETCH(int, language);
    QFETCH(bool, shift);
    QFile sheet(testtools::buildPath("Sphaerix/daten/Stylesheets/main.qss"));
    QVERIFY2(sheet.open(QIODevice::ReadOnly),
        "build the program's data first (cmake --build build --target globedata)");
    qApp->setStyleSheet(QString::fromLatin1(sheet.readAll()));
    SetTextLanguage(language);
    mKeyboard->SetLanguage(language);
    SetTextLanguage(0);
    mKeyboard->SetShift(shift);
    mKeyboard->show();
    QVERIFY(QTest::qWaitForWindowExposed(mKeyboard.get()));

    std::vector<QPushButton *> buttons {mKeyboard->pushButtonEingabe, mKeyboard->buttonClearAll};
    for (const auto &k : mKeyboard->mKeys)
        buttons.push_back(k.second);
    QStringList cut;
    for (QPushButton *b : buttons) {
        const QString clipped = screentest::clippedButtonText(b, b->text(), b->objectName());
        if (!clipped.isEmpty())
            cut << clipped;
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
}

QTEST_MAIN(TestKeyboardMini)
#include "tst_keyboardmini.moc"
