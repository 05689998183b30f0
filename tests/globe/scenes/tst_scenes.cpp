// Scene documents, scene lists and the local scene store, with the engine's scene operations:
// documents are read back by Python's ElementTree and xmllint, round trips keep view, layers,
// texts, symbols and lines, and the list and store tables follow their examples.
#include "GlTestContext.h"

#include "../../TestFolders.h"
#include "../engine/EngineTestTools.h"
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_SymbolEntry.h"
#include "engine/CG3D_SymbolTable.h"
#include "scenes/CG3D_LocalScene.h"
#include "scenes/CGL_ToolDraw.h"
#include "scenes/CTPXSzene.h"
#include "scenes/SceneText.h"
#include "util/CFileIO.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>

namespace {

// A second engine over the same local scene store, as after a restart.
struct RestartedEngine
{
    explicit RestartedEngine(const std::string &scenes)
    {
        engine.mSymbolTable = &symbols;
        engine.mPaths.mScenes = scenes;
        engine.InitSzenenLokal();
    }
    CG3D_SymbolTable symbols;
    CG3D_Engine engine;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A filled drawing of the points (longitude, latitude) as a scene holds it.
QByteArray filledDrawing(const QVector<QPointF> &points)
{
    QByteArray out = "<drawline2><color>0 0 1 1</color><width>2</width><flags>4</flags>";
    for (const QPointF &p : points)
        out += "<vert>" + QByteArray::number(p.x(), 'g', 12) + ' '
            + QByteArray::number(p.y(), 'g', 12) + " 0</vert>";
    return out + "</drawline2>";
}

// A star of the given number of points joining every step-th one, 3 degrees across; it crosses
// itself points * (step - 1) times.
QVector<QPointF> star(int points, int step, double lon, double lat)
{
    QVector<QPointF> out;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * M_PI * (i * step % points) / points;
        out << QPointF(lon + 3 * std::cos(a), lat + 3 * std::sin(a));
    }
    return out;
}

// The XML part of a scene file: without the five upload header lines.
QByteArray withoutHeader(const QByteArray &file)
{
    QList<QByteArray> lines = file.split('\n');
    if (file.startsWith("HEADER\tSTART"))
        lines = lines.mid(5);
    return lines.join('\n');
}

// Runs Python's ElementTree over the file and prints tag=text lines of the document.
QString elementTree(const QString &path)
{
    QProcess p;
    p.start("python3",
        {"-c",
            "import sys, xml.etree.ElementTree as ET\n"
            "d = ET.parse(sys.argv[1]).getroot().find('document')\n"
            "for e in d.iter():\n"
            "    if e.text and e.text.strip(): print(e.tag + '=' + e.text.strip())\n",
            path});
    p.waitForFinished(20000);
    if (p.exitCode() != 0)
        return "ERROR " + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Our byte-layout reader of scene files (tools/globefiles): the header and the elements as
// JSON, every text one character per byte. Null when it refuses the file.
QJsonObject sceneDump(const QString &path, QString *error)
{
    QProcess p;
    p.start(
        "python3", {testtools::sourcePath("tools/globefiles/globefiles.py"), "scene-dump", path});
    p.waitForFinished(20000);
    *error = QString::fromUtf8(p.readAllStandardError());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QJsonObject();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The bytes of the first element of the tag, as the dump gives them.
QByteArray dumpedText(const QJsonObject &dump, const QString &tag)
{
    for (const QJsonValue &e : dump["elements"].toArray())
        if (e.toArray().at(1).toString() == tag)
            return e.toArray().at(2).toString().toLatin1();
    return QByteArray("(missing)");
}

bool existsRaw(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return ::remove(path);
}

} // namespace

class TestScenes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sceneTexts_data();
    void sceneTexts();
    void documentParsesWithPeers();
    void latin1TextsReadByPeer_data();
    void latin1TextsReadByPeer();
    void roundTripKeepsScene();
    void headerLinesAreIgnored();
    void olderDocumentsReadAsBefore();
    void emptyDocumentLines();
    void missingDocumentChangesNothing();
    void savedLayers();
    void activatedLegendStates_data();
    void activatedLegendStates();
    void drawingsFromScene();
    void unknownDrawModeKeepsScene();
    void farOffPositionComesBackOntoTheGlobe_data();
    void farOffPositionComesBackOntoTheGlobe();
    void oversizedDrawingsRefused_data();
    void oversizedDrawingsRefused();
    void tangledDrawingsLeftOut();
    void packedStrokesLeftOut();
    void sceneFillBudgetIsShared();
    void companionFileHasPlainName();
    void sceneList_data();
    void sceneList();
    void sortedLists();
    void localStore();
    void localStoreListFile();
    void localStoreRefusesTabs();
    void localEngineScenes();
    void localScenesInSystemCodePageFolder();

private:
    std::string scenesDir() const { return mDir->path().toStdString() + "/scenes"; }

    GlTestContext mGl;
    enginetest::SCaughtBoxes mBoxes;
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<CG3D_Engine> mEngine;
    std::shared_ptr<CG3D_SymbolTable> mSymbols;
};

void TestScenes::initTestCase()
{
    QVERIFY2(mGl.Create(64, 64), qPrintable(mGl.Error()));
    enginetest::setWindow(64, 64);
    mBoxes.Install();
}

void TestScenes::init()
{
    mGl.MakeCurrent();
    mBoxes.Clear();
    mDir = std::make_unique<QTemporaryDir>();
    QDir(mDir->path()).mkpath("scenes");
    QDir(mDir->path()).mkpath("temp");
    mEngine = std::make_unique<CG3D_Engine>();
    mEngine->mPaths.mScenes = scenesDir();
    mEngine->mPaths.mTemp = mDir->path().toStdString() + "/temp";
    mSymbols = std::make_shared<CG3D_SymbolTable>();
    mEngine->mSymbolTable = mSymbols.get();
    mEngine->InitSzenenLokal();
}

void TestScenes::cleanup()
{
    mGl.MakeCurrent();
    mEngine.reset();
    mSymbols.reset();
    mDir.reset();
}

void TestScenes::sceneTexts_data()
{
    // held: the engine's Latin-1 text (null: a document text only read); written: the text in
    // the document; read: what reading gives back.
    QTest::addColumn<QByteArray>("held");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("read");
    QTest::newRow("markup") << QByteArray("A & B <c>") << QByteArray("A &amp; B &lt;c&gt;")
                            << QByteArray("A & B <c>");
    QTest::newRow("umlaut stays Latin-1") << QByteArray("Gr\xf6\xdf"
                                                        "e M\xfcller")
                                          << QByteArray("Gr\xf6\xdf"
                                                        "e M\xfcller")
                                          << QByteArray("Gr\xf6\xdf"
                                                        "e M\xfcller");
    QTest::newRow("reference text kept")
        << QByteArray("&lt;") << QByteArray("&amp;lt;") << QByteArray("&lt;");
    // Documents of earlier writers.
    QTest::newRow("unescaped Latin-1")
        << QByteArray() << QByteArray("M\xfcller & Co") << QByteArray("M\xfcller & Co");
    QTest::newRow("UTF-8 with numeric references")
        << QByteArray() << QByteArray("M\xc3\xbcller &#60;x&#x3E;&#9;")
        << QByteArray("M\xfcller <x>\t");
    QTest::newRow("beyond Latin-1")
        << QByteArray() << QByteArray("\xe2\x82\xac") << QByteArray("?");
}

void TestScenes::sceneTexts()
{
    QFETCH(QByteArray, held);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, read);
    if (!held.isNull())
        QCOMPARE(QByteArray::fromStdString(EncodeSceneText(held.toStdString())), written);
    QCOMPARE(QByteArray::fromStdString(DecodeSceneText(written.toStdString())), read);
}

