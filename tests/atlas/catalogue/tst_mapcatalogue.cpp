// The map catalogue with a small catalogue file: titles with page, favourites and history,
// map information files, the loaded map record and the topic catalogues.
#include "catalogue/Map.h"
#include "catalogue/MapObjectInfo.h"
#include "catalogue/SGCatalog.h"
#include "catalogue/VZCatalog.h"
#include "catalogue/ZRMapManager.h"
#include "core/Settings.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {
// The fixed length matters: six digits and an underscore put the page number at character 7 of a
// map key, where favouritesGroupByDoublePage cuts it out with mid(7, 3).
const QString Product = QStringLiteral("777001");

// The title goes in twice, as the map's title and in its subtopic. The four values are filled in
// by one arg call, so a percent sign within one of them is not taken for a further place marker.
QString karte(const QString &id, const QString &title, const QString &page, const QString &figure)
{
    return QStringLiteral("<karte><ZRKART_ID>%1</ZRKART_ID><titel>%2</titel><seite>%3</seite>"
                          "<abbildung>%4</abbildung><unterthema>Sub %2</unterthema></karte>")
        .arg(id, title, page, figure);
}

// Makes the missing parent folders first and replaces a file that already exists. A failed QVERIFY
// leaves only this helper: the test is marked as failed, but the caller runs on. The file is
// closed on return, so the caller can read it at once.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

// QTest::addColumn and QFETCH carry the records through the meta type system, so the type has to
// be declared there, outside any namespace and before mapObjectRecordsCompare_data uses it.
Q_DECLARE_METATYPE(MapObjectInfo)

class tst_MapCatalogue : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Path of the twelve-map catalogue that initTestCase writes and load() falls back to. The
    // tests share it, so one that needs other maps writes its own file.
    QString m_catalogue;

    // Root folder for the map files. No set-up step creates it; framesBeforeSvgAreDropped puts
    // files below it through writeFile.
    QString material() const { return m_dir.filePath("Material"); }

    // The context is set before loading, and the spy exists before loadCatalogue, so a signal sent
    // during that call is counted too. Otherwise the event loop runs for up to 20 seconds. True
    // means that the finished signal came, not that any map was read; a timeout gives false.
    bool load(ZRMapManager &manager, const QString &catalogue = QString(),
        const QString &pageThumbnails = QString())
    {
        CatalogueContext context;
        context.productId = Product;
        context.materialPath = material();
        context.pageThumbnailFolder = pageThumbnails;
        manager.setContext(context);
        QSignalSpy finished(&manager, &ZRMapManager::signalMapManagerFinished);
        manager.loadCatalogue(catalogue.isEmpty() ? m_catalogue : catalogue);
        return finished.count() == 1 || finished.wait(20000);
    }

    QString key(int n) const
    {
        // Pads the page to three digits: key(7) gives "777001_007_01_01".
        return QStringLiteral("%1_%2_01_01").arg(Product).arg(n, 3, 10, QLatin1Char('0'));
    }

    // A register hit as the result table hands it to the map view.
    static MapObjectInfo registerHit()
    {
        MapObjectInfo place;
        place.id = 186;
        place.name = QString::fromUtf8("Łódź");
        place.mapId = "900100_010_01_01";
        place.text = "2145,1462 2169,1462 2169,1486";
        // The same three corners as in the text, as points, so that a comparison row can move or
        // drop one of them.
        place.outline << QPointF(2145, 1462) << QPointF(2169, 1462) << QPointF(2169, 1486);
        place.x = 2157.25;
        place.y = 1474.5;
        return place;
    }

