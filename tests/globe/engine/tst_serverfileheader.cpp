// File-service header: the bytes of a load request for the flypath list, the checksum's
// independence of the command, and names that do not fit their field.
#include "server/SServerFileHeader.h"

#include <QtTest>

#include <cstring>

class TestServerFileHeader : public QObject
{
    Q_OBJECT

private slots:
    void loadRequestBytes();
    void freshHeader();
    void commandDoesNotChangeChecksum();
    void nameLengths_data();
    void nameLengths();

private:
    static QByteArray bytes(const SServerFileHeader &h)
    {
        return QByteArray(reinterpret_cast<const char *>(h.Bytes()), 128);
    }
};

void TestServerFileHeader::loadRequestBytes()
{
    SServerFileHeader h;
    QVERIFY(h.Init(SServerFileHeader::LOAD, "abcd", "flights", "flypaths.txt"));
    // Expected bytes written out by hand from the layout.
    QByteArray expected(128, '\0');
    expected.replace(0, 4, QByteArray::fromHex("af150000"));
    expected.replace(4, 4, QByteArray::fromHex("74090000")); // 2420
    expected.replace(8, 4, QByteArray::fromHex("01000000"));
    expected.replace(16, 4, "abcd");
    expected.replace(48, 7, "flights");
    expected.replace(80, 12, "flypaths.txt");
    QCOMPARE(bytes(h).toHex(), expected.toHex());
    QCOMPARE(h.mChecksum, 394 + 753 + 1273);
}

void TestServerFileHeader::freshHeader()
{
    SServerFileHeader h;
    QByteArray expected(128, '\0');
    expected.replace(0, 4, QByteArray::fromHex("af150000"));
    QCOMPARE(bytes(h), expected);
    QCOMPARE(h.mChecksum, 0);
    QCOMPARE(h.mCommand, 0);
    // The sum runs over the names and the reserved tail, not over the command word.
    h.mCommand = 3;
    h.mReserved2[15] = 7;
    h.mUser[0] = 'a';
    h.CalcChecksum();
    QCOMPARE(h.mChecksum, 7 + 'a');
}

void TestServerFileHeader::commandDoesNotChangeChecksum()
{
    SServerFileHeader save, remove;
    QVERIFY(save.Init(SServerFileHeader::SAVE, "user\xe4", "flights", "tour.fly"));
    QVERIFY(remove.Init(SServerFileHeader::REMOVE, "user\xe4", "flights", "tour.fly"));
    QCOMPARE(save.mChecksum, remove.mChecksum);
    QCOMPARE(remove.mCommand, 3);
    // Bytes count unsigned: 0xE4 adds 228.
    QCOMPARE(save.mChecksum,
        'u' + 's' + 'e' + 'r' + 228 + 753 + 't' + 'o' + 'u' + 'r' + '.' + 'f' + 'l' + 'y');
}

void TestServerFileHeader::nameLengths_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << 0 << true;
    QTest::newRow("31 characters") << 31 << true;
    QTest::newRow("32 characters") << 32 << false;
    QTest::newRow("100 characters") << 100 << false;
}

void TestServerFileHeader::nameLengths()
{
    QFETCH(int, length);
    QFETCH(bool, accepted);
    const QByteArray name(length, 'f');
    SServerFileHeader h;
    QCOMPARE(h.Init(SServerFileHeader::REMOVE, "abcd", "flights", name.constData()), accepted);
    if (accepted) {
        QCOMPARE(QByteArray(h.mFile), name);
        QCOMPARE(h.mFile[31], '\0');
    } else {
        // A cut name would name another file; the header names none.
        QCOMPARE(h.mFile[0], '\0');
        QCOMPARE(h.mUser[0], '\0');
        QCOMPARE(h.mChecksum, 0);
    }
    QCOMPARE(h.mMagic, 5551);
}

QTEST_GUILESS_MAIN(TestServerFileHeader)
#include "tst_serverfileheader.moc"