// A scene with every part: view, document map, layers, a line, a filled area, user texts with
// markup characters and a symbol.
static void fillScene(CG3D_Engine &e)
{
    e.mLonAngle = -(13.4) - 90;
    e.mLatAngle = -52.5;
    e.CalcCenterPosition(nullptr);
    e.mHeightKm = 850.25;
    e.mHeading = 12.5;
    e.mTilt = 30;
    e.mLandscape = ELANDSCAPE_PHYSICAL;
    CGL_ToolDraw &t = *e.GetToolDraw();
    const float red[4] = {1, 0, 0, 0.7f};
    t.NewLine(*t.AddStyle(red, 3));
    t.AddPoint(10, 50, 0, false);
    t.AddPoint(11, 51, 0.001, false);
    t.EndLine();
    const float blue[4] = {0, 0, 1, 1};
    t.NewLine(*t.AddStyle(blue, 2));
    for (const auto &p : std::vector<std::pair<double, double>> {{0, 0}, {2, 0}, {2, 2}, {0, 2}})
        t.AddPoint(p.first, p.second, 0, false);
    t.EndLine();
    t.TessellateLast(1);
    const double pos[3] = {7.5, 48.25, 25.001};
    const float limit[2] = {10, 5000};
    e.GetSymbolTable()->mSymbolList.push_back(
        CG3D_SymbolEntry(42, pos, 1.5, 45, limit, "", "Titel & <Text>", "", true));
}

void TestScenes::documentParsesWithPeers()
{
    fillScene(*mEngine);
    SDocSzene doc;
    doc.mPageCode = 0x40140100;
    doc.mAtlas = 900100;
    doc.mTransparency = 0.25f;
    const std::map<int, bool> legend = {{9, true}, {33, true}};
    CTPXSzene scene;
    scene.mName = "A & B <c>";
    scene.mOwner = "lehrer";
    scene.mUserTextVec.push_back({"Fluss & <Tal>", 8, 49, 0, 90, 1.5});
    scene.mLayerVec = {"graticule", "phy"};
    scene.mSymbolEntryVec = &mEngine->GetSymbolTable()->mSymbolList;
    scene.mDrawPolygons = &mEngine->GetToolDraw()->mPolygonList;
    scene.mDocPage = doc.mPageCode;
    const QString path = QString::fromStdString(scenesDir()) + "/szene.xml";
    QCOMPARE(scene.WriteXmlFile(path.toStdString(), true), 0);
    const QByteArray file = readAll(path);
    QVERIFY(file.startsWith(
        "HEADER\tSTART\r\nCOMMAND\tSAVE\r\nOWNER\tlehrer\r\nNAME\tA & B <c>\r\nHEADER\tEND\r\n"));
    QVERIFY(file.endsWith("</tpx-szene>\r\n"));
    QVERIFY(!file.contains("\n\n"));
    const QString xmlPath = mDir->path() + "/plain.xml";
    QFile plain(xmlPath);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write(withoutHeader(file));
    plain.close();
    QCOMPARE(QProcess::execute("xmllint", {"--noout", xmlPath}), 0);
    const QString tree = elementTree(xmlPath);
    QVERIFY2(tree.contains("name=A & B <c>\n"), qPrintable(tree));
    QVERIFY(tree.contains("text=Fluss & <Tal>\n"));
    QVERIFY(tree.contains("titel=Titel & <Text>\n"));
    QVERIFY(tree.contains("rot=90\n"));
    // A float is widened to double with 14 digits: 0.7 as the float holds it.
    QVERIFY(tree.contains("color=1 0 0 0.69999998807907\n"));
    QVERIFY(tree.contains("flags=4\n")); // the filled area got its mark on writing
    QVERIFY(tree.contains("docpage=1075052800\n"));
    QVERIFY(tree.contains("layer=graticule\nlayer=phy\n"));
    QVERIFY(mEngine->GetToolDraw()->mPolygonList.back()->Has(EPOLY_FLAG_FILLED));
}

