// Version comparison, catalogue texts, map ids, error texts and request building.
#include "catalogue/MapEntry.h"
#include "catalogue/ZRMapManager.h"
#include "products/NetworkErrorReport.h"
#include "products/ProduktParser.h"
#include "products/UpdateItem.h"
#include "products/VersionCompare.h"
#include "products/ZRNetworkManager.h"

#include "../../FileSizeLimit.h"

#include <QDir>
#include <QDomDocument>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <climits>

// Most tests here are tables: a _data function fills the rows and the function of the same name
// runs once per row. The tests share no members, so each can run alone and in any order.
class tst_ProductsHelpers : public QObject
{
    Q_OBJECT
private slots:
    void comparesVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // True only if a is strictly lower than b. False covers both "equal" and "higher", so the
        // rows come in reversed pairs where that matters.
        QTest::addColumn<bool>("lower");
        // As numbers 2 is below 10; compared as text, "10" would come before "2" and the answer
        // would turn round.
        QTest::newRow("numeric parts") << "1.2.3"
                                       << "1.10.0" << true;
        QTest::newRow("numeric parts reversed") << "1.10.0"
                                                << "1.2.3" << false;
        QTest::newRow("equal") << "2.0"
                               << "2.0" << false;
        // Only the parts that both versions have decide. 2 and 0 are equal here, and the extra 1
        // does not make the shorter version lower, in either direction.
        QTest::newRow("longer b") << "2.0"
                                  << "2.0.1" << false;
        QTest::newRow("longer a") << "2.0.1"
                                  << "2.0" << false;
        // An empty version is a case of its own. If it were read as 0, it would be lower than 1.0,
        // but false is expected.
        QTest::newRow("empty a") << ""
                                 << "1.0" << false;
        QTest::newRow("empty b") << "1.0"
                                 << "" << false;
        // "x" is read as 0, and 0 is below 1.
        QTest::newRow("letters count 0") << "1.x"
                                         << "1.1" << true;
        QTest::newRow("small") << "0.0.7"
                               << "0.0.12" << true;
        // The empty part keeps its place and counts 0: 1 = 1, 0 = 0, then 2 < 3. If it were
        // dropped, 2 would be compared with 0 and the result would be false.
        QTest::newRow("empty part") << "1..2"
                                    << "1.0.3" << true;
        // The first part settles it, 2 against 0, however large the later ones are.
        QTest::newRow("widened program") << "2.6.1.10047"
                                         << "0.0.5.0" << false;
    }
    void comparesVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, lower);
        QCOMPARE(compareVersions(a, b), lower);
    }

    // clear() empties the texts, the size and both marks but leaves the hash, so whoever reuses an
    // item still finds the old hash in it.
    void clearKeepsHash()
    {
        UpdateItem item;
        item.produktId = item.title = item.version = item.mapId = item.fileName = item.link
            = item.description = item.kind = item.target = QStringLiteral("x");
        item.hash = QStringLiteral("abc");
        item.size = 5;
        item.isNew = item.isUpdate = true;
        item.clear();
        QVERIFY(item.produktId.isEmpty() && item.title.isEmpty() && item.version.isEmpty()
            && item.mapId.isEmpty() && item.fileName.isEmpty() && item.link.isEmpty()
            && item.description.isEmpty() && item.kind.isEmpty() && item.target.isEmpty());
        QCOMPARE(item.hash, QStringLiteral("abc"));
        QCOMPARE(item.size, 0);
        QVERIFY(!item.isNew && !item.isUpdate);
    }

    void fixesCatalogueText_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("plain") << "Europa"
                               << "Europa";
        // Three changes in one title: the subscript 2 becomes the character U+2082, the numeric
        // entity becomes a plain hyphen, and the bold tags vanish while their text stays.
        QTest::newRow("dash and subscript")
            << "CO<sub>2</sub> &#150; <b>Ausstoß</b>" << QString::fromUtf8("CO\u2082 - Ausstoß");
        QTest::newRow("entity") << "A &amp; B"
                                << "A & B";
        // The leading space goes, and the double space and the line break each shrink to one
        // space, as in HTML.
        QTest::newRow("collapsed whitespace") << " A  B\nC"
                                              << "A B C";
        QTest::newRow("umlauts unchanged") << "Süd-Amerika (Relief)"
                                           << "Süd-Amerika (Relief)";
    }
    void fixesCatalogueText()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(fixCatalogueText(in), out);
    }

    // A title without markup must read as the same title with markup: each character alone
    // between two letters gives what the HTML reading gives.
    void plainTextReadsLikeMarkup()
    {
        QStringList differing;
        // The counter is wider than 16 bits because it has to reach 0x10000 for the loop to end.
        for (uint u = 0x20; u < 0x10000; ++u) {
            // A lone surrogate is no character, and "<" and "&" begin markup, so none of them can
            // stand in a plain title.
            if (QChar::isSurrogate(u) || u == '<' || u == '&')
                continue;
            // With a letter on each side, white space is collapsed in the middle and not trimmed
            // at an end, which would hide differences.
            const QString text = QLatin1Char('a') + QChar(u) + QLatin1Char('b');
            QTextDocument document;
            document.setHtml(text);
            if (fixCatalogueText(text) != document.toPlainText())
                differing << QStringLiteral("U+%1").arg(u, 4, 16, QLatin1Char('0'));
        }
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QLatin1Char(' '))));
    }

    void joinsTitles_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("title");
        QTest::newRow("all empty") << QStringList {"", "", ""} << "";
        // A separator appears only when something stands before it: the empty subtitle leaves no "
        // - " behind, and in the rows below a subtitle or variant alone has none at all.
        QTest::newRow("title and variant") << QStringList {"A", "", "C"} << "A | C";
        QTest::newRow("subtitle alone") << QStringList {"", "B", ""} << "B";
        QTest::newRow("all") << QStringList {"A", "B", "C"} << "A - B | C";
        QTest::newRow("variant alone") << QStringList {"", "", "C"} << "C";
    }
    void joinsTitles()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, title);
        QCOMPARE(joinMapTitle(parts[0], parts[1], parts[2]), title);
    }

    void mapIdRules()
    {
        // The key is what stands before "#"; with nothing before it, the key is empty.
        QCOMPARE(mapKeyOf("abc#3.1"), QStringLiteral("abc"));
        QCOMPARE(mapKeyOf("#abc"), QString());
        int a = -1, b = -1;
        // The part after "#" must be exactly two numbers joined by a dot, here 3 and 2. One
        // number, three numbers or a second "#" are refused below.
        QVERIFY(parseSachgruppenId("K#3.2", a, b));
        QCOMPARE(a, 3);
        QCOMPARE(b, 2);
        a = b = -1;
        QVERIFY(!parseSachgruppenId("K#3", a, b));
        QVERIFY(!parseSachgruppenId("K#3.2.1", a, b));
        QVERIFY(!parseSachgruppenId("K#a#3.2", a, b));
        // Still the value set before the three refused ids, so a failed parse leaves this output
        // alone.
        QCOMPARE(a, -1);
        QVERIFY(isThreePartId("a_b_c"));
        // Empty parts count: "a__b" splits into "a", "" and "b", which makes three, while "a__b_c"
        // makes four and is refused below.
        QVERIFY(isThreePartId("a__b"));
        QVERIFY(!isThreePartId("a_b_c_01"));
        QVERIFY(!isThreePartId("a__b_c"));
        // 0 and -1 have fixed labels, U4 and U3. The other negative page here, -7, gives "U" and
        // its absolute value, and a positive page is shown as its number.
        QCOMPARE(pageLabel(0), QStringLiteral("U4"));
        QCOMPARE(pageLabel(-1), QStringLiteral("U3"));
        QCOMPARE(pageLabel(-7), QStringLiteral("U7"));
        QCOMPARE(pageLabel(12), QStringLiteral("12"));
        // Only the last part of the key is replaced, 01 by 10; the parts before it stay.
        QCOMPARE(blendMemberKey("123456_012_03_01", 10), QStringLiteral("123456_012_03_10"));
        // The page is filled up to three characters, so 7 becomes 007. In the next line -12
        // already has three with its sign and stays as it is.
        QCOMPARE(generatedMapKey("P", 7, "7", "2"), QStringLiteral("P_007_2_01"));
        QCOMPARE(generatedMapKey("P", -12, "-12", "2"), QStringLiteral("P_-12_2_01"));
        // The lowest int has no positive counterpart in int.
        QCOMPARE(pageLabel(INT_MIN), QStringLiteral("U2147483648"));
        QCOMPARE(paddedPage(INT_MIN), QStringLiteral("-02147483648"));
        MapEntry entry;
        entry.flags = 0x40;
        // Only 0x40 is set, yet asking for 0x1 or 0x40 succeeds: 0x40 & 0x41 is not zero, and one
        // matching bit is enough.
        QVERIFY(entry.hasFlag(0x1 | 0x40));
        entry.setFlag(0x40, false);
        QVERIFY(!entry.hasFlag(0x40));
    }

    void titleWithPage()
    {
        ZRMapManager manager;
        // An unknown id has neither title nor map number, but the suffix is still built, hence the
        // space at the start. U3 is also the label that pageLabel(-1) gives. In French the result
        // is empty.
        QCOMPARE(manager.mapTitleWithPage("unbekannt"), QStringLiteral(" (Seite U3, Karte )"));
        manager.setLanguage("fr");
        QCOMPARE(manager.mapTitleWithPage("unbekannt"), QString());
        QVERIFY(!manager.mapArchiveExists("default"));
        // An empty key is not reported as missing. Nor is "default" further down, so
        // isMapMissing() is not simply the reverse of mapArchiveExists().
        QVERIFY(!manager.isMapMissing(""));
        // In a material folder that holds neither: only a real map key is missing.
        QTemporaryDir material;
        CatalogueContext context;
        context.materialPath = material.path();
        manager.setContext(context);
        QVERIFY(!manager.isMapMissing("default"));
        QVERIFY(manager.isMapMissing("123456_012_03_01"));
    }

    void mapElementRoundTrip()
    {
        MapEntry entry;
        entry.title = "Alpen";
        entry.id = "123456_012_03_01";
        entry.imageWidth = 4000;
        // 2.5 here and 0.25 below have exact binary values, so they can be compared for equality
        // after the way through text.
        entry.scaleKm = 2.5f;
        entry.hasLegend = true;
        entry.legendPositionSet = true;
        entry.legendX = 0.25;
        entry.folder = entry.id + QDir::separator();
        QDomDocument doc;
        QDomElement root = doc.createElement("scene");
        doc.appendChild(root);
        entry.writeMapElement(root);
        MapEntry read;
        // Reading takes the parent element, as writing does; both work on the "map" child inside
        // it.
        QVERIFY(read.readMapElement(root));
        QCOMPARE(read.title, entry.title);
        QCOMPARE(read.id, entry.id);
        QCOMPARE(read.imageWidth, 4000);
        QCOMPARE(read.scaleKm, 2.5f);
        QVERIFY(read.legendPositionSet);
        QCOMPARE(read.legendX, 0.25);
        QVERIFY(!read.hasRegister);
        QVERIFY(read.hasLessons); // not written, so read as present
        QCOMPARE(read.folder, entry.folder);

        // A legend without a stored position writes none, and reads back without one.
        entry.legendPositionSet = false;
        // A fresh parent, so that it holds one "map" child and not the earlier one as well.
        QDomElement second = doc.createElement("scene");
        entry.writeMapElement(second);
        QVERIFY(!second.firstChildElement("map")
                     .firstChildElement("flags")
                     .firstChildElement("legende")
                     .hasAttribute("x"));
        // Reads into the same entry, which still has the position mark from the first reading. It
        // must come out false, so reading resets what the element lacks.
        QVERIFY(read.readMapElement(second));
        QVERIFY(!read.legendPositionSet);
        QVERIFY(read.hasLegend);
    }

    void errorMessages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("message");
        const QString general = QString::fromUtf8("Möglicher Fehler in der Netzwerkverbindung. "
                                                  "Bitte überprüfen Sie Ihre Netzwerkverbindung.");
        QTest::newRow("none") << 0 << ""
                              << ""
                              << "Keine Fehler";
        // The leading "Request:" line is cut off the details, and what remains is put after
        // "Details: " and followed by two line breaks.
        QTest::newRow("404 with details")
            << 203 << "Request:\nnicht da"
            << ""
            << QString::fromUtf8("Inhaltsfehler: Der Inhalt wurde auf dem Server nicht gefunden "
                                 "(ähnlich HTTP-Fehler 404).\n\nDetails: nicht da\n\n");
        QTest::newRow("no prefix") << 500 << ""
                                   << "" << general;
        // The code is known well enough for a prefix but has no text of its own, so the general
        // text follows. The row above gets the general text without a prefix.
        QTest::newRow("prefix only") << 8 << ""
                                     << "" << QStringLiteral("Netzwerkfehler: ") + general;
        // Only the leading "Request:" goes; the lower-case one inside stays. The five line breaks
        // before "Mehr" are one from the details, two that close them and two that set off the
        // extra text.
        QTest::newRow("extra after details")
            << 5 << "Request:\nx request:\n"
            << "Mehr"
            << QString::fromUtf8("Netzwerkfehler: Die Aktion wurde abgebrochen.\n\nDetails: x "
                                 "request:\n\n\n\n\nMehr");
    }
    void errorMessages()
    {
        QFETCH(int, code);
        QFETCH(QString, details);
        QFETCH(QString, extra);
        QFETCH(QString, message);
        NetworkErrorReport report;
        report.set(code, details);
        QCOMPARE(report.message(extra), message);
    }

    void buildsRequests_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expectedUrl");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("licenseParam");
        const QString base = ZRNetworkManager::defaultContentServer() + "/vxk/xml/desktop/";
        // This kind always asks for "produkte", whatever the caller passes.
        QTest::newRow("products ignore param")
            << 7 << "x"
            << "" << base << QByteArray("liste") << QByteArray("produkte");
        QTest::newRow("list empty param") << 3 << ""
                                          << "" << base << QByteArray("liste") << QByteArray("");
        // A null parameter must give the same request as an empty one: the header is sent, with an
        // empty value.
        QTest::newRow("version null param")
            << 5 << QString() << "" << base << QByteArray("version") << QByteArray("");
        QTest::newRow("version") << 5 << "100001"
                                 << "" << base << QByteArray("version") << QByteArray("100001");
        QTest::newRow("url replaces base")
            << 5 << "1"
            << "http://127.0.0.1:1/a"
            << "http://127.0.0.1:1/a" << QByteArray("version") << QByteArray("1");
        // A kind without a request of its own gets no address and no licence headers, but the
        // headers common to all requests are still set.
        QTest::newRow("other kind") << 4 << "1"
                                    << ""
                                    << "" << QByteArray() << QByteArray();
    }
    void buildsRequests()
    {
        QFETCH(int, kind);
        QFETCH(QString, param);
        QFETCH(QString, url);
        QFETCH(QString, expectedUrl);
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, licenseParam);
        const QNetworkRequest r = ZRNetworkManager::buildRequest(kind, param, url);
        QCOMPARE(r.url().toString(), expectedUrl);
        QCOMPARE(r.rawHeader("Cache-Control"), QByteArray("no-cache"));
        QCOMPARE(r.rawHeader("X-Application-ID"), QByteArray("zrp_desktop"));
        QCOMPARE(r.rawHeader("X-Application-Version"), QByteArray("2.6.1.10047"));
        QCOMPARE(r.rawHeader("X-License-Request"), request);
        // rawHeader() returns an empty value both for a header that is empty and for one that is
        // absent, so presence is checked separately.
        QCOMPARE(r.hasRawHeader("X-License-Param"), !request.isEmpty());
        QCOMPARE(r.rawHeader("X-License-Param"), licenseParam);
        // The header above speaks to caches on the way; this attribute keeps Qt's own cache from
        // answering.
        QCOMPARE(r.attribute(QNetworkRequest::CacheLoadControlAttribute).toInt(),
            int(QNetworkRequest::AlwaysNetwork));
    }

    void savedListSurvivesAFullDisk()
    {
        // The edition and starter lists are saved through one function; on a full disk the
        // old list stays and the save fails.
        QTemporaryDir dir;
        const QString path = dir.filePath("produkte.xml");
        QDomDocument document;
        QVERIFY(document.setContent(QByteArray("<tpx><produkt id=\"1\"/></tpx>")));
        QVERIFY(saveListDocument(document, path));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray before = saved.readAll();
        // Closed before the next save, since some systems will not replace a file that is open.
        saved.close();
        QVERIFY(before.contains("produkt"));
        QVERIFY(document.setContent("<tpx>" + QByteArray(2000, ' ') + "<produkt id=\"2\"/></tpx>"));
        {
            // The limit holds until the end of this block, so the checks after it run without it.
            // If it were not active, the save could succeed and prove nothing.
            testtools::FileSizeLimit full(16);
            QVERIFY(full.active());
            QVERIFY(!saveListDocument(document, path));
        }
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), before);
        // An exact listing, so a temporary file left behind by the failed save would show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"produkte.xml"});
    }
};

QTEST_MAIN(tst_ProductsHelpers)
#include "tst_productshelpers.moc"
