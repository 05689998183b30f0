// Web pages of a clicked town: addresses by link mode and language, opened through the
// desktop services (caught here by URL handlers), and only for http and https.
#include "../../UrlCatcher.h"
#include "app/WebLookup.h"
#include "engine/CG3D_TownEngine.h"
#include "server/ServerSettings.h"
#include "util/AppTypes.h"
#include "util/CConfig.h"

#include <QDesktopServices>
#include <QtTest>

#include <cstring>

namespace {

// Builds town records, turns them into web addresses by link mode and language, and hands these to
// the desktop services, where a catcher registered as URL handler records them instead of a
// browser opening. The host settings are shared by the whole process, so they are reset before
// each test and after the last. The helper here puts a marker byte first in the label and the
// Latin-1 name behind it; at most kLabelSize - 2 bytes are copied, so the array's last byte is not
// written.
CG3D_Town town(const QByteArray &latin1Name, float lon = 0, float lat = 0, int id = 0)
{
    CG3D_Town t;
    t.mLabel[0] = char(162 + 3);
    std::strncpy(t.mLabel + 1, latin1Name.constData(), CG3D_Town::kLabelSize - 2);
    t.mLongitude = lon;
    t.mLatitude = lat;
    t.mId = id;
    return t;
}

} // namespace

class TestWebLookup : public QObject
{
    Q_OBJECT

    UrlCatcher mCatcher;

private slots:
    // The schemes that must be refused are caught too: if one slipped through, it would show up in
    // the catcher's list rather than start a program on the test machine.
    void initTestCase()
    {
        for (const char *scheme : {"http", "https", "file", "javascript", "ftp"})
            QDesktopServices::setUrlHandler(scheme, &mCatcher, "open");
    }
    // Qt Test runs this before every data row as well, so a count of one caught address refers to
    // that row alone.
    void init()
    {
        ResetServerSettings();
        mCatcher.mUrls.clear();
    }
    void cleanupTestCase() { ResetServerSettings(); }