void TestScenes::latin1TextsReadByPeer_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("owner");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("umlauts") << QByteArray("Gr\xf6\xdf"
                                           "e der \xc4"
                                           "cker")
                             << QByteArray("Sch\xfcler-Gruppe S\xfc"
                                           "d")
                             << QByteArray("Flu\xdf am H\xe4ngel");
    QTest::newRow("markup") << QByteArray("a<b & c>d") << QByteArray("x&y")
                            << QByteArray("<\xdc"
                                          "ber> & &amp;");
    // Quotes stay unescaped: a lone one must not hide the tags after it from the reader.
    QTest::newRow("lone quote") << QByteArray("Das \"Haus") << QByteArray("lehrer")
                                << QByteArray("12\" Zoll </text> & mehr");
    QTest::newRow("quote pairs") << QByteArray("\"A\" und \"B") << QByteArray("\"o\"")
                                 << QByteArray("\"</x>\" \\\"");
    // Unescaped in the header, the name must not end the document when it is read.
    QTest::newRow("closing tag") << QByteArray("</document></tpx-szene>") << QByteArray("</owner>")
                                 << QByteArray("</text>");
}

// A scene's name, owner and user text are written as the Latin-1 bytes held (markup characters
// as references in the XML part, plain in the header) and read back byte for byte by our
// byte-layout reader and by the scene reader; the engine brings the file back from the local
// store.
void TestScenes::latin1TextsReadByPeer()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, owner);
    QFETCH(QByteArray, text);
    CTPXSzene scene;
    scene.mName = name.toStdString();
    scene.mOwner = owner.toStdString();
    scene.mAltitude = 850.25;
    scene.mTexture = "phy";
    scene.mUserTextVec.push_back({text.toStdString(), 8, 49, 0, 90, 1.5});
    const QString path = QString::fromStdString(scenesDir()) + "/szene.xml";
    scene.WriteXmlFile(path.toStdString(), true);
    const QByteArray file = readAll(path);
    QVERIFY(!file.contains('\xc3')); // no UTF-8 anywhere
    QString error;
    const QJsonObject dump = sceneDump(path, &error);
    QVERIFY2(!dump.isEmpty(), qPrintable(error));
    const QJsonObject header = dump["header"].toObject();
    QCOMPARE(header["COMMAND"].toString(), QString("SAVE"));
    QCOMPARE(header["OWNER"].toString().toLatin1(), owner);
    QCOMPARE(header["NAME"].toString().toLatin1(), name);
    QCOMPARE(dumpedText(dump, "name"), name);
    QCOMPARE(dumpedText(dump, "owner"), owner);
    QCOMPARE(dumpedText(dump, "text"), text);

    CTPXSzene read;
    read.ParseXmlContent(file.constData(), file.size());
    QCOMPARE(read.mErrorCount, 0);
    QCOMPARE(QByteArray::fromStdString(read.mName), name);
    QCOMPARE(QByteArray::fromStdString(read.mOwner), owner);
    QCOMPARE(QByteArray::fromStdString(read.mUserTextVec.at(0).mText), text);

    // Kept in the local store with its header and brought back whole.
    QVERIFY(mEngine->SaveSzeneLokal(name.toStdString(), file.constData(), file.size()));
    RestartedEngine restarted(scenesDir());
    CG3D_Engine &other = restarted.engine;
    std::map<int, bool> states;
    QVERIFY(other.ActivateSzeneLokal(name.toStdString(), nullptr, &states));
    QCOMPARE(mBoxes.mBoxes, 0);
    QCOMPARE(other.mHeightKm, 850.25);
}

void TestScenes::roundTripKeepsScene()
{
    fillScene(*mEngine);
    SDocSzene doc;
    doc.mPageCode = 5;
    doc.mAtlas = 900100;
    doc.mTransparency = 0.25f;
    const std::map<int, bool> legend = {{10, true}, {16, true}, {34, true}, {12, false}};
    const std::string path = mEngine->CreateSceneXmlFile("Probe & Co", "lehrer", &doc, &legend);
    QCOMPARE(QString::fromStdString(path), QString::fromStdString(scenesDir()) + "/szene.xml");
    const QByteArray bytes = readAll(QString::fromStdString(path));

    CG3D_Engine other;
    CG3D_SymbolTable symbols;
    other.mSymbolTable = &symbols;
    other.mPaths.mTemp = mEngine->mPaths.mTemp;
    other.mLandscape = ELANDSCAPE_SATELLITE;
    SDocSzene back;
    std::map<int, bool> states;
    other.ActivateSzene(bytes.constData(), bytes.size(), &back, &states);
    QCOMPARE(mBoxes.mBoxes, 0);
    QVERIFY(std::fabs(other.mFrontLong - 13.4) < 1e-9);
    QVERIFY(std::fabs(other.mFrontLati - 52.5) < 1e-9);
    QCOMPARE(other.mHeightKm, 850.25);
    QCOMPARE(other.mHeading, 12.5);
    QCOMPARE(other.mTilt, 30.0);
    QVERIFY(back.mValid);
    QCOMPARE(back.mPageCode, 5);
    QCOMPARE(back.mAtlas, 900100);
    QCOMPARE(back.mTransparency, 0.25f);
    QVERIFY(states[10] && states[16] && states[34] && states[33]); // "phy" texture saved
    QVERIFY(!states[12]);
    QCOMPARE(int(states.size()), 27);
    // Lines: the plain line and the filled area, marked as scene lines.
    const auto &polys = other.GetToolDraw()->mPolygonList;
    QCOMPARE(int(polys.size()), 2);
    QCOMPARE(int(polys[0]->mVertices.size()), 2);
    QCOMPARE(polys[0]->mVertices[1].mHeight, 0.001);
    QCOMPARE(polys[0]->mColor[3], 0.7f);
    QCOMPARE(polys[0]->mWidth, 3.0f);
    QVERIFY(polys[0]->Has(EPOLY_FLAG_SCENE));
    QVERIFY(!polys[0]->mTess);
    QVERIFY(polys[1]->mTess);
    QVERIFY(polys[1]->Has(EPOLY_FLAG_FILLED | EPOLY_FLAG_SCENE));
    // The symbol, with its title, marked as a scene symbol.
    QCOMPARE(int(symbols.mSymbolList.size()), 1);
    const CG3D_SymbolEntry &s = symbols.mSymbolList.front();
    QCOMPARE(s.mSymbolId, 42);
    QCOMPARE(s.mTitle, std::string("Titel & <Text>"));
    QCOMPARE(s.mRotation, 45.0);
    QCOMPARE(s.mMaxHeight, 5000.0f);
    QVERIFY(s.mFlags & CG3D_SymbolEntry::FLAG_3D);
    QVERIFY(s.mFlags & CG3D_SymbolEntry::FLAG_SCENE);
    // Switching the scene off takes its lines away, the user's own stay.
    other.GetToolDraw()->NewLine(SLineStyle());
    other.RemoveSzeneDrawings();
    QCOMPARE(int(other.GetToolDraw()->mPolygonList.size()), 1);
}

