// The generated globe data folder (tools/globedata) read by the globe's own readers: the base
// pictures cut into whole tiles, the fonts and their rect files, the label manager with both
// layout lists, the text table, the halo and the print logo.
#include "GlTestContext.h"

#include "../TestFolders.h"
#include "gl/CGL_FontTableau.h"
#include "gl/CGL_Gradnetz.h"
#include "gl/CGL_LabelEngine.h"
#include "gl/CGL_StringList.h"
#include "gl/CGL_StringListInterface.h"
#include "gl/CGL_TextString.h"
#include "gl/CGL_Texture.h"
#include "util/CGraflibJpeg.h"
#include "util/CGraflibPng.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QDir>
#include <QScopeGuard>
#include <QtTest>

namespace {

const QString kData = testtools::buildPath("globedata/");

QByteArray path(const char *name)
{
    return (kData + QLatin1String(name)).toLocal8Bit();
}

} // namespace

class TestGlobeData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void basePicturesCutIntoWholeTiles_data();
    void basePicturesCutIntoWholeTiles();
    void townAndGraticuleFontsLoad();
    void labelsStayVisibleOnceLaidOut_data();
    void labelsStayVisibleOnceLaidOut();
    void textTableNamesTheCategories();
    void haloAndLogoLoad();

private:
    GlTestContext mGl;
    QStringList mMessages;
};

void TestGlobeData::initTestCase()
{
    QVERIFY2(
        QDir(kData).exists(), "generate the data first: cmake --build build --target globedata");
    if (!mGl.Create(256, 256))
        QSKIP(qPrintable(mGl.Error()));
    SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
        mMessages << r.mText;
        return 0;
    });
    GlobalSetWindowSize(256, 256);
}

void TestGlobeData::init()
{
    mMessages.clear();
    mGl.MakeCurrent();
}

void TestGlobeData::basePicturesCutIntoWholeTiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("physical") << path("daten/Level1phy.jpg");
    QTest::newRow("satellite") << path("daten/Level1sat.jpg");
}

void TestGlobeData::basePicturesCutIntoWholeTiles()
{
    // The engine cuts 10 x 5 tiles by integer division: nothing may be left over.
    QFETCH(QByteArray, file);
    CGraflibJpeg jpeg;
    const auto freed = qScopeGuard([&jpeg] { jpeg.FreePixels(); });
    QVERIFY(jpeg.Read(file.constData()));
    QCOMPARE(jpeg.mBits, 24);
    QCOMPARE(jpeg.mWidth % 10, 0);
    QCOMPARE(jpeg.mHeight % 5, 0);
    QCOMPARE(jpeg.mWidth / 10, jpeg.mHeight / 5);
    QVERIFY(jpeg.mWidth >= 2000);
}

void TestGlobeData::townAndGraticuleFontsLoad()
{
    CGL_FontTableau town, townLarge, second;
    QVERIFY(town.InitNeu(path("Resource1x/Fonts-neu/verdana_24.png").constData(),
        path("Resource1x/Fonts-neu/verdana_24.rects").constData(), 256, 0));
    QVERIFY(townLarge.InitNeu(path("Resource2x/Fonts-neu/verdana_48.png").constData(),
        path("Resource2x/Fonts-neu/verdana_48.rects").constData(), 256, 0));
    QVERIFY(second.Init(path("Resource1x/Fonts/Verdana14.png").constData(),
        path("Resource1x/Fonts/R_Verdana14.bin").constData(), 256, 0));
    for (CGL_FontTableau *f : {&town, &townLarge, &second}) {
        // Taller letters make wider and taller glyphs; each lies inside its texture.
        QVERIFY(f->GetTextWidth("Wien") > 0);
        QVERIFY(f->GetLineHeight() > 0);
        const int *a = f->mCharRects['A'];
        QVERIFY(a[0] >= 0 && a[2] <= f->mWidth && a[1] >= 0 && a[3] <= f->mHeight);
    }
    QVERIFY(townLarge.GetLineHeight() > 1.7 * town.GetLineHeight());
    QVERIFY(town.GetLineHeight() > second.GetLineHeight());
    // The class symbols of the 48-pixel font lie inside its tableau.
    QVERIFY(townLarge.mWidth >= 637 && townLarge.mHeight >= 525);

    CGL_Gradnetz grid;
    QVERIFY(grid.LoadTextTableau(kData.toStdString()));
    QVERIFY(mMessages.isEmpty());
}

void TestGlobeData::labelsStayVisibleOnceLaidOut_data()
{
    QTest::addColumn<unsigned>("language");
    QTest::addColumn<double>("distance");
    for (unsigned language : {0u, 1u})
        for (double distance : {20000.0, 12800.0, 3000.0, 800.0})
            QTest::addRow("language %u at %g km", language, distance) << language << distance;
}

void TestGlobeData::labelsStayVisibleOnceLaidOut()
{
    // Stored character positions and the globe's own layout agree well enough that no label
    // runs off the globe's longitude range when the globe lays it out.
    QFETCH(unsigned, language);
    QFETCH(double, distance);
    CGL_LabelEngine engine;
    engine.mCameraDistance = distance;
    CGL_StringListInterface labels;
    labels.SetDataFolder(kData.toStdString());
    QCOMPARE(labels.Init(engine, language), 1);
    QVERIFY2(labels.mInitialized, qPrintable(mMessages.join('\n')));
    QCOMPARE(int(labels.mTableaux.Size()), 8);
    CGL_StringList *layout = labels.Layout();
    QVERIFY(layout->Count() > 100);
    for (int category = 0; category <= 22; ++category)
        labels.SetCategoryVisible(category, true);
    labels.CheckVisible({}, engine); // level 0: every segment counts as shown
    const size_t first = layout->mVisibleVec.size();
    QVERIFY(first > 0);
    labels.CheckVisible({}, engine);
    QCOMPARE(layout->mVisibleVec.size(), first);
    for (const CGL_TextString *label : layout->mVisibleVec) {
        QVERIFY(label->mFont);
        for (const STextChar &c : label->mChars)
            QVERIFY2(c.mLon >= -180 && c.mLon <= 180, label->GetText());
    }
    QVERIFY(mMessages.isEmpty());
}

void TestGlobeData::textTableNamesTheCategories()
{
    QVERIFY(LoadTextTable(path("daten/strings.tabsv").constData()));
    SetTextLanguage(1);
    QCOMPARE(QByteArray(GetText(113)), QByteArray("Capitals"));
    SetTextLanguage(0);
    QCOMPARE(QString::fromUtf8(GetText(113)), QStringLiteral("Hauptstädte"));
}

void TestGlobeData::haloAndLogoLoad()
{
    CGL_Texture halo;
    QVERIFY(halo.LoadTexture(path("Resource1x/halo5.png").constData(), nullptr));
    QCOMPARE(halo.mWidth, 256);
    // The logo is copied byte for byte into an RGB picture: three bytes per pixel.
    CGraflibPng logo;
    const auto freed = qScopeGuard([&logo] { logo.FreePixels(); });
    QVERIFY(logo.Read(path("daten/printlogo.png").constData()));
    QCOMPARE(logo.mBits, 24);
}

QTEST_MAIN(TestGlobeData)
#include "tst_globedata.moc"