    void addresses_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("address");
        const QByteArray muenchen = QByteArray("M\xfc"
                                               "nchen (Bayern)");
        // The name is percent-encoded from its Latin-1 bytes, so the u-umlaut is the single %FC
        // and not the UTF-8 pair %C3%BC. The addition in brackets is dropped together with the
        // blank before it.
        QTest::newRow("encyclopedia")
            << 1 << false << muenchen << QByteArray("https://de.wikipedia.org/wiki/M%FCnchen");
        QTest::newRow("encyclopedia english")
            << 1 << true << muenchen << QByteArray("https://en.wikipedia.org/wiki/M%FCnchen");
        // Blanks and tabs at the ends are trimmed away; only the inner blank becomes %20.
        QTest::newRow("search, blanks encoded")
            << 2 << false << QByteArray(" Bad Ems\t")
            << QByteArray("https://www.google.de/search?hl=de&q=Bad%20Ems");
        // English changes the host only; hl=de stays in the address.
        QTest::newRow("search english: international site")
            << 2 << true << QByteArray("Bad Ems")
            << QByteArray("https://www.google.com/search?hl=de&q=Bad%20Ems");
        // Left as they are, & would begin a parameter n=1 and # would cut off the rest as a
        // fragment, so &, = and # are all encoded.
        QTest::newRow("search: a name cannot add a parameter")
            << 2 << false << QByteArray("Rock&n=1#x")
            << QByteArray("https://www.google.de/search?hl=de&q=Rock%26n%3D1%23x");
        // Latitude comes before longitude, and the name plays no part. The floats must print in
        // short form: 13.405f is not exactly 13.405.
        QTest::newRow("map service: position, same in English")
            << 3 << true << QByteArray("Berlin")
            << QByteArray("https://maps.google.com/maps?f=q&source=s_q&hl=de&geocode=&ll=52.52,"
                          "13.405&z=14");
        // The brackets go before blanks are replaced, so no dash is left at the end.
        QTest::newRow("weather: blanks become dashes")
            << 4 << false << QByteArray("Bad Homburg (v. d. H\xf6he)")
            << QByteArray("https://www.wetter.com/wetter/Bad-Homburg");
        QTest::newRow("weather: bytes from 0x80 encoded")
            << 4 << true << QByteArray("Sankt P\xf6lten")
            << QByteArray("https://www.wetter.com/wetter/Sankt-P%F6lten");
        // Only the id counts here; addresses() gives each town the id 1.
        QTest::newRow("town page by id")
            << 5 << false << QByteArray("Berlin")
            << QByteArray("https://www.sphaerix.example/cgi-bin/towns/findtown10?id=1");
    }

    void addresses()
    {
        QFETCH(int, mode);
        QFETCH(bool, english);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, address);
        const CG3D_Town t = town(name, 13.405f, 52.52f, 1);
        QCOMPARE(WebLookupAddress(mode, english, t), address);
        QVERIFY(OpenWebAddress(WebLookupAddress(mode, english, t)));
        QCOMPARE(mCatcher.mUrls.size(), 1);
        // The browser gets the bytes as encoded, not re-encoded.
        QCOMPARE(mCatcher.mUrls.first().toEncoded(), address);
    }

    // The modes with an address are 1 to 5, so 0 and 6 are the neighbours on either side. Their
    // empty address must be turned down by OpenWebAddress as well.
    void modesWithoutAddressOpenNothing()
    {
        for (int mode : {0, 6, -1}) {
            QVERIFY(WebLookupAddress(mode, false, town("Berlin")).isEmpty());
            QVERIFY(!OpenWebAddress(WebLookupAddress(mode, false, town("Berlin"))));
        }
        QVERIFY(mCatcher.mUrls.isEmpty());
    }

    void hostsAreSettings()
    {
        CConfig config;
        config.SetString("LOOKUP_LEXICON_DE", "http://127.0.0.1:8123");
        config.SetString("LOOKUP_TOWNPAGE", "orte.example.org");
        LoadServerSettings(config);
        QCOMPARE(WebLookupAddress(1, false, town("Wien")),
            QByteArray("http://127.0.0.1:8123/wiki/Wien"));
        QCOMPARE(WebLookupAddress(5, false, town("Wien", 0, 0, 7)),
            QByteArray("https://orte.example.org/cgi-bin/towns/findtown10?id=7"));
        QVERIFY(OpenWebAddress(WebLookupAddress(1, false, town("Wien"))));
        QCOMPARE(mCatcher.mUrls.size(), 1);
    }

    void onlyHttpAndHttpsAreOpened()
    {
        // Since a setting may bring its own scheme, the address is still built for these hosts; it
        // is OpenWebAddress that has to refuse it.
        for (const char *host : {"file://", "javascript://x", "ftp://example.org"}) {
            CConfig config;
            config.SetString("LOOKUP_WEATHER", host);
            LoadServerSettings(config);
            QVERIFY2(!OpenWebAddress(WebLookupAddress(4, false, town("Wien"))), host);
        }
        // The scheme is allowed but there is no host, which is refused too.
        QVERIFY(!OpenWebAddress("https://"));
        QVERIFY(mCatcher.mUrls.isEmpty());
    }

    void emptyLabelGivesEmptyName()
    {
        // A fresh record has an empty label, without even the marker byte, and must give an empty
        // name.
        CG3D_Town t;
        QVERIFY(WebLookupName(t).isEmpty());
        // A label filling the whole array is still cut at its end.
        std::memset(t.mLabel, 'a', sizeof t.mLabel);
        // No zero byte ends this label, so the length has to come from the array's size; the name
        // is one byte shorter than the array.
        QCOMPARE(WebLookupName(t).size(), CG3D_Town::kLabelSize - 1);
    }
};

QTEST_MAIN(TestWebLookup)
#include "tst_weblookup.moc"
