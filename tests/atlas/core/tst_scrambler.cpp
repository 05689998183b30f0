#include "core/Settings.h"
#include "core/StoredTextScrambler.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestScrambler : public QObject
{
    Q_OBJECT

private slots:
    void roundTripsRandomTexts();
    void emptyAndShortTexts();
    void decodesLowerCaseAndStrayCharacters();
    void oddLengthStopsAtTheEnd();
    void oneByteKeyXorsEveryByte();
    void twoByteKeyAlternates();
    void keyStopsAtZero();
    void keyComesFromSettings();
};

void TestScrambler::roundTripsRandomTexts()
{
    QRandomGenerator generator(2024);
    const QByteArray key = defaultScramblerKey();
    QCOMPARE(key.size(), 73);
    const QRegularExpression upperHex(QStringLiteral("^[0-9A-F]*$"));
    for (int round = 0; round < 500; ++round) {
        const int n = 1 + generator.bounded(120);
        QByteArray plain(n, Qt::Uninitialized);
        for (char &c : plain)
            c = static_cast<char>(1 + generator.bounded(255));
        const QByteArray scrambled = scrambleText(plain, key);
        QCOMPARE(scrambled.size(), 2 * n + 2);
        QVERIFY(upperHex.match(QString::fromLatin1(scrambled)).hasMatch());
        QCOMPARE(unscrambleText(scrambled, key), plain);
    }
}

void TestScrambler::emptyAndShortTexts()
{
    const QByteArray key = defaultScramblerKey();
    QCOMPARE(scrambleText(QByteArray(), key), QByteArray());
    QCOMPARE(scrambleText(QByteArray("\0abc", 4), key), QByteArray());
    QCOMPARE(unscrambleText(QByteArray(), key), QByteArray());
    QCOMPARE(unscrambleText("7F", key), QByteArray());
    QCOMPARE(unscrambleText("7", key), QByteArray());
    // The plain text ends at its first zero byte.
    QCOMPARE(scrambleText(QByteArray("ab\0cd", 5), key).size(), 6);
}

void TestScrambler::decodesLowerCaseAndStrayCharacters()
{
    const QByteArray key("K");
    const QByteArray scrambled = scrambleText("Proxy-Passwort", key);
    QCOMPARE(unscrambleText(scrambled.toLower(), key), QByteArray("Proxy-Passwort"));
    // Start byte 0 and key 'K' (0x4B): "zz" counts as 00, which XORs to 'K'.
    QCOMPARE(unscrambleText("00zz", key), QByteArray("K"));
    QCOMPARE(unscrambleText("0009", key), QByteArray("B"));
    // "4B" unscrambles to a zero byte: the text ends there, the "09" behind it is not taken.
    QCOMPARE(unscrambleText("000A4B09", key), QByteArray("A"));
}

void TestScrambler::oddLengthStopsAtTheEnd()
{
    const QByteArray key("K");
    // Three characters of a heap copy with nothing readable behind them.
    const QByteArray odd = QByteArray("0004", 3);
    QCOMPARE(odd.size(), 3);
    // The unpaired "0" reads as "00": 0x00 ^ 'K' = 'K'.
    QCOMPARE(unscrambleText(odd, key), QByteArray("K"));
    const QByteArray scrambled = scrambleText("abc", key);
    QCOMPARE(unscrambleText(scrambled.left(scrambled.size() - 1), key).left(2), QByteArray("ab"));
}

void TestScrambler::oneByteKeyXorsEveryByte()
{
    const QByteArray scrambled = scrambleText("AAAA", "\x01");
    const int start = scrambled.left(2).toInt(nullptr, 16);
    const QByteArray expected
        = QByteArray::number((start ^ 1 ^ 'A') & 0xFF, 16).rightJustified(2, '0').toUpper();
    QCOMPARE(scrambled.mid(2), expected.repeated(4));
}

void TestScrambler::twoByteKeyAlternates()
{
    // By hand: start 0x5A, key "K1" (0x4B 0x31), text "ABC" (0x41 0x42 0x43):
    // 5A^4B^41 = 50, 5A^31^42 = 29, 5A^4B^43 = 52 (the key starts over for the third byte).
    QCOMPARE(unscrambleText("5A502952", "K1"), QByteArray("ABC"));
    const QByteArray scrambled = scrambleText("ABC", "K1");
    const int start = scrambled.left(2).toInt(nullptr, 16);
    const auto hex = [](int v) { return QByteArray::number(v & 0xFF, 16).rightJustified(2, '0'); };
    QCOMPARE(scrambled.mid(2).toLower(),
        hex(start ^ 0x4B ^ 0x41) + hex(start ^ 0x31 ^ 0x42) + hex(start ^ 0x4B ^ 0x43));
}

void TestScrambler::keyStopsAtZero()
{
    QCOMPARE(unscrambleText(scrambleText("secret", QByteArray("ab\0cd", 5)), "ab"),
        QByteArray("secret"));
}

void TestScrambler::keyComesFromSettings()
{
    QTemporaryDir dir;
    Settings::setSettingsFilePath(dir.filePath("zr.conf"));
    QCOMPARE(scramblerKey(), defaultScramblerKey());
    const QByteArray stored = scrambleText("pass", scramblerKey());
    {
        // As a site writes it into the file: plain text in the group "proxy".
        Settings proxy(QStringLiteral("proxy"));
        proxy.setValue("ScramblerKey", QStringLiteral("site key"));
    }
    QCOMPARE(scramblerKey(), QByteArray("site key"));
    QVERIFY(unscrambleText(stored, scramblerKey()) != QByteArray("pass"));
    QCOMPARE(unscrambleText(stored, defaultScramblerKey()), QByteArray("pass"));
}

QTEST_GUILESS_MAIN(TestScrambler)
#include "tst_scrambler.moc"