void TestScenes::headerLinesAreIgnored()
{
    CTPXSzene a;
    a.mName = "Kopf";
    a.mLatitude = 51.5;
    a.mUserTextVec.push_back({"x & y", 1, 2, 3, 4, 5});
    const std::string path = scenesDir() + "/h.xml";
    a.WriteXmlFile(path, true);
    const QByteArray with = readAll(QString::fromStdString(path));
    a.WriteXmlFile(path, false);
    const QByteArray without = readAll(QString::fromStdString(path));
    QCOMPARE(withoutHeader(with), without);
    CTPXSzene b, c;
    b.ParseXmlContent(with.constData(), with.size());
    c.ParseXmlContent(without.constData(), without.size());
    QCOMPARE(b.mErrorCount, 0);
    QCOMPARE(c.mErrorCount, 0);
    QCOMPARE(b.mName, c.mName);
    QCOMPARE(b.mLatitude, 51.5);
    QCOMPARE(c.mUserTextVec.at(0).mText, std::string("x & y"));
    QCOMPARE(c.mUserTextVec.at(0).mScale, 5.0);
    QCOMPARE(c.mUserTextVec.at(0).mRotation, 4.0);
}

void TestScenes::olderDocumentsReadAsBefore()
{
    // Unescaped Latin-1 and the old line elements, in the old element order.
    const QByteArray old = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<tpx-szene>\r\n"
                           "<document>\r\n\t<name>M\xfcller & Co</name>\r\n"
                           "\t<drawline>\r\n\t\t<color>0 1 0</color>\r\n\t\t<drawmode>4</drawmode>"
                           "\r\n\t\t<vert>1 2 3</vert>\r\n\t\t<vert>4 5</vert>\r\n\t</drawline>\r\n"
                           "\t<drawline2>\r\n\t\t<vert>7 8 9</vert>\r\n\t</drawline2>\r\n"
                           "</document>\r\n</tpx-szene>\r\n";
    CTPXSzene s;
    s.ParseXmlContent(old.constData(), old.size());
    QCOMPARE(s.mErrorCount, 0);
    QCOMPARE(s.mName, std::string("M\xfcller & Co"));
    QCOMPARE(int(s.mLineVec.size()), 2);
    const SSzeneLine &poly = *s.mLineVec[0];
    QCOMPARE(poly.mDrawMode, int(DRAWMODE_POLY));
    QCOMPARE(poly.mWidth, 1.0f); // old lines without width
    QCOMPARE(poly.mColor[3], 0.0f); // three colour numbers: alpha 0
    QVERIFY(poly.mVertex.empty());
    QCOMPARE(int(poly.mControl.size()), 2);
    QCOMPARE(poly.mControl[1][2], 0.0);
    const SSzeneLine &line2 = *s.mLineVec[1];
    QCOMPARE(line2.mWidth, 0.0f); // new lines without width
    QVERIFY(!line2.mColor);
    QCOMPARE(line2.mVertex.at(0)[0], 7.0);
}

void TestScenes::emptyDocumentLines()
{
    CTPXSzene s;
    s.mName = "leer";
    const std::string path = scenesDir() + "/e.xml";
    s.WriteXmlFile(path, false);
    const QList<QByteArray> lines = readAll(QString::fromStdString(path)).split('\n');
    // Declaration, two open tags, eight values, two close tags, and the empty rest.
    QCOMPARE(lines.size(), 14);
    QCOMPARE(lines[3], QByteArray("\t<name>leer</name>\r"));
    QCOMPARE(lines[10], QByteArray("\t<texture></texture>\r"));
    CTPXSzene r;
    const QByteArray bytes = readAll(QString::fromStdString(path));
    r.mDocPage = 9;
    r.ParseXmlContent(bytes.constData(), bytes.size());
    QCOMPARE(r.mDocPage, 0);
}

void TestScenes::missingDocumentChangesNothing()
{
    mEngine->mHeightKm = 3000;
    SDocSzene doc;
    std::map<int, bool> states;
    const QByteArray junk = "<tpx-szene><nodocument/></tpx-szene>";
    mEngine->ActivateSzene(junk.constData(), junk.size(), &doc, &states);
    QCOMPARE(mBoxes.mBoxes, 2); // "document tag not found", then "ParseXmlContent Error"
    QCOMPARE(mEngine->mHeightKm, 3000.0);
    QVERIFY(!doc.mValid);
    QVERIFY(states.empty());
    QCOMPARE(readAll(mDir->path() + "/temp/xmltest.txt"), junk);
    mEngine->ActivateSzene("", 0, &doc, &states);
    QCOMPARE(mBoxes.mBoxes, 4);
    QVERIFY(!QFile::exists("xmltest.txt"));
}

void TestScenes::savedLayers()
{
    const std::map<int, bool> legend = {{9, true}, {10, false}, {33, true}, {47, true}};
    const std::string path = mEngine->CreateSceneXmlFile("L", "o", nullptr, &legend);
    const QByteArray file = readAll(QString::fromStdString(path));
    QVERIFY(file.contains("\t<layer>graticule</layer>\r\n\t<layer>phy</layer>\r\n\t</document>")
        || file.contains("\t<layer>graticule</layer>\r\n\t<layer>phy</layer>\r\n</document>"));
    QVERIFY(!file.contains("docpage"));
    QCOMPARE(file.count("<layer>"), 2);
}

