// The sample edition in build/sampledata (made by the "sampledata_generate" fixture) as the
// program reads it: edition list, map catalogue, every pyramid and the theme skin files.
#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "catalogue/ZRMapManager.h"
#include "imagelib/CDataRect.h"
#include "imagelib/ImagePyramid.h"
#include "mainwindow/skin/PsdFile.h"
#include "mainwindow/skin/SkinColors.h"
#include "products/ProduktParser.h"

#include <QDirIterator>
#include <QEventLoop>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {
const QString Product = QStringLiteral("900100");

QString dataPath(const QString &name = QString())
{
    return testtools::buildPath("sampledata/") + name;
}

QStringList packedMapIds()
{
    QStringList ids;
    const QDir material(dataPath(QStringLiteral("Material")));
    for (const QString &name : material.entryList({QStringLiteral("*.zip")}, QDir::Files)) {
        // Maps have four sections; a double page shipped packed has three.
        if (name.startsWith(Product + QLatin1Char('_')) && name.count(QLatin1Char('_')) == 3)
            ids << name.chopped(4);
    }
    return ids;
}

// Map ids from the material folder: every "Material/<id>/K_<id>.idx" of a four-section id, and
// the maps shipped packed as "Material/<id>.zip". Double pages ("<product>_<left>_<right>")
// have folders of the same form for their page pictures.
QStringList materialMapIds()
{
    QStringList ids = packedMapIds();
    const QDir material(dataPath(QStringLiteral("Material")));
    for (const QString &id : material.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (id.count(QLatin1Char('_')) == 3
            && QFile::exists(material.filePath(id + "/K_" + id + ".idx")))
            ids << id;
    }
    ids.sort();
    return ids;
}

int ceilDiv(int a, int b)
{
    return (a + b - 1) / b;
}
} // namespace

class tst_SampleEdition : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void editionListParses();
    void catalogueParses();
    void pyramidOpens_data();
    void pyramidOpens();
    void skinFileHasCorners_data();
    void skinFileHasCorners();
    void messageBoxTextStandsOut();
};

void tst_SampleEdition::initTestCase()
{
    QVERIFY2(QFile::exists(dataPath("produkte.xml")),
        "no sample edition: run the sampledata_generate test or build the sampledata target");
}

