// Town search result: order by ranking (unsigned), listing with the cursor, rows, clearing.
#include "engine/COrtSuchErgebnis.h"
#include "server/SOrt.h"

#include <QtTest>

#include <cstring>

namespace {

// The name is copied into its own new[] buffer, so the entry does not depend on the caller's
// temporary string. The tests never delete an entry; they hand it to Append.
SOrt *record(const char *name, uint32_t ranking)
{
    SOrt *r = new SOrt;
    r->mPopulation = ranking;
    r->mName = new char[std::strlen(name) + 1];
    std::strcpy(r->mName, name);
    return r;
}

// Walks the list through the result's own cursor: GetFirst starts it over and a null from GetNext
// ends the loop, so the cursor is left at the end.
QStringList listed(COrtSuchErgebnis &result)
{
    QStringList names;
    for (SOrt *r = result.GetFirst(); r; r = result.GetNext())
        names << QString::fromLatin1(r->mName);
    return names;
}

} // namespace

class TestTownSearchResult : public QObject
{
    Q_OBJECT

private slots:
    void sortedByRanking_data();
    void sortedByRanking();
    void emptyResult();
    void setDataKeepsCopy();
    void rowsOutsideTheListGiveNull();
};

void TestTownSearchResult::sortedByRanking_data()
{
    QTest::addColumn<QList<uint>>("rankings");
    QTest::addColumn<QStringList>("order");
    // Each expected name is the position at which the entry was appended. Largest first, 300000
    // (1) comes before 12 (2) and 5 (0).
    QTest::newRow("three") << QList<uint> {5, 300000, 12} << QStringList {"1", "2", "0"};
    QTest::newRow("populations") << QList<uint> {5000, 80000, 1200} << QStringList {"1", "0", "2"};
    // As a signed 32-bit number 0x80000000 is negative, so a signed comparison would put it last
    // and give 2, 0, 1.
    QTest::newRow("top bit set is large")
        << QList<uint> {1, 0x80000000u, 2} << QStringList {"1", "2", "0"};
    QTest::newRow("one") << QList<uint> {7} << QStringList {"0"};
}

void TestTownSearchResult::sortedByRanking()
{
    QFETCH(QList<uint>, rankings);
    QFETCH(QStringList, order);
    COrtSuchErgebnis result;
    result.SetData("IMSG", 4);
    for (int i = 0; i < rankings.size(); ++i)
        result.Append(record(QByteArray::number(i).constData(), rankings[i]));
    result.Sort();
    QCOMPARE(listed(result), order);
    // Access by index has to see the same sorted order as the cursor.
    QCOMPARE(QString::fromLatin1(result.GetAt(0)->mName), order.first());
}

void TestTownSearchResult::emptyResult()
{
    COrtSuchErgebnis result;
    QVERIFY(!result.GetFirst());
    QVERIFY(!result.GetNext());
    result.Append(record("Ems", 1));
    QVERIFY(result.GetFirst());
    QVERIFY(!result.GetNext());
    // A second step past the end must stay null and not start over.
    QVERIFY(!result.GetNext());
}

void TestTownSearchResult::setDataKeepsCopy()
{
    COrtSuchErgebnis result;
    // The explicit length is needed because the bytes contain zeros; a length taken from the
    // string would stop after five.
    QByteArray message("IMSG\x0d\0\0\0", 8);
    unsigned char *copy = result.SetData(message.constData(), message.size());
    QVERIFY(copy);
    QVERIFY(copy != reinterpret_cast<const unsigned char *>(message.constData()));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(copy), 8), message);
    QCOMPARE(result.mDataSize, 8);
    // With an entry in the list, the zero count further down shows that SetData also empties the
    // list.
    result.Append(record("Bonn", 300000));
    // A new answer replaces the old one.
    QVERIFY(result.SetData("", 0));
    QCOMPARE(result.mDataSize, 0);
    QCOMPARE(result.GetCount(), 0);
    QVERIFY(!result.GetFirst());
}

void TestTownSearchResult::rowsOutsideTheListGiveNull()
{
    COrtSuchErgebnis result;
    result.Append(record("Bonn", 300000));
    QVERIFY(result.GetAt(0));
    QVERIFY(!result.GetAt(1));
    QVERIFY(!result.GetAt(-1));
}

QTEST_GUILESS_MAIN(TestTownSearchResult)
#include "tst_townsearchresult.moc"