void TestScenes::activatedLegendStates_data()
{
    QTest::addColumn<QByteArray>("texture");
    QTest::addColumn<QByteArray>("layers");
    QTest::addColumn<QList<int>>("on");
    QTest::newRow("sat with borders and rails")
        << QByteArray("sat") << QByteArray("<layer>borders1</layer><layer>rails</layer>")
        << QList<int> {34, 10, 16};
    QTest::newRow("pol sets no texture") << QByteArray("pol") << QByteArray() << QList<int> {};
    QTest::newRow("unknown layer skipped")
        << QByteArray("phy") << QByteArray("<layer>nope</layer><layer>infolayer</layer>")
        << QList<int> {33, 46};
}

void TestScenes::activatedLegendStates()
{
    QFETCH(QByteArray, texture);
    QFETCH(QByteArray, layers);
    QFETCH(QList<int>, on);
    const QByteArray doc = "<tpx-szene><document><name>x</name><altitude>5000</altitude><texture>"
        + texture + "</texture>" + layers + "</document></tpx-szene>";
    std::map<int, bool> states = {{99, true}};
    SDocSzene record;
    mEngine->ActivateSzene(doc.constData(), doc.size(), &record, &states);
    QCOMPARE(int(states.size()), 28);
    QVERIFY(states[99]);
    for (const SSzeneLayer &l : SzeneLayerTable)
        QCOMPARE(states[l.mNumber], on.contains(l.mNumber));
    QVERIFY(!record.mValid);
}

void TestScenes::drawingsFromScene()
{
    const QByteArray doc = "<tpx-szene><document>"
                           "<drawline2><flags>4</flags><vert>0 0 0</vert><vert>2 0 0</vert>"
                           "<vert>2 2 0</vert></drawline2>"
                           "<drawline2><flags>0</flags><vert>5 5 0</vert><vert>6 6 0</vert>"
                           "</drawline2>"
                           "<drawline2><flags>34</flags><vert>1 2 26</vert><vert>2 2 26</vert>"
                           "</drawline2>"
                           "<drawline><drawmode>1</drawmode></drawline>"
                           "<drawline><drawmode>4</drawmode><vert>1 1 0</vert><vert>2 2 0</vert>"
                           "</drawline>"
                           "</document></tpx-szene>";
    // Scene points are placed as saved even while the straight-line tool is chosen.
    mEngine->SetDrawToolMode(ETOOLMODE_LINE);
    mEngine->ActivateSzene(doc.constData(), doc.size(), nullptr, nullptr);
    const auto &polys = mEngine->GetToolDraw()->mPolygonList;
    // Old lines come first; the old mode-1 line adds none.
    QCOMPARE(int(polys.size()), 4);
    // The old polygon of mode 4: its control points, unfilled.
    QCOMPARE(int(polys[0]->mVertices.size()), 2);
    QVERIFY(!polys[0]->mTess);
    QVERIFY(polys[0]->Has(EPOLY_FLAG_SCENE));
    QVERIFY(polys[1]->mTess);
    QCOMPARE(int(polys[1]->mVertices.size()), 3);
    QVERIFY(!polys[2]->mTess);
    QCOMPARE(int(polys[2]->mVertices.size()), 2);
    // Projected vertices stay cartesian; a selection bit saved with a line is not taken over.
    QVERIFY(polys[3]->Has(EPOLY_FLAG_PROJECTED));
    QVERIFY(!polys[3]->Has(EPOLY_FLAG_SELECTED));
    QCOMPARE(polys[3]->mVertices[0].mHeight, 26.0);
    QCOMPARE(mEngine->GetToolDraw()->mMode, int(ETOOLMODE_LINE));
    QCOMPARE(mEngine->GetToolDraw()->mCurrentPoly, nullptr);
}

void TestScenes::unknownDrawModeKeepsScene()
{
    const QByteArray doc = "<tpx-szene><document><name>Pfeil</name><altitude>700</altitude>"
                           "<drawline><drawmode>2</drawmode></drawline>"
                           "<drawline><drawmode>0</drawmode><vert>1 1 0</vert><vert>2 2 0</vert>"
                           "</drawline>"
                           "<drawline><drawmode>9</drawmode></drawline>"
                           "<usertext><text>bleibt</text></usertext>"
                           "</document></tpx-szene>";
    mEngine->ActivateSzene(doc.constData(), doc.size(), nullptr, nullptr);
    QCOMPARE(mBoxes.mFatalCode, 0);
    QVERIFY(mBoxes.mFatalText.isEmpty());
    QCOMPARE(int(mEngine->GetToolDraw()->mPolygonList.size()), 1);
    QCOMPARE(mEngine->mHeightKm, 700.0);
}

void TestScenes::farOffPositionComesBackOntoTheGlobe_data()
{
    QTest::addColumn<QByteArray>("longitude");
    QTest::addColumn<QByteArray>("latitude");
    QTest::addColumn<double>("lonAngle");
    QTest::addColumn<double>("latAngle");
    QTest::newRow("one turn on") << QByteArray("370") << QByteArray("10") << -100.0 << -10.0;
    QTest::newRow("far beyond") << QByteArray("1e30") << QByteArray("1e30") << qQNaN() << qQNaN();
    QTest::newRow("far below") << QByteArray("-1e300") << QByteArray("-1e300") << qQNaN()
                               << qQNaN();
}

// A scene file may carry any position; opening it must not step through the turns one by one.
void TestScenes::farOffPositionComesBackOntoTheGlobe()
{
    QFETCH(QByteArray, longitude);
    QFETCH(QByteArray, latitude);
    QFETCH(double, lonAngle);
    QFETCH(double, latAngle);
    const QByteArray doc = "<tpx-szene><document><longitude>" + longitude + "</longitude><latitude>"
        + latitude + "</latitude><altitude>700</altitude></document></tpx-szene>";
    mEngine->ActivateSzene(doc.constData(), doc.size(), nullptr, nullptr);
    QVERIFY2(
        std::abs(mEngine->mLonAngle + 90) <= 180, qPrintable(QString::number(mEngine->mLonAngle)));
    QVERIFY2(std::abs(mEngine->mLatAngle) <= 90, qPrintable(QString::number(mEngine->mLatAngle)));
    if (!qIsNaN(lonAngle)) {
        QCOMPARE(mEngine->mLonAngle, lonAngle);
        QCOMPARE(mEngine->mLatAngle, latAngle);
    }
}