private slots:
    void initTestCase()
    {
        // Has to come before the first manager or Settings object, so that the stored lists land
        // in the temporary folder. All tests share this one file, and what one test saves a later
        // one can load.
        Settings::setSettingsFilePath(m_dir.filePath("kartovia.conf"));
        QString maps;
        // Map n lies on page n, and each has figure 2. Twelve maps are enough for the eleven
        // different ones that the history test adds.
        for (int n = 1; n <= 12; ++n)
            maps += karte(key(n), QStringLiteral("Karte %1").arg(n), QString::number(n), "2");
        m_catalogue = m_dir.filePath("zr1_" + Product + ".xml");
        writeFile(m_catalogue, ("<?xml version=\"1.0\"?><tpx>" + maps + "</tpx>").toUtf8());
    }

    // Runs after each test and each data row, also after a failed one. The managers are locals of
    // the tests, so the current pointer must not outlive them into the next test.
    void cleanup() { ZRMapManager::setCurrent(nullptr); }

    void titleWithPage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        // The part from "#" on does not hinder the lookup: the title, page 7 and figure 2 are
        // those of the plain key.
        QTest::newRow("de") << "de" << key(7) + "#3.1"
                            << "Karte 7 (Seite 7, Karte 2)";
        QTest::newRow("en") << "en" << key(7) << "Karte 7 (Page 7, Map 2)";
        // A language other than the two above gets the bare title, without page and figure.
        QTest::newRow("fr") << "fr" << key(7) << "Karte 7";
        // An id that is not in the catalogue still gives the German pattern, with an empty title
        // and figure and "U3" in place of the page.
        QTest::newRow("unknown") << "de"
                                 << "gibtsnicht"
                                 << " (Seite U3, Karte )";
    }

    void titleWithPage()
    {
        QFETCH(QString, language);
        QFETCH(QString, id);
        QFETCH(QString, title);
        ZRMapManager manager;
        QVERIFY(load(manager));
        // The language is set after loading, so the title has to be put together when it is asked
        // for, not when the catalogue is read.
        manager.setLanguage(language);
        QCOMPARE(manager.mapTitleWithPage(id), title);
        // MapExt is given only an id and no manager, so the current manager has to be set before
        // the record is made.
        ZRMapManager::setCurrent(&manager);
        MapExt map(id);
        // The record's own title is compared only for ids the manager knows; the others are
        // checked through the manager alone.
        if (manager.contains(id))
            QCOMPARE(map.titleWithPage(), title);
    }

    void historyKeepsTenNewest()
    {
        ZRMapManager manager;
        QVERIFY(load(manager));
        QSignalSpy changed(&manager, &ZRMapManager::historyChanged);
        // Eleven additions to a list of ten: key(1) drops out, and the rest stand newest first,
        // from key(11) down to key(2). Each addition sends one signal, also the one that pushes an
        // entry out.
        for (int n = 1; n <= 11; ++n)
            manager.addToHistory(key(n));
        QStringList expected;
        for (int n = 11; n >= 2; --n)
            expected << key(n);
        QCOMPARE(manager.history(), expected);
        QCOMPARE(changed.count(), 11);
        // The "default" id is not a map to return to, and the part after "#" does not disguise it:
        // the list stays as it was.
        manager.addToHistory("default#1.2");
        QCOMPARE(manager.history(), expected);
    }

    // Showing a map again adds a second entry rather than moving the first one to the front.
    void historyKeepsRepeats()
    {
        ZRMapManager manager;
        QVERIFY(load(manager));
        manager.addToHistory(key(1));
        manager.addToHistory(key(2));
        manager.addToHistory(key(1));
        QCOMPARE(manager.history(), QStringList({key(1), key(2), key(1)}));
    }

    void favouritesSurviveRestart()
    {
        {
            ZRMapManager manager;
            QVERIFY(load(manager));
            // Favourites are kept without the part from "#" on. The later key(9) is therefore the
            // same map and adds nothing, which leaves two entries.
            manager.addFavorite(key(9) + "#2.1");
            manager.addFavorite(key(3));
            manager.addFavorite(key(9));
            manager.addToHistory(key(5));
            // Equal page parts (characters 11 to 15) keep the order of adding.
            QCOMPARE(manager.favorites(), QStringList({key(9), key(3)}));
            // The first manager writes its lists here and is gone at the end of the block, so the
            // second one can know them only from the settings.
            manager.saveLists();
        }
        // A stored "default" is dropped from the history on loading.
        {
            // Overwrites the stored history behind the manager's back. The block ends the Settings
            // object before the next manager loads.
            Settings settings("maps");
            settings.beginGroup(Product);
            settings.setValue("verlauf", QStringList({key(5), "default"}));
        }
        ZRMapManager again;
        QVERIFY(load(again));
        QCOMPARE(again.favorites(), QStringList({key(9), key(3)}));
        QCOMPARE(again.history(), QStringList({key(5)}));
        // The question, too, ignores the part after "#".
        QVERIFY(again.isFavorite(key(3) + "#1.1"));
        QSignalSpy changed(&again, &ZRMapManager::favoritesChanged);
        // Removing an entry that is not in the list still sends the changed signal once.
        again.removeFavorite("fehlt");
        QCOMPARE(changed.count(), 1);
    }

    // Favourites run by double page (maps on none first), each double page's maps by their
    // part after the page, equal parts in the order they were added.
    void favouritesGroupByDoublePage()
    {
        const auto id = [](const char *rest) { return Product + QLatin1Char('_') + rest; };
        // Pages 13 and 14 form one double page, 19 and 20 another, and page 15 belongs to none.
        // Only the map in a has a different part after the page, 02_01 instead of 01_01.
        const QString a = id("013_02_01");
        const QString b = id("013_01_01");
        const QString c = id("014_01_01");
        const QString d = id("015_01_01");
        const QString e = id("019_01_01");
        const QString f = id("020_01_01");
        QString maps;
        for (const QString &key : {a, b, c, d, e, f})
            maps += karte(key, key, key.mid(7, 3), "1");
        const QString catalogue = m_dir.filePath("doppelseiten/zr1_" + Product + ".xml");
        writeFile(catalogue, ("<?xml version=\"1.0\"?><tpx>" + maps + "</tpx>").toUtf8());
        const QString thumbnails = m_dir.filePath("doppelseiten/ThumbnailsSeiten");
        // The double pages are known from the thumbnails' file names alone: S_777001_013_014 gives
        // the group 777001_013_014. The content is no picture and need not be one.
        writeFile(thumbnails + "/S_" + Product + "_013_014.ialpha", "x");
        writeFile(thumbnails + "/S_" + Product + "_019_020.ialpha", "x");
        ZRMapManager manager;
        QVERIFY(load(manager, catalogue, thumbnails));
        QCOMPARE(manager.groupText(c), Product + "_013_014");
        QCOMPARE(manager.groupText(d), QString());
        // The settings file is shared, so favourites stored by an earlier test may have been
        // loaded. They would mix with the order checked below.
        for (const QString &key : manager.favorites())
            manager.removeFavorite(key);
        for (const QString &key : {e, d, a, f, c, b})
            manager.addFavorite(key);
        // Map d is on no double page and comes first. On 13/14, c and b share part 01_01 and keep
        // the order of adding, c before b, while a with 02_01 follows. On 19/20, e and f are equal
        // and e was added first.
        QCOMPARE(manager.favorites(), QStringList({d, c, b, a, e, f}));
    }

    void mapInfoFile()
    {
        const QString ini = m_dir.filePath("K_test.ini");
        writeFile(ini, "# SVG\t5\t6\nSVG\t1200\nSVG\t1200\t800\nSCALE\t50000\t100\nVERSION\t2.1\n");
        // The size reader looks for "SVG" anywhere, comments included.
        QCOMPARE(readSvgSize(ini), QPointF(5, 6));
        // The factor is image pixels per SVG unit, here 2. The length of 50000 comes back as 50
        // kilometres, and the bar of 100 units as 200 pixels.
        const auto scale = readScale(ini, 2400.0f / 1200.0f);
        QCOMPARE(scale.first, 50.0f);
        QCOMPARE(scale.second, 200);
        QCOMPARE(readVersionLine(ini), QStringLiteral("VERSION\t2.1"));
        // A missing file gives -1 for both sides, not a size of zero.
        QCOMPARE(readSvgSize(m_dir.filePath("fehlt.ini")), QPointF(-1, -1));
        // The material comes from Windows: an umlaut is one Windows-1252 byte.
        const QString ansi = m_dir.filePath("K_ansi.ini");
        writeFile(ansi, "VERSION\t2.1 M\xe4rz\r\n");
        // The carriage return before the line feed must not stay at the end of the line.
        QCOMPARE(readVersionLine(ansi), QString::fromUtf8("VERSION\t2.1 M\u00e4rz"));
    }

    // A scale bar length that no int holds gives no scale bar, not a wrapped pixel count.
    void scaleLengthOutOfRange_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<float>("factor");
        QTest::addColumn<float>("kilometres");
        QTest::addColumn<int>("pixels");
        // 1 metre is 0.001 kilometres, and 1000 units times 2 give 2000 pixels.
        QTest::newRow("in range") << QByteArray("SCALE\t1\t1000") << 2.0f << 0.001f << 2000;
        QTest::newRow("beyond int")
            << QByteArray("SCALE\t1\t99999999999999999999") << 1.5f << -1.0f << -1;
        // The number itself still fits into an int; only the product, 4,000,000,000, passes the
        // limit of 2,147,483,647. The range therefore has to be checked after multiplying.
        QTest::newRow("beyond int by the factor")
            << QByteArray("SCALE\t1\t2000000000") << 2.0f << -1.0f << -1;
        // The exponent form is read as a number as well: -3,000,000,000 lies below the smallest
        // int.
        QTest::newRow("below int") << QByteArray("SCALE\t1\t-3e9") << 1.0f << -1.0f << -1;
    }

    void scaleLengthOutOfRange()
    {
        QFETCH(QByteArray, line);
        QFETCH(float, factor);
        const QString ini = m_dir.filePath("K_scale.ini");
        writeFile(ini, line + "\n");
        const auto scale = readScale(ini, factor);
        QTEST(scale.first, "kilometres");
        QTEST(scale.second, "pixels");
    }

    void framesBeforeSvgAreDropped()
    {
        ZRMapManager manager;
        QVERIFY(load(manager));
        const QString page = Product + "_010_011";
        const QString folder = material() + "/" + page;
        // An index of 2400 x 1600 pixels: type tag and the first size pair of the header.
        QByteArray idx(96, '\0');
        memcpy(idx.data(), "JIDX", 4);
        // Width at byte 16 and height at byte 20, both little endian whatever the machine.
        // Together with the SVG size of 1200 x 800 they give a factor of 2 in both directions.
        qToLittleEndian<qint32>(2400, idx.data() + 16);
        qToLittleEndian<qint32>(1600, idx.data() + 20);
        writeFile(folder + "/K_" + page + ".idx", idx);
        // The frame of key(1) stands before the SVG line, when no factor is known yet, and the
        // commented one is no frame. The last line mixes in an empty field, a point with a third
        // number and a field without a comma.
        writeFile(folder + "/K_" + page + ".ini",
            ("FRAME\t" + key(1) + "\t1,1\t2,2\n# FRAME\tkommentar\t1,1\nSVG\t1200\t800\nFRAME\t"
                + key(2) + "\t100,50\t\t300,200,9\t7\n")
                .toUtf8());
        const QMap<QString, MapFrame> frames = manager.readFrames(page);
        QCOMPARE(frames.keys(), QStringList({key(2)}));
        const MapFrame frame = frames.value(key(2));
        // 100,50 doubles to 200,100 and 300,200 to 600,400. The third number is ignored, and the
        // empty field and the lone 7 give no point.
        QCOMPARE(frame.points, QList<QPointF>({QPointF(200, 100), QPointF(600, 400)}));
        // The box around the two points: 600 - 200 = 400 wide and 400 - 100 = 300 high.
        QCOMPARE(frame.bounds, QRectF(200, 100, 400, 300));
        // The information file holds no title; this one comes from the loaded catalogue by the
        // map's key.
        QCOMPARE(frame.title, QStringLiteral("Karte 2"));
        QVERIFY(!frame.present);
    }

    void viewStateFromScene_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("hasView");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<bool>("hasLayers");
        QTest::addColumn<QStringList>("layers");
        // The layer names are separated by double underscores, so four in a row enclose an empty
        // name, which is kept. The view counts as relative although rel is "0", while the rows
        // without that attribute give false.
        QTest::newRow("full") << "<mapInfo mapId=\"%1\"><view rel=\"0\" zoom=\"0.5\" x1=\"0.25\" "
                                 "y1=\"0.75\" colored=\"1\"/>"
                                 "<ebenen>A__B____C</ebenen></mapInfo>"
                              << true << 0.5 << true << true << QStringList({"A", "B", "", "C"});
        // An empty layer element still counts as stored layers and holds one empty name. Without a
        // view element the zoom stays at 1.
        QTest::newRow("without view") << "<mapInfo mapId=\"%1\"><ebenen></ebenen></mapInfo>"
                                      << false << 1.0 << false << true << QStringList({""});
        // For a map that is not in the catalogue the view is still taken over, but its layers are
        // not.
        QTest::newRow("unknown map")
            << "<mapInfo mapId=\"nix\"><view zoom=\"2\"/><ebenen>A</ebenen></mapInfo>" << true
            << 2.0 << false << false << QStringList();
    }

    void viewStateFromScene()
    {
        QFETCH(QString, xml);
        QFETCH(bool, hasView);
        QFETCH(double, zoom);
        QFETCH(bool, relative);
        QFETCH(bool, hasLayers);
        QFETCH(QStringList, layers);
        ZRMapManager manager;
        QVERIFY(load(manager));
        ZRMapManager::setCurrent(&manager);
        QDomDocument doc;
        // The row with the unknown map has no place marker; arg then leaves the text unchanged and
        // merely prints a warning.
        QVERIFY(doc.setContent(xml.arg(key(4))));
        MapExt map;
        map.readViewState(doc.documentElement());
        QCOMPARE(map.hasStoredView(), hasView);
        QCOMPARE(map.storedView().zoom, zoom);
        QCOMPARE(map.storedView().relative, relative);
        QCOMPARE(map.hasStoredLayers(), hasLayers);
        QCOMPARE(map.storedLayers(), layers);
    }

    void mapRecordWithoutEntry()
    {
        // No manager is current here, since cleanup clears it after each test. The record has to
        // answer with neutral values: a size of -1, a factor of 1 and an empty id for an index
        // outside the list.
        MapExt map;
        QCOMPARE(map.mapId(), QStringLiteral("default"));
        QCOMPARE(map.imageSize(), QSize(-1, -1));
        QCOMPARE(map.blendMapIds(), QStringList({"default"}));
        QCOMPARE(map.blendMapId(-1), QString());
        QCOMPARE(map.scaleFactor(), 1.0);
    }

    void unsafeKeysNameNoFile()
    {
        // A step to the parent folder, a backslash or a control character in the key gives an
        // empty path. The plain key gives a path even though no such file was written.
        QCOMPARE(mapFilePath(material(), "../x", MapInfoPath), QString());
        QCOMPARE(mapFilePath(material(), "a\\b", LayerFilePath), QString());
        QCOMPARE(mapFilePath(material(), "a\x01", LayerFilePath), QString());
        QVERIFY(!mapFilePath(material(), "ok", LayerFilePath).isEmpty());
    }

    void indexTopics()
    {
        const QString path = m_dir.filePath("vz/vz_titel.txt");
        // The comment line does not count, and the last line is dropped because its colour has two
        // parts instead of three. Two entries remain, with indexes 0 and 1.
        writeFile(
            path, "# Kommentar\na\t100,200,255\tKlima\t1\nb\t0,0,0\tBoden\t0\nc\t1,2\tKaputt\t3\n");
        VZCatalog vz;
        vz.load(path);
        QVERIFY(vz.loaded);
        QCOMPARE(vz.entries().size(), size_t(2));
        QCOMPARE(vz.name(0), QStringLiteral("Klima"));
        // The colour is darkened to four fifths of the listed one: 100, 200, 255 become 80, 160,
        // 204.
        QCOMPARE(vz.color(0), QColor(80, 160, 204));
        // This list counts the entries from 1, unlike name() and color(), and gives the number in
        // the last column.
        QCOMPARE(vz.list().value(1), 1);
        QCOMPARE(vz.list().value(2), 0);
        QCOMPARE(vz.topicIndex("Boden"), 1);
        // The first question for an empty topic adds the entry for maps without a main topic at
        // index 2; the second one finds it again instead of adding another.
        QCOMPARE(vz.topicIndex(""), 2);
        QCOMPARE(vz.topicIndex(""), 2);
        QCOMPARE(vz.name(2), QStringLiteral("Kein Hauptthema"));
        // Names are compared with case, so "klima" is not the entry "Klima" and gets the next
        // index.
        QCOMPARE(vz.topicIndex("klima"), 3);
        QCOMPARE(vz.name(-1), QString());
    }

    // Topic icons come only from the list's own folder: a name that climbs out of it, or an
    // absolute one, opens no picture, while the entry itself is still made.
    void topicIconsStayBesideTheList()
    {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(QDir().mkpath(m_dir.filePath("icons")));
        QVERIFY(picture.save(m_dir.filePath("outside.png")));
        // The picture inside the folder shows that icons are read at all; otherwise the empty
        // icons of the other two entries would prove nothing.
        QVERIFY(picture.save(m_dir.filePath("icons/own.png")));
        // Without ".png", as the names in the list leave the ending out.
        const QString absolute = m_dir.filePath("outside");
        const QString path = m_dir.filePath("icons/vz_titel.txt");
        writeFile(path,
            ("own\t1,2,3\tEigen\t0\n../outside\t1,2,3\tOben\t1\n" + absolute
                + "\t1,2,3\tAbsolut\t2\n")
                .toUtf8());
        VZCatalog vz;
        vz.load(path);
        QCOMPARE(vz.entries().size(), size_t(3));
        QVERIFY(!vz.entries().at(0)->icon.isNull());
        QVERIFY(vz.entries().at(1)->icon.isNull());
        QVERIFY(vz.entries().at(2)->icon.isNull());
        QCOMPARE(vz.name(1), QStringLiteral("Oben"));

        writeFile(m_dir.filePath("icons/sg_titel.txt"), "../outside\t1,2,3\tOben\t7\n");
        SGCatalog sg;
        sg.load(m_dir.filePath("icons/sg_titel.txt"));
        // Subject groups are looked up by the number in the last column, here 7, not by their
        // position.
        QVERIFY(sg.entry(7));
        QVERIFY(sg.entry(7)->icon.isNull());
    }

    void subjectGroupsInEnglish()
    {
        writeFile(
            m_dir.filePath("sg/sg_titel_en.txt"), "a\t1,2,3\tClimate\t5\nb\t1,2,3\tSoil\t5\n");
        SGCatalog sg;
        sg.setLanguage("en");
        // The path is given without a language; with English set, the file with "_en" before the
        // ending is read.
        sg.load(m_dir.filePath("sg/sg_titel.txt"));
        QVERIFY(sg.loaded);
        QCOMPARE(sg.entries().size(), size_t(1));
        // Both lines carry the number 5, so they share one entry and the later name replaces the
        // earlier one. The groups still list both lines, counted from 1.
        QCOMPARE(sg.entry(5)->name, QStringLiteral("Soil"));
        QCOMPARE(sg.groups().value(1), 5);
        QCOMPARE(sg.groups().value(2), 5);
        sg.setLanguage("de");
        // There is no German file in this folder. The failed load has to take back the loaded mark
        // of the English one.
        sg.load(m_dir.filePath("sg/sg_titel.txt"));
        QVERIFY(!sg.loaded);
    }

    // A fresh map object record means "no object": every number -1, every text empty.
    void freshMapObjectMeansNoObject()
    {
        const MapObjectInfo fresh;
        QCOMPARE(fresh.id, -1);
        QCOMPARE(QPointF(fresh.x, fresh.y), QPointF(-1, -1));
        QCOMPARE(fresh.labelTopLeft, QPointF(-1, -1));
        QCOMPARE(fresh.anchorStart, QPointF(-1, -1));
        QCOMPARE(QPointF(fresh.value1, fresh.value2), QPointF(-1, -1));
        QVERIFY(fresh.name.isEmpty() && fresh.mapId.isEmpty() && fresh.outline.isEmpty());
        QVERIFY(!fresh.hasCategory && !fresh.hasAnchor && !fresh.labelBoxGiven);
    }

    // Map object records compare by value: positions within 1e-12, points and outline fuzzily, the
    // two further numbers exactly, so a NaN never equals.
    void mapObjectRecordsCompare_data()
    {
        QTest::addColumn<MapObjectInfo>("other");
        QTest::addColumn<bool>("equal");
        const MapObjectInfo place = registerHit();
        QTest::newRow("copy") << MapObjectInfo(place) << true;
        QTest::newRow("fresh record") << MapObjectInfo() << false;
        // Each row starts again from the full record, so that it differs in one field alone and a
        // wrong result points to that field.
        MapObjectInfo r = place;
        // At about 2157 neighbouring doubles lie some 4.5e-13 apart, so this step really changes
        // the value and yet stays within the tolerance.
        r.x += 5e-13;
        QTest::newRow("x within 1e-12") << r << true;
        r = place;
        r.y += 1e-9;
        QTest::newRow("y off by 1e-9") << r << false;
        r = place;
        r.name = "Lodz";
        QTest::newRow("name without its accents") << r << false;
        r = place;
        r.outline[1] += QPointF(1e-10, 0);
        QTest::newRow("outline point within fuzz") << r << true;
        r = place;
        r.outline[1] += QPointF(0.5, 0);
        QTest::newRow("outline point moved") << r << false;
        r = place;
        r.outline.removeLast();
        QTest::newRow("outline shorter") << r << false;
        r = place;
        r.labelBoxDefault = 1;
        QTest::newRow("label box made") << r << false;
        r = place;
        r.anchorEnd = QPointF(0.1, 0.2);
        QTest::newRow("anchor point") << r << false;
        r = place;
        // A fresh record has -1 here, so 0 is already a different number and not another way of
        // saying "none".
        r.value2 = 0.0f;
        QTest::newRow("second number") << r << false;
    }

    void mapObjectRecordsCompare()
    {
        QFETCH(MapObjectInfo, other);
        QFETCH(bool, equal);
        const MapObjectInfo place = registerHit();
        QCOMPARE(place == other, equal);
        // Both orders are compared, since a tolerance that depended on one side could make the
        // result differ.
        QCOMPARE(other == place, equal);
        QCOMPARE(place != other, !equal);
        QVERIFY(other == other);
    }

    void notANumberNeverEquals()
    {
        MapObjectInfo a;
        a.value1 = std::numeric_limits<float>::quiet_NaN();
        // A plain copy, equal in everything else: the NaN alone makes the two records differ.
        const MapObjectInfo b = a;
        QVERIFY(a != b);
    }

    // A second load while the parser still reads a large first one (at once, or a moment
    // later): every finished signal carries a whole catalogue, and the last one that of the
    // second load.
    void overlappingLoads_data()
    {
        QTest::addColumn<int>("delay");
        QTest::newRow("at once") << 0;
        QTest::newRow("30 ms later") << 30;
    }
    void overlappingLoads()
    {
        QFETCH(int, delay);
        // Forty maps on each of 500 pages. The size gives the second load a chance to meet a
        // parser that is still at work.
        const int count = 20000;
        // Two catalogues of 20,000 maps; the second one has one more map, on page 999.
        const auto bigCatalogue = [&](const QString &name, bool withMarker) {
            QString maps;
            for (int n = 0; n < count; ++n) {
                // The number n becomes page and figure, both from 1: n = 0 gives 001_01, and n =
                // 19999 gives 500_40.
                const QString id = QStringLiteral("%1_%2_%3_01")
                                       .arg(Product)
                                       .arg(n / 40 + 1, 3, 10, QLatin1Char('0'))
                                       .arg(n % 40 + 1, 2, 10, QLatin1Char('0'));
                maps += karte(id, QStringLiteral("Karte %1").arg(n), QString::number(n / 40 + 1),
                    QString::number(n % 40 + 1));
            }
            // Pages end at 500 in both files, so a map on page 999 can only come from the second
            // one.
            if (withMarker)
                maps += karte(Product + "_999_01_01", "Marke", "999", "1");
            const QString path = m_dir.filePath(name);
            writeFile(path, ("<?xml version=\"1.0\"?><tpx>" + maps + "</tpx>").toUtf8());
            return path;
        };
        const QString first = bigCatalogue(QStringLiteral("first.xml"), false);
        const QString second = bigCatalogue(QStringLiteral("second.xml"), true);

        // load() is not used here, because it waits for the first finished signal before it
        // returns.
        ZRMapManager manager;
        CatalogueContext context;
        context.productId = Product;
        context.materialPath = material();
        manager.setContext(context);
        QList<int> sizes;
        bool secondShown = false;
        // Size and marker are taken at the moment of each signal, so a half-filled catalogue would
        // show up as a size other than 20,000 or 20,001.
        connect(&manager, &ZRMapManager::signalMapManagerFinished, this, [&] {
            sizes << manager.mapKeys().size();
            secondShown = manager.contains(Product + "_999_01_01");
        });
        manager.loadCatalogue(first);
        // With no delay the second load follows before any event is handled. qWait runs the event
        // loop, so signals of the first load may arrive during it.
        if (delay)
            QTest::qWait(delay);
        manager.loadCatalogue(second);
        QTRY_VERIFY_WITH_TIMEOUT(secondShown, 120000);
        // How many signals arrive depends on timing, so their number is not checked, only that
        // each catalogue was whole and that the last one has the extra map.
        for (int size : qAsConst(sizes))
            QVERIFY2(size == count || size == count + 1,
                qPrintable(QStringLiteral("a finished catalogue of %1 maps").arg(size)));
        QCOMPARE(sizes.last(), count + 1);
        QCOMPARE(manager.mapTitle(Product + "_500_40_01"), QStringLiteral("Karte 19999"));
    }
};

// Creates the application object before the tests run; the signal waits in load() and
// overlappingLoads() need its event loop.
QTEST_MAIN(tst_MapCatalogue)
#include "tst_mapcatalogue.moc"
