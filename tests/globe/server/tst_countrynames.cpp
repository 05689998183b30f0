// Country names of the town records: every code of the server's table has a German name,
// only the first two characters count, and the names come as Latin-1.
#include "server/CountryNames.h"

#include <QtTest>

class TestCountryNames : public QObject
{
    Q_OBJECT

private slots:
    void lookups_data();
    void lookups();
    void everyServerCodeNamed();
};

void TestCountryNames::lookups_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("name");

    QTest::newRow("GM") << QByteArray("GM") << "Deutschland";
    QTest::newRow("GMX") << QByteArray("GMX") << "Deutschland";
    QTest::newRow("QQ") << QByteArray("QQ") << "???";
    QTest::newRow("TT") << QByteArray("TT") << "Ost-Timor";
    QTest::newRow("AU") << QByteArray("AU") << "Österreich";
    QTest::newRow("TP") << QByteArray("TP") << "São Tomé und Príncipe";
    QTest::newRow("UK") << QByteArray("UK") << "Großbritannien";
    QTest::newRow("XC") << QByteArray("XC") << "Golanhöhen";
    QTest::newRow("lower case") << QByteArray("gm") << "???";
    // Here the terminating zero stands where the second letter would be, so a match on the first
    // letter alone would fail this row.
    QTest::newRow("one letter") << QByteArray("G") << "???";
}

void TestCountryNames::lookups()
{
    QFETCH(QByteArray, code);
    QFETCH(QString, name);
    // The comparison is on bytes: "Österreich" has to begin with the single byte 0xD6, and a UTF-8
    // result with two bytes for that letter fails.
    QCOMPARE(QByteArray::fromStdString(GetCountryName(code.constData())), name.toLatin1());
}

void TestCountryNames::everyServerCodeNamed()
{
    const QStringList codes = QString(
        "AA AC AD AF AG AJ AL AM AN AO AQ AR AS AU AV AY BA BB BC BD BE BF BG BH BK BL BM BN BO "
        "BP BQ BR BT BU BX BY CA CB CC CD CE CF CG CH CI CJ CK CL CM CN CO CQ CR CS CT CU CV CW "
        "CY CZ DA DJ DO DQ DR EC EG EI EK EL EN ER ES ET EU FG FI FJ FK FM FO FP FS FQ FR GA GB "
        "GG GH GI GJ GK GL GM GO GP GQ GR GT GV GY GZ HA HE HK HO HR HU IC ID IM IN IP IR IS IT "
        "IV IZ JA JE JM JN JO JQ JU KE KG KN KR KS KT KU KZ LA LE LG LH LI LO LQ LS LT LU LY MA "
        "MB MC MD MF MG MH MI MK ML MM MN MO MP MQ MR MT MU MV MW MX MY MZ NC NE NF NG NH NI NL "
        "NO NP NR NS NT NU NZ PA PC PE PF PG PK PL PM PO PP PS PT PU QA RE RM RO RP RQ RS RW SA "
        "SB SC SE SF SG SH SI SK SL SM SN SO SP SR YI ME KO ST SU SS SV SW SY SX SZ TC TD TE TH "
        "TI TK TL TN TO TP TS TT TU TV TW TX TZ UG UK UP US UV UY UZ VC VE VI VM VQ WA WE WI WF "
        "WQ WS WZ XC XD YM ZA ZI")
                                  .split(' ');
    // The count guards the list itself. If a space were lost, "AA AC" would become "AAAC", still
    // be found as AA, and leave AC unchecked.
    QCOMPARE(codes.size(), 269);
    for (const QString &code : codes) {
        const std::string name = GetCountryName(code.toLatin1().constData());
        QVERIFY2(name != "???" && !name.empty(), qPrintable(code));
    }
}

QTEST_APPLESS_MAIN(TestCountryNames)
#include "tst_countrynames.moc"