void TestScenes::oversizedDrawingsRefused_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QByteArray>("head");
    QTest::newRow("filled polygon") << QByteArray("drawline2") << QByteArray("<flags>4</flags>");
    QTest::newRow("old filled freehand")
        << QByteArray("drawline") << QByteArray("<drawmode>3</drawmode>");
    QTest::newRow("old filled polygon")
        << QByteArray("drawline") << QByteArray("<drawmode>5</drawmode>");
}

// A drawing with more points than a scene takes (here a filled circle of 20,001 points, which
// the tessellator would take minutes over at a few hundred thousand) is left out with a word;
// one of exactly the limit and the rest of the scene are applied.
void TestScenes::oversizedDrawingsRefused()
{
    QFETCH(QByteArray, element);
    QFETCH(QByteArray, head);
    auto circle = [&](int points) {
        QByteArray out = "<" + element + ">" + head;
        for (int i = 0; i < points; ++i) {
            const double a = 2 * M_PI * i / points;
            out += "<vert>" + QByteArray::number(10 + 5 * std::cos(a)) + ' '
                + QByteArray::number(50 + 5 * std::sin(a)) + " 0</vert>";
        }
        return out + "</" + element + ">";
    };
    const int limit = int(CTPXSzene::kMaxLineVertices);
    const QByteArray doc = "<tpx-szene><document><altitude>900</altitude>" + circle(limit + 1)
        + circle(limit) + "<usertext><text>bleibt</text></usertext></document></tpx-szene>";
    mEngine->ActivateSzene(doc.constData(), doc.size(), nullptr, nullptr);
    const auto &polys = mEngine->GetToolDraw()->mPolygonList;
    QCOMPARE(int(polys.size()), 1);
    QCOMPARE(int(polys[0]->mVertices.size()), limit);
    QVERIFY(polys[0]->mTess);
    QCOMPARE(mBoxes.mBoxes, 1);
    QVERIFY2(mBoxes.mLastText.contains("1 Zeichnung"), qPrintable(mBoxes.mLastText));
    QCOMPARE(mEngine->mHeightKm, 900.0);
}

// A filled drawing of 1,000 random points (its outline crosses itself some 100,000 times, which
// kept the tessellator busy for many seconds at every activation) is left out with a word; a
// filled star of seven points and a filled circle of 5,000 are drawn.
void TestScenes::tangledDrawingsLeftOut()
{
    QRandomGenerator random(77);
    QVector<QPointF> tangle, circle;
    for (int i = 0; i < 1000; ++i)
        tangle << QPointF(10 + 10 * random.generateDouble(), 45 + 10 * random.generateDouble());
    for (int i = 0; i < 5000; ++i) {
        const double a = 2 * M_PI * i / 5000;
        circle << QPointF(-20 + 8 * std::cos(a), 40 + 6 * std::sin(a));
    }
    const QByteArray doc = "<tpx-szene><document><altitude>900</altitude>"
        + filledDrawing(star(7, 3, 30, 45)) + filledDrawing(tangle) + filledDrawing(circle)
        + "<usertext><text>bleibt</text></usertext></document></tpx-szene>";
    mEngine->ActivateSzene(doc.constData(), doc.size(), nullptr, nullptr);
    const auto &polys = mEngine->GetToolDraw()->mPolygonList;
    QCOMPARE(int(polys.size()), 2);
    QCOMPARE(int(polys[0]->mVertices.size()), 7);
    QCOMPARE(int(polys[1]->mVertices.size()), 5000);
    QVERIFY(polys[0]->mTess && polys[1]->mTess);
    QCOMPARE(mBoxes.mBoxes, 1);
    QVERIFY2(mBoxes.mLastText.contains("1 Zeichnung"), qPrintable(mBoxes.mLastText));
    QCOMPARE(mEngine->mHeightKm, 900.0);
}

// A filled comb of 19,998 points whose strokes lie a hair apart crosses itself nowhere, but
// telling so edge pair by edge pair kept the globe busy for seconds; it is left out with a
// word, and a star beside it is drawn.
void TestScenes::packedStrokesLeftOut()
{
    QVector<QPointF> comb {{9.5, 45}};
    for (int row = 0; row < 9998; ++row) {
        const double lat = 45 + row * 1e-6;
        comb << QPointF(row % 2 ? 20 : 10, lat) << QPointF(row % 2 ? 10 : 20, lat);
    }
    comb << QPointF(9.5, 55);
    const QByteArray doc = "<tpx-szene><document><altitude>900</altitude>" + filledDrawing(comb)
        + filledDrawing(star(7, 3, 30, 45)) + "</document></tpx-szene>";
    mEngine->ActivateSzene(doc.constData(), doc.size(), nullptr, nullptr);
    const auto &polys = mEngine->GetToolDraw()->mPolygonList;
    QCOMPARE(int(polys.size()), 1);
    QCOMPARE(int(polys[0]->mVertices.size()), 7);
    QCOMPARE(mBoxes.mBoxes, 1);
    QVERIFY2(mBoxes.mLastText.contains("1 Zeichnung"), qPrintable(mBoxes.mLastText));
}

// Drawings that each keep within their own fill budget still share the scene's: six stars of
// 71 points crossing themselves 710 times each (some 1.5 million of work apiece against the
// scene's 5 million) fill three, and the other three are left out with a word.
void TestScenes::sceneFillBudgetIsShared()
{
    QByteArray doc = "<tpx-szene><document><altitude>900</altitude>";
    for (int i = 0; i < 6; ++i)
        doc += filledDrawing(star(71, 11, 10 * i, 45));
    doc += "</document></tpx-szene>";
    mEngine->ActivateSzene(doc.constData(), doc.size(), nullptr, nullptr);
    const auto &polys = mEngine->GetToolDraw()->mPolygonList;
    QCOMPARE(int(polys.size()), 3);
    for (const auto &p : polys)
        QVERIFY(p->mTess);
    QCOMPARE(mBoxes.mBoxes, 1);
    QVERIFY2(mBoxes.mLastText.contains("3 Zeichnung"), qPrintable(mBoxes.mLastText));
}