void tst_SampleEdition::editionListParses()
{
    QFile file(dataPath("produkte.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ProduktParser parser;
    QEventLoop loop;
    int code = -1;
    connect(&parser, &Parser2::finishedAllRequests, &loop, [&](int c) {
        code = c;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    parser.addData(file.readAll());
    loop.exec();
    QCOMPARE(code, 13); // read from the saved copy
    QCOMPARE(parser.produkte()->keys(), QStringList {Product});
    const ProduktInfo info = parser.produkte()->value(Product);
    QCOMPARE(info.productId, Product);
    QVERIFY(!info.title.isEmpty());
    QVERIFY(!info.description.isEmpty());
}

void tst_SampleEdition::catalogueParses()
{
    CatalogueContext context;
    context.productId = Product;
    context.materialPath = dataPath("Material");
    ZRMapManager manager;
    manager.setContext(context);
    QSignalSpy finished(&manager, &ZRMapManager::signalMapManagerFinished);
    manager.loadCatalogue(dataPath("Material/Ressourcen/zr1_" + Product + ".xml"));
    QVERIFY(finished.count() == 1 || finished.wait(20000));

    // Every map of the material folder is in the catalogue and nothing else is.
    const QStringList ids = materialMapIds();
    QVERIFY(ids.size() >= 3);
    QStringList keys = manager.mapKeys();
    keys.removeAll(QStringLiteral("default"));
    keys.sort();
    QCOMPARE(keys, ids);
    QVERIFY(!manager.imprint().isEmpty());

    int blendHeads = 0, layered = 0;
    for (const QString &id : ids) {
        const MapEntry *entry = manager.mapEntry(id);
        QVERIFY(entry);
        QVERIFY2(QFile::exists(entry->idxPath) || packedMapIds().contains(id),
            qPrintable(entry->idxPath));
        QVERIFY(!manager.mapTitle(id).isEmpty());
        // The layer file path comes from the catalogue's own path rules.
        layered += QFile::exists(entry->layerFilePath);
        if (entry->blendGroup && entry->blendGroup->memberKeys.value(0) == id) {
            ++blendHeads;
            QVERIFY(entry->blendGroup->memberKeys.size() >= 3);
            for (const QString &path : entry->blendGroup->idxPaths) {
                const QString member = QFileInfo(path).dir().dirName();
                QVERIFY2(QFile::exists(path) || packedMapIds().contains(member), qPrintable(path));
            }
        }
    }
    QCOMPARE(blendHeads, 1);
    QCOMPARE(layered, 2); // Germany and Europe
}

void tst_SampleEdition::pyramidOpens_data()
{
    QTest::addColumn<QString>("index");
    QDirIterator it(dataPath(), {QStringLiteral("*.idx")}, QDir::Files,
        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    QVERIFY(paths.size() >= 8);
    for (const QString &path : paths)
        QTest::newRow(qPrintable(QDir(dataPath()).relativeFilePath(path))) << path;
}

// Four levels, each half the one before rounded up, and one tile of each level decodes to
// 256 x 256 pixels: the last tile, which holds the padded edge. Lettering layers ("_T_")
// carry alpha 0 or 255 only.
void tst_SampleEdition::pyramidOpens()
{
    QFETCH(QString, index);
    const QByteArray idx = index.toLocal8Bit();
    int32_t count = 0, width = 0, height = 0;
    QCOMPARE(IdxReadLevelCount(idx.constData(), &count), 0);
    QCOMPARE(count, 4);
    QCOMPARE(IdxReadImageSize(idx.constData(), &width, &height), 0);
    QVERIFY(width > 0 && height > 0);
    const bool lettering = QFileInfo(index).fileName().contains(QLatin1String("_T_"));
    for (int level = 0; level < count; ++level) {
        int32_t columns = 0, rows = 0;
        QCOMPARE(IdxReadLevelGrid(idx.constData(), level, &columns, &rows), 0);
        QCOMPARE(columns, ceilDiv(ceilDiv(width, 1 << level), IDX_TILE_SIZE));
        QCOMPARE(rows, ceilDiv(ceilDiv(height, 1 << level), IDX_TILE_SIZE));
        CDataRect tile;
        QCOMPARE(IdxReadTile(idx.constData(), &tile, columns - 1, rows - 1, level), 0);
        std::unique_ptr<unsigned char[]> pixels(tile.data);
        tile.data = nullptr;
        QVERIFY2(pixels, qPrintable(QString("level %1 tile not decoded").arg(level)));
        QCOMPARE(tile.width, IDX_TILE_SIZE);
        QCOMPARE(tile.height, IDX_TILE_SIZE);
        if (lettering) {
            QCOMPARE(tile.bits, 32);
            for (int i = 0; i < IDX_TILE_SIZE * IDX_TILE_SIZE; ++i) {
                const unsigned char a = pixels[size_t(i) * 4 + 3];
                QVERIFY2(a == 0 || a == 255,
                    qPrintable(QString("level %1 pixel %2 alpha %3").arg(level).arg(i).arg(a)));
            }
        }
    }
    // Outside the grid is refused, not read.
    int32_t columns = 0, rows = 0;
    QCOMPARE(IdxReadLevelGrid(idx.constData(), 0, &columns, &rows), 0);
    CDataRect outside;
    QCOMPARE(IdxReadTile(idx.constData(), &outside, columns, 0, 0), 2);
    QVERIFY(!outside.data);
}

void tst_SampleEdition::skinFileHasCorners_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("platform") << dataPath("Theme/Plattform/res.dat");
    QTest::newRow("edition") << dataPath("Theme/" + Product + "/res.dat");
}

void tst_SampleEdition::skinFileHasCorners()
{
    QFETCH(QString, path);
    PsdFile skin;
    skin.load(path.toLocal8Bit());
    QVERIFY2(skin.isLoaded(), qPrintable(QString("status %1").arg(skin.status())));
    for (const char *name :
        {"CornerTopLeft", "CornerTopRight", "CornerBottomLeft", "CornerBottomRight"}) {
        int w = 0, h = 0;
        QVERIFY2(skin.layerImage(name, w, h), name);
        QCOMPARE(w, 24);
        QCOMPARE(h, 24);
    }
}

void tst_SampleEdition::messageBoxTextStandsOut()
{
    // The message box writes colour 120 on 103 (its label) and 150 (the box): readable text
    // needs a contrast of at least 4.5.
    loadSkinColors(dataPath("Theme/Plattform/colors.txt"), true);
    loadSkinColors(dataPath("Theme/" + Product + "/colors.txt"), true);
    QVERIFY(skinColor(120).isValid());
    QVERIFY2(screentest::contrast(skinColor(120), skinColor(103)) >= 4.5,
        qPrintable(QString::number(screentest::contrast(skinColor(120), skinColor(103)))));
    QVERIFY(screentest::contrast(skinColor(120), skinColor(150)) >= 4.5);
}

QTEST_GUILESS_MAIN(tst_SampleEdition)
#include "tst_sampleedition.moc"
