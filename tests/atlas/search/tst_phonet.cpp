/*
 * Checks phonet() against fixed keys and against keys of other spellings, then its buffer limits
 * and its refusal of bad arguments. Most tests go through key(), which hides the byte encoding and
 * turns an error code into text. The capacity and argument tests call phonet() directly, because
 * they look at the raw buffer and the return value. Every call uses the German rules; one test
 * adds the flag for the second rule set.
 */
#include <QtTest>

#include "search/Phonet.h"

#include <QTextCodec>

// The phonet key with the German rules: the examples the key must reproduce.
class TestPhonet : public QObject
{
    Q_OBJECT

private:
    static QString key(const QString &text, int mode)
    {
        // phonet() gets Windows-1252, where ü and ß are one byte each; in UTF-8 they would take
        // two.
        const QByteArray src = QTextCodec::codecForName("Windows-1252")->fromUnicode(text);
        char dest[256] = {};
        const int n = phonet(src.constData(), dest, sizeof dest, mode);
        // An error becomes text such as "<-1>", so a failed comparison shows the code.
        if (n < 0)
            return QStringLiteral("<%1>").arg(n);
        return QTextCodec::codecForName("Windows-1252")->toUnicode(dest, n);
    }

private slots:
    void germanKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::newRow("Meier") << "Meier"
                               << "MEIA";
        QTest::newRow("Meyer") << "Meyer"
                               << "MEIA";
        QTest::newRow("Mayer") << "Mayer"
                               << "MEIA";
        QTest::newRow("Schmidt") << "Schmidt"
                                 << "SHMIT";
        QTest::newRow("Schmitt") << "Schmitt"
                                 << "SHMIT";
        QTest::newRow("Straße") << QString::fromUtf8("Straße") << "STRASE";
        QTest::newRow("Strasse") << "Strasse"
                                 << "STRASE";
        QTest::newRow("Christoph") << "Christoph"
                                   << "KRISTOF";
        QTest::newRow("Köln") << QString::fromUtf8("Köln") << "KOELN";
        QTest::newRow("München") << QString::fromUtf8("München") << "MUENCHN";
        QTest::newRow("Sankt") << "Sankt"
                               << "SNT";
        QTest::newRow("St.") << "St."
                             << "SNT";
        // Empty text is valid input: the key is empty and the return value 0, not an error.
        QTest::newRow("empty") << ""
                               << "";
    }
    void germanKeys()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        QCOMPARE(key(text, PhonetGerman), first);
    }

    void umlautsKeepTheirVowel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Müller") << QString::fromUtf8("Müller");
        QTest::newRow("Mueller") << "Mueller";
    }
    // Both spellings share one key that keeps the vowel of the umlaut.
    void umlautsKeepTheirVowel()
    {
        QFETCH(QString, text);
        // The "Müller" row compares the key with itself here, so for that row the prefix check
        // below does the work.
        QCOMPARE(key(text, PhonetGerman), key(QString::fromUtf8("Müller"), PhonetGerman));
        QVERIFY(key(text, PhonetGerman).startsWith("MUEL"));
    }

    void secondRuleSet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("second");
        QTest::newRow("Meier") << "Meier"
                               << "NEIA";
        // Here the umlaut's vowel is lost: "NILA", where the first rule set gives a key starting
        // with "MUEL".
        QTest::newRow("Müller") << QString::fromUtf8("Müller") << "NILA";
        QTest::newRow("Straße") << QString::fromUtf8("Straße") << "ZTRAZE";
    }
    void secondRuleSet()
    {
        QFETCH(QString, text);
        QFETCH(QString, second);
        // The second rule set is a flag added to the language, not a mode of its own.
        QCOMPARE(key(text, PhonetGerman | PhonetSecondRuleSet), second);
    }

    void longTextConvertsLikeShortOne()
    {
        // The space belongs to the word, so the ten single keys joined together must equal the key
        // of the whole 80-character text. A word's key may therefore not depend on its neighbours.
        const QString word = QStringLiteral("Schmidt ");
        QString longText;
        for (int i = 0; i < 10; ++i)
            longText += word;
        QVERIFY(longText.size() > 50);
        QString expected;
        for (int i = 0; i < 10; ++i)
            expected += key(word, PhonetGerman);
        QCOMPARE(key(longText, PhonetGerman), expected);
    }

    // "^^" rules append without comparing; the key still stops at len - 1.
    void keyNeverExceedsCapacity()
    {
        // 880 bytes of source, far more than the 255 characters that fit beside the terminator.
        const QByteArray src = QByteArray("UEBERUEBER ").repeated(80);
        char dest[256];
        // Filled with a non-zero byte so that strlen() finds the terminator phonet() wrote, not a
        // zero that was there before.
        std::memset(dest, 'x', sizeof dest);
        const int n = phonet(src.constData(), dest, 256, PhonetGerman);
        QVERIFY(n >= 0 && n <= 255);
        QCOMPARE(int(std::strlen(dest)), n);

        char small[4];
        // Four bytes hold three characters and the terminator, so "SHMIT" is cut to "SHM" and the
        // return value is the cut length.
        QCOMPARE(phonet("Schmidt", small, 4, PhonetGerman), 3);
        QCOMPARE(QByteArray(small), QByteArray("SHM"));
    }

    void badArguments()
    {
        // The text is there to prove that a refused call leaves the buffer untouched, without even
        // writing a terminator.
        char dest[8] = "keep";
        QCOMPARE(phonet("Meier", nullptr, 8, PhonetGerman), -1);
        QCOMPARE(phonet("Meier", dest, 0, PhonetGerman), -1);
        QCOMPARE(QByteArray(dest), QByteArray("keep"));
    }

    // The table keeps the published rules' layout: one group per first character, and the
    // first and last rules in place.
    // Spellings that sound alike share one key; "äu" is rewritten to "eu" and read again.
    void soundAlikesShareAKey_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("Häuser") << QString::fromUtf8("Häuser") << "Heuser";
        QTest::newRow("Säule") << QString::fromUtf8("Säule") << "Seule";
        QTest::newRow("Äußerung") << QString::fromUtf8("Äußerung") << "Euserung";
        QTest::newRow("Chemnitz") << "Chemnitz"
                                  << "Kemnitz";
        QTest::newRow("Philipp") << "Philipp"
                                 << "Filip";
    }
    void soundAlikesShareAKey()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        // Only equality counts; the shared key itself is not written down, so a rule change that
        // alters both keys alike still passes.
        QCOMPARE(key(a, PhonetGerman), key(b, PhonetGerman));
    }

    // A lower bound, not an exact count: it notices a table that has lost a large part of its
    // rules.
    void ruleTableShape() { QVERIFY(phonetGermanRuleCount() > 900); }
};

QTEST_GUILESS_MAIN(TestPhonet)
#include "tst_phonet.moc"