void TestScenes::companionFileHasPlainName()
{
    CTPXSzene s;
    s.mName = "../../etc/x:y";
    s.WriteXmlFile(scenesDir() + "/szene.xml", true);
    const QStringList prj = QDir(QString::fromStdString(scenesDir())).entryList({"*.prj"});
    QCOMPARE(prj, QStringList {"_._.._etc_x_y.prj"});
    const QByteArray text = readAll(QString::fromStdString(scenesDir()) + "/" + prj[0]);
    QCOMPARE(text.size(), 156 + 2);
    QVERIFY(text.startsWith("GEOGCS[\"Geographic Coordinate System\""));
    QVERIFY(text.endsWith("0.017453292519943295]]\r\n"));
}

void TestScenes::sceneList_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("boxes");
    QTest::newRow("ordered by number, then name")
        << QByteArray("USERDIR\tSTART\nFILE\tB\t5\nFILE\tA\t5\nFILE\tC\t2\nUSERDIR\tEND\n")
        << QStringList {"C", "A", "B"} << 0;
    QTest::newRow("CR LF, no final break")
        << QByteArray("USERDIR\tSTART\r\nFILE\tB\t5\r\n\r\nFILE\tA\t5\rFILE\tC\t2\r\nUSERDIR\tEND")
        << QStringList {"C", "A", "B"} << 0;
    QTest::newRow("same name twice, another number")
        << QByteArray("USERDIR\tSTART\nFILE\tA\t1\nFILE\tA\t2\nFILE\tA\t1\nUSERDIR\tEND\n")
        << QStringList {"A", "A"} << 0;
    QTest::newRow("outside start and end ignored")
        << QByteArray("FILE\tX\t1\nUSERDIR\tSTART\nFILE\tY\t3\tmore\nUSERDIR\tEND\nFILE\tZ\t2\n")
        << QStringList {"Y"} << 0;
    // A cut reply is refused and leaves the list in hand (empty here); the caller says it.
    QTest::newRow("no end line") << QByteArray("USERDIR\tSTART\nFILE\tA\t1\n") << QStringList()
                                 << 0;
    QTest::newRow("up to the first NUL")
        << QByteArray("USERDIR\tSTART\nFILE\tA\t1\nUSERDIR\tEND\n", 36) + QByteArray(1, '\0')
            + "FILE\tB\t2\n"
        << QStringList {"A"} << 0;
}

void TestScenes::sceneList()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, names);
    QFETCH(int, boxes);
    mEngine->ParseSzeneList(4, reply.constData(), reply.size());
    QStringList got;
    for (const SSzeneListEntry &e : mEngine->mUserSzeneList)
        got << QString::fromStdString(e.mName);
    QCOMPARE(got, names);
    QCOMPARE(mBoxes.mBoxes, boxes);
    QVERIFY(mEngine->mVeltmarSzeneList.empty());
    // Unknown list types change nothing.
    mEngine->ParseSzeneList(5, reply.constData(), reply.size());
    QCOMPARE(mBoxes.mBoxes, boxes + 1);
    QCOMPARE(int(mEngine->mUserSzeneList.size()), names.size());
}

void TestScenes::sortedLists()
{
    const QByteArray reply = "USERDIR\tSTART\nFILE\tzebra\t1\nFILE\t\xc4gypten\t3\nFILE\tAlpen\t2\n"
                             "USERDIR\tEND\n";
    mEngine->ParseSzeneList(3, reply.constData(), reply.size());
    mEngine->SortSzeneList(1, 0);
    SSzeneListEntry e;
    QVERIFY(mEngine->GetSzeneListEntry(1, 0, &e));
    QCOMPARE(e.mName, std::string("\xc4gypten"));
    QVERIFY(mEngine->GetSzeneListEntry(1, 2, &e));
    QCOMPARE(e.mName, std::string("zebra"));
    mEngine->SortSzeneList(1, 1);
    QVERIFY(mEngine->GetSzeneListEntry(1, 0, &e));
    QCOMPARE(e.mNumber, 3u);
    QVERIFY(!mEngine->GetSzeneListEntry(1, 3, &e));
    QVERIFY(!mEngine->GetSzeneListEntry(2, 0, &e));
    mEngine->ParseSzeneList(4, reply.constData(), reply.size());
    QVERIFY(mEngine->UserSceneHasName("Alpen"));
    QVERIFY(!mEngine->UserSceneHasName("alpen"));
}

void TestScenes::localStore()
{
    // Each step: operation ("+" save, "-" delete), name, the file name it gives.
    struct SStep
    {
        char op;
        const char *name;
        const char *file;
    };
    const SStep steps[] = {{'+', "A", "scene_000001.xml"}, {'+', "B", "scene_000002.xml"},
        {'+', "A", "scene_000003.xml"}, {'+', "A", "scene_000003.xml"},
        {'-', "A", "scene_000003.xml"}, {'+', "C", "scene_000004.xml"},
        {'+', "B", "scene_000005.xml"}};
    CG3D_LocalScene store("scene_");
    const std::string list = scenesDir() + "/liste.txt";
    QVERIFY(!store.Read(list));
    for (const SStep &s : steps) {
        std::string file;
        if (s.op == '+') {
            file = store.AddScene(s.name);
        } else {
            QVERIFY(store.DeleteScene(s.name, &file));
            QVERIFY(!store.HasScene(s.name));
        }
        QCOMPARE(file, std::string(s.file));
    }
    QCOMPARE(readAll(QString::fromStdString(list)),
        QByteArray("SCENE\t4\tC\tscene_000004.xml\r\nSCENE\t5\tB\tscene_000005.xml\r\n"));
    QVERIFY(!store.DeleteScene("A", nullptr));
    CG3D_LocalScene big("");
    big.mEntries.push_back({1234566, "x", "x", false});
    big.Read(scenesDir() + "/none.txt");
    QCOMPARE(big.AddScene("y"), std::string("1234567.xml"));
}

void TestScenes::localStoreListFile()
{
    const std::string list = scenesDir() + "/szenenliste.txt";
    QFile f(QString::fromStdString(list));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("SCENE\t1\tA\tscene_000001.xml\r\nSCENE\t2\tA\tscene_000002.xml\r\n"
            "SCENE\t3\tTab\there\tscene_000003.xml\r\nOTHER\t4\tX\tx.xml\r\n\r\n"
            "SCENE\tx\tZ\tz.xml\nSCENE\t9\tLast\tno_break.xml");
    f.close();
    CG3D_LocalScene store("scene_");
    QVERIFY(store.Read(list));
    std::vector<SSzeneListEntry> entries;
    store.FillUserSzeneList(entries);
    QCOMPARE(int(entries.size()), 3);
    QCOMPARE(entries[2].mName, std::string("Z"));
    QCOMPARE(entries[2].mSource, std::string("lokal"));
    QCOMPARE(store.mEntries[2].mNumber, 0u);
    std::string file;
    QVERIFY(store.GetSzeneFilename("A", &file));
    QCOMPARE(file, std::string("scene_000002.xml")); // the later of two
    QCOMPARE(store.AddScene("A"), std::string("scene_000001.xml")); // after Z (number 0)
    QVERIFY(!store.HasScene("Last"));
}

void TestScenes::localStoreRefusesTabs()
{
    CG3D_LocalScene store("scene_");
    store.Read(scenesDir() + "/l.txt");
    for (const char *bad : {"a\tb", "a\rb", "a\nb"}) {
        QCOMPARE(store.AddScene(bad), std::string());
        QVERIFY(!mEngine->SaveSzeneLokal(bad, "x", 1));
    }
    QVERIFY(store.mEntries.empty());
    QVERIFY(mEngine->mSzenenLokal->mEntries.empty());
}

void TestScenes::localEngineScenes()
{
    fillScene(*mEngine);
    const std::string path = mEngine->CreateSceneXmlFile("Probe", "anonym", nullptr, nullptr);
    const QByteArray bytes = readAll(QString::fromStdString(path));
    QVERIFY(mEngine->SaveSzeneLokal("Probe", bytes.constData(), bytes.size()));
    QCOMPARE(readAll(QString::fromStdString(scenesDir()) + "/scene_000001.xml"), bytes);
    mEngine->FillUserSzeneListLokal();
    QCOMPARE(int(mEngine->mUserSzeneList.size()), 1);
    QCOMPARE(mEngine->mUserSzeneList[0].mSource, std::string("lokal"));
    // A new engine finds the scene in the list file and brings it back.
    RestartedEngine restarted(scenesDir());
    CG3D_Engine &other = restarted.engine;
    std::map<int, bool> states;
    QVERIFY(other.ActivateSzeneLokal("Probe", nullptr, &states));
    QCOMPARE(other.mHeightKm, 850.25);
    QCOMPARE(int(other.GetToolDraw()->mPolygonList.size()), 2);
    QVERIFY(!other.ActivateSzeneLokal("Unbekannt", nullptr, &states));
    // A file cut short is checked before anything goes: the globe stays as it was.
    QFile cut(QString::fromStdString(scenesDir()) + "/scene_000001.xml");
    QVERIFY(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(cut.write(bytes.left(bytes.size() * 2 / 3)) > 0);
    cut.close();
    other.mHeightKm = 123.0;
    bool cleared = false;
    QVERIFY(!other.ActivateSzeneLokal("Probe", nullptr, &states, [&cleared] { cleared = true; }));
    QVERIFY(!cleared);
    QCOMPARE(other.mHeightKm, 123.0);
    QCOMPARE(int(other.GetToolDraw()->mPolygonList.size()), 2);
    QVERIFY(other.DeleteSzeneLokal("Probe"));
    QVERIFY(!QFile::exists(QString::fromStdString(scenesDir()) + "/scene_000001.xml"));
    QVERIFY(!other.DeleteSzeneLokal("Probe"));
}

void TestScenes::localScenesInSystemCodePageFolder()
{
    // A user folder named in the system code page ("Sch\xFCler") has no lossless text form
    // under a UTF-8 locale: every file of the store goes to it by the bytes of its path.
    const std::string folder = QFile::encodeName(mDir->path()).toStdString() + "/Sch\xFCler";
    QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
    struct Remove
    {
        std::string mFolder;
        ~Remove() { ::nftw(mFolder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }
    } remove {folder};
    mEngine->mPaths.mScenes = folder;
    mEngine->InitSzenenLokal();
    fillScene(*mEngine);

    const std::string path = mEngine->CreateSceneXmlFile("Probe", "anonym", nullptr, nullptr);
    QCOMPARE(path, folder + "/szene.xml");
    QVERIFY(existsRaw(path));
    QVERIFY(existsRaw(folder + "/Probe.prj"));
    int length = 0;
    std::unique_ptr<char[]> bytes(ReadFileToBuffer(path, &length));
    QVERIFY(bytes && length > 0);
    QVERIFY(mEngine->SaveSzeneLokal("Probe", bytes.get(), length));
    QVERIFY(existsRaw(folder + "/scene_000001.xml"));

    RestartedEngine restarted(folder);
    CG3D_Engine &other = restarted.engine;
    QCOMPARE(int(other.mSzenenLokal->mEntries.size()), 1);
    std::map<int, bool> states;
    QVERIFY(other.ActivateSzeneLokal("Probe", nullptr, &states));
    QCOMPARE(other.mHeightKm, 850.25);
    QVERIFY(other.DeleteSzeneLokal("Probe"));
    QVERIFY(!existsRaw(folder + "/scene_000001.xml"));

    // Nothing went to a folder of another name (the byte read as text and written back).
    DIR *d = ::opendir(QFile::encodeName(mDir->path()).constData());
    QVERIFY(d);
    QByteArrayList names;
    while (const dirent *e = ::readdir(d))
        names.append(QByteArray(e->d_name));
    ::closedir(d);
    for (const QByteArray &name : names)
        QVERIFY2(!name.startsWith("Sch") || name == "Sch\xFCler", name.toHex().constData());
}

QTEST_MAIN(TestScenes)
#include "tst_scenes.moc"
