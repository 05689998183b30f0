// The engine's labels facade and the place search, on a data folder of our own: label fonts
// from tools/fontatlas and layout lists written by the independent tools/labellist.
#include "GlTestContext.h"

#include "LabelTestTools.h"
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_TownEngine.h"
#include "engine/PlaceSearch.h"
#include "gl/CGL_StringList.h"
#include "gl/CGL_TextString.h"
#include "gl/CVector2.h"
#include "scenes/CTPXSzene.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Builds one entry for a layout list. The lower and upper values are the same for each entry, so
// entries differ only in text, position, category and font.
QJsonObject label(const QString &text, double lon, double lat, int category, int font = 0)
{
    return labeltest::label(
        text, lon, lat, {{"category", category}, {"font", font}, {"lower", 0}, {"upper", 20000}});
}

} // namespace

// The GL context, the data folder and the message handler are set up once, while init builds a
// fresh engine with the German labels for each test and cleanup destroys it. A test may therefore
// change categories, scales or user labels without affecting the next one, but changes to files in
// the data folder persist and have to be undone.
class TestEngineLabels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void placeSearchByPrefix_data();
    void placeSearchByPrefix();
    void steppingThroughHits();
    void labelQueries();
    void searchWithoutLabels();
    void categoriesAndScale();
    void userLabels();
    void userLabelAtThePole();
    void longUserLabelKeptWholeInTheScene();
    void hideWithoutSelection();
    void languageReload();
    void placesNamedByTheTownLayer_data();
    void placesNamedByTheTownLayer();

private:
    GlTestContext mGl;
    QTemporaryDir mDir;
    QString mBase;
    // Held by pointer so that a test can drop the engine or replace it with one whose labels are
    // not loaded. Declared after mGl, it is also destroyed before the context.
    std::unique_ptr<CG3D_Engine> mEngine;
    QStringList mMessages;
};

void TestEngineLabels::initTestCase()
{
    QVERIFY(mDir.isValid());
    QVERIFY2(mGl.Create(256, 256), qPrintable(mGl.Error()));
    // Collects the texts instead of showing a box, which would stop an unattended run.
    // languageReload counts them, and init prints them when the labels fail to load.
    SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
        mMessages << r.mText;
        return 0;
    });
    GlobalSetWindowSize(256, 256);
    mBase = mDir.filePath("data/");
    QVERIFY(QDir().mkpath(mBase + "Resource1x/Layout"));
    const QString png = mDir.filePath("atlas.png"), rects = mDir.filePath("atlas.bin");
    const testtools::SToolResult atlas = labeltest::makeFontAtlas(png, rects);
    QVERIFY2(atlas.exitCode == 0, atlas.err.constData());
    QVERIFY(labeltest::installLabelFonts(mBase, png, rects));
    // The order matters: tests address these entries by index, for example 0 for Nordsee, 1 for
    // Deutschland and 5 for Ostsee. The contents matter too, since another name starting with
    // "Nor" would change the three hits several tests expect.
    QVERIFY(labeltest::writeLabelList(mBase + "Resource1x/Layout/Layout_german.lst",
        {label("Nordsee", 4, 55, 9, 1), label("Deutschland", 10, 51, 5),
            label("Norwegen", 8, 61, 5), label("Nordkap", 25, 71, 3), label("No", 1, 1, 3),
            label("Ostsee", 18, 56, 9, 1),
            // A country name centred on 6.1 E, 49.8 N, and a town's name behind its map dot.
            label("Luxemburg", 4.1, 49.8, 5), label(QString(QChar(0x9e)) + "Bonn", 7.1, 50.73, 3)},
        259));
    // Two entries against eight in the German list, so a change of language shows in the count
    // alone.
    QVERIFY(labeltest::writeLabelList(mBase + "Resource1x/Layout/Layout.lst",
        {label("North Sea", 4, 55, 9, 1), label("Germany", 10, 51, 5)}, 259));
}

void TestEngineLabels::init()
{
    mMessages.clear();
    // The context has to be current before the engine sets up its labels, and again in cleanup,
    // because GL objects are created and released in the current context.
    mGl.MakeCurrent();
    mEngine = std::make_unique<CG3D_Engine>();
    mEngine->SetDataFolder(mBase.toStdString());
    mEngine->mStringList.SetDataFolder(mBase.toStdString());
    QCOMPARE(mEngine->mStringList.Init(mEngine->GetLabelEngine(), 0), 1);
    QVERIFY2(mEngine->mStringList.mInitialized, qPrintable(mMessages.join('\n')));
}

void TestEngineLabels::cleanup()
{
    mGl.MakeCurrent();
    mEngine.reset();
}

void TestEngineLabels::placeSearchByPrefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("prefix") << "Nor" << QStringList {"Nordsee", "Norwegen", "Nordkap"};
    // Only the first letter ignores case. "nord" finds Nordsee and Nordkap but not Norwegen, whose
    // fourth letter differs.
    QTest::newRow("first letter folded") << "nord" << QStringList {"Nordsee", "Nordkap"};
    QTest::newRow("whole name") << "Ostsee" << QStringList {"Ostsee"};
    // Nordsee, Norwegen and Nordkap start with "No" as well, yet a text this short has to match
    // the whole name.
    QTest::newRow("short text is a whole name") << "No" << QStringList {"No"};
    QTest::newRow("no hit") << "Xyz" << QStringList {};
    QTest::newRow("empty") << "" << QStringList {};
}

void TestEngineLabels::placeSearchByPrefix()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    // The search keeps its hits for the two stepping functions and returns their number. Comparing
    // the names as a list also checks that the hits come in the order of the layout list and that
    // -1 ends them.
    QCOMPARE(FindLayoutLabels(text.toLatin1().constData()), found.size());
    QStringList names;
    for (int id = FirstFoundLabel(); id != -1; id = NextFoundLabel())
        names << QString::fromLatin1(GetLabelText(id));
    QCOMPARE(names, found);
}

void TestEngineLabels::steppingThroughHits()
{
    CGL_StringList *layout = mEngine->mStringList.Layout();
    QCOMPARE(FindLayoutLabels("Nor"), 3);
    // Hits are handed out as label ids, not as indices into the list, hence the comparison with
    // mId.
    QCOMPARE(FirstFoundLabel(), layout->At(0)->mId);
    QCOMPARE(NextFoundLabel(), layout->At(2)->mId);
    QCOMPARE(NextFoundLabel(), layout->At(3)->mId);
    QCOMPARE(NextFoundLabel(), -1);
    // Asking again after the end must keep giving -1 and not wrap round to the first hit.
    QCOMPARE(NextFoundLabel(), -1);
    // First starts over.
    QCOMPARE(FirstFoundLabel(), layout->At(0)->mId);
    // A search without hits also discards those of the search before, so stepping finds nothing
    // left over.
    QCOMPARE(FindLayoutLabels("Xyz"), 0);
    QCOMPARE(FirstFoundLabel(), -1);
    QCOMPARE(NextFoundLabel(), -1);
}

void TestEngineLabels::labelQueries()
{
    QCOMPARE(FindLayoutLabels("Deutschland"), 1);
    const int id = FirstFoundLabel();
    double lon = 0, lat = 0;
    QVERIFY(GetLayoutLabelPosition(id, &lon, &lat));
    QVERIFY(std::fabs(lat - 51) < 1e-4);
    // The entry's longitude is 10, but the position returned may lie further along the name, so
    // only a range is checked. The latitude must match within a small rounding error.
    QVERIFY(lon >= 10 && lon < 16);
    QVERIFY(!GetLayoutLabelPosition(42, &lon, &lat));
    QCOMPARE(GetLayoutLabelMinAltitude(id), mEngine->mStringList.Layout()->At(1)->mMinAltitude);
    QCOMPARE(GetLayoutLabelMinAltitude(42), 400);
    QCOMPARE(QByteArray(GetLabelText(42)), QByteArray("??"));
    HighlightLayoutLabel(id, true);
    HighlightLayoutLabel(42, true); // unknown ids are ignored
}

void TestEngineLabels::searchWithoutLabels()
{
    mEngine.reset();
    // Without an engine the search has nothing to look in.
    QCOMPARE(FindLayoutLabels("Nor"), 0);
    QCOMPARE(QByteArray(GetLabelText(100000)), QByteArray("??"));
    QCOMPARE(GetLayoutLabelMinAltitude(100000), 400);
    // An engine whose labels are not loaded yet: the same.
    mEngine = std::make_unique<CG3D_Engine>();
    QCOMPARE(FindLayoutLabels("Nor"), 0);
    QCOMPARE(FirstFoundLabel(), -1);
    // These three calls have no result to compare. They are here to show that scaling and drawing
    // get through while no labels are loaded.
    mEngine->UpdateLabelScale();
    mEngine->SetLabelScale(2);
    mEngine->DrawLayoutLabels();
}

void TestEngineLabels::categoriesAndScale()
{
    CGL_StringList *layout = mEngine->mStringList.Layout();
    // Cleared first, so that finding the flag set below proves that SetLabelCategory asked for the
    // rescale.
    mEngine->ClearEngineFlag(EG3D_FLAG_LABELRESCALE);
    mEngine->SetLabelCategory(9, true);
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_LABELRESCALE));
    // Bit 0 of mFlags marks a label as switched on. Entries 0 and 5 are both of category 9 and
    // must change together, while entry 1 of category 5 stays off.
    QVERIFY(layout->At(0)->mFlags & 0x1);
    QVERIFY(layout->At(5)->mFlags & 0x1);
    QCOMPARE(layout->At(1)->mFlags & 0x1, 0u);
    mEngine->SetLabelCategory(9, false);
    QCOMPARE(layout->At(0)->mFlags & 0x1, 0u);

    // The scale is the height over the reference height, times the label scale: 3200 / 12800 =
    // 0.25, and with a label scale of 2 it becomes 0.5.
    mEngine->mHeightKm = 3200;
    mEngine->mLabelRefHeightKm = 12800;
    mEngine->UpdateLabelScale();
    QCOMPARE(layout->mScale, 0.25);
    mEngine->SetLabelScale(2);
    QCOMPARE(layout->mScale, 0.5);
    mEngine->mLabelRefHeightKm = 0; // never taken yet: the scale stays finite
    mEngine->UpdateLabelScale();
    QCOMPARE(layout->mScale, 0.5);
}

void TestEngineLabels::userLabels()
{
    CGL_StringListInterface &labels = mEngine->mStringList;
    const CVector2<double> where(10, 50);
    mEngine->AddUserText("Hier", &where, 1000);
    // Without a position no label is added, so the count stays at 1 and the first label remains
    // selected.
    mEngine->AddUserText("nirgends", nullptr, 0);
    QCOMPARE(int(labels.User()->Count()), 1);
    CGL_TextString *user = labels.Selected();
    QVERIFY(user);
    // The altitude is stored as a fraction of 254900, so 1000 becomes about 0.0039.
    QCOMPARE(user->mAltitude, 1000.0 / 254900.0);
    mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW);
    const double rotation = user->mRotation;
    mEngine->ModifySelectedLabel(1);
    mEngine->ModifySelectedLabel(1);
    // The two steps together turn the label by 9. The tolerance allows for rounding in the
    // additions.
    QVERIFY(std::fabs(user->mRotation - rotation - 9) < 1e-9);
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));
    const double lat = user->mLat;
    mEngine->MoveSelectedLabel(0, 1);
    QVERIFY(std::fabs(user->mLat - lat - 1) < 1e-4);
    // Deselecting returns the label that was selected and leaves it in the user list, which is why
    // the next one added makes two.
    QCOMPARE(mEngine->DeselectLabel(), user);
    QVERIFY(!labels.Selected());

    mEngine->AddUserText("Dort", &where, 0);
    QCOMPARE(int(labels.User()->Count()), 2);
    mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW);
    mEngine->RemoveLastUserLabel();
    QCOMPARE(int(labels.User()->Count()), 1);
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));
    mEngine->ClearUserLabels();
    QCOMPARE(int(labels.User()->Count()), 0);
}

void TestEngineLabels::userLabelAtThePole()
{
    // The view centre can stand on the pole (a flight there, a scene): the label added there
    // must be laid out and shown like any other.
    const CVector2<double> pole(0, 90);
    // At latitude 90 a circle of latitude has no length, so a letter's width in degrees of
    // longitude would grow without limit. The checks below want each letter within 180 degrees
    // either way and with a finite width under 360.
    mEngine->AddUserText("Nordpol", &pole, 0);
    CGL_TextString *user = mEngine->mStringList.Selected();
    QVERIFY(user);
    for (const STextChar &c : user->mChars) {
        QVERIFY2(std::fabs(c.mLon) <= 180, qPrintable(QString::number(c.mLon)));
        QVERIFY(std::isfinite(c.mWidth) && c.mWidth < 360);
    }
    // Nothing is drawn in between, so adding the label must itself have put it among the visible
    // ones.
    const auto &shown = mEngine->mStringList.User()->mVisibleVec;
    QVERIFY(std::find(shown.begin(), shown.end(), user) != shown.end());
    mEngine->ClearUserLabels();
}

void TestEngineLabels::longUserLabelKeptWholeInTheScene()
{
    // The text field takes any length; a scene saved with the label keeps all of it.
    const QByteArray text = QByteArray("Lange Beschriftung ").repeated(16);
    const CVector2<double> where(10, 50);
    mEngine->AddUserText(text.constData(), &where, 0);
    CTPXSzene scene;
    mEngine->FillSzeneUserTexts(scene);
    QCOMPARE(int(scene.mUserTextVec.size()), 1);
    // The text has 16 times 19, that is 304 characters, and ends in a space. Comparing it whole
    // catches both a cut and a trimmed end.
    QCOMPARE(QByteArray::fromStdString(scene.mUserTextVec[0].mText), text);
    mEngine->ClearUserLabels();
}

void TestEngineLabels::hideWithoutSelection()
{
    mEngine->ClearEngineFlag(EG3D_FLAG_REDRAW);
    // With nothing selected the call returns false and requests no redraw. After AddUserText the
    // new label is the selected one, so the same call succeeds.
    QVERIFY(!mEngine->HideSelectedLabel());
    QVERIFY(!mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));
    const CVector2<double> where(10, 50);
    mEngine->AddUserText("Hier", &where, 0);
    QVERIFY(mEngine->HideSelectedLabel());
    QVERIFY(mEngine->GetEngineFlag(EG3D_FLAG_REDRAW));
    // Hiding clears bit 0 but keeps the label in the user list.
    QCOMPARE(mEngine->mStringList.User()->At(0)->mFlags & 0x1, 0u);
}

void TestEngineLabels::languageReload()
{
    // The pointer is taken once and used after each reload: the list object stays, and only its
    // labels are replaced. Pointers to single labels must not be kept in this way.
    CGL_StringList *layout = mEngine->mStringList.Layout();
    QCOMPARE(FindLayoutLabels("Nor"), 3);
    mEngine->ReloadLabelLanguage(1);
    QCOMPARE(int(layout->Count()), 2);
    QCOMPARE(QByteArray(layout->At(0)->GetText()), QByteArray("North Sea"));
    // Hits of the old list are ids; stepping on after the reload reads no freed label.
    NextFoundLabel();
    QCOMPARE(FindLayoutLabels("North"), 1);

    // A language whose list is missing: a message, no labels, the program goes on.
    mEngine->SetLabelCategory(9, true);
    QVERIFY(QFile::rename(mBase + "Resource1x/Layout/Layout_german.lst", mBase + "moved.lst"));
    mEngine->ReloadLabelLanguage(0);
    // Moved back before any comparison, because a failing one leaves the test at once and init
    // would then find no German list for the tests that follow.
    QVERIFY(QFile::rename(mBase + "moved.lst", mBase + "Resource1x/Layout/Layout_german.lst"));
    QCOMPARE(mMessages.size(), 1);
    QVERIFY(mMessages[0].contains("Layout_german.lst"));
    QCOMPARE(FindLayoutLabels("Nor"), 0);
    // Chosen again once the list is back, the language loads it, with the seas still shown.
    mEngine->ReloadLabelLanguage(0);
    QCOMPARE(mMessages.size(), 1);
    QCOMPARE(FindLayoutLabels("Nor"), 3);
    // Only the two seas may be on. Category 9 was switched on before the failed reload, so the
    // choice has to outlast both that one and the successful one.
    QStringList shown;
    for (size_t i = 0; i < layout->Count(); ++i)
        if (layout->At(i)->mFlags & 0x1)
            shown << QString::fromLatin1(layout->At(i)->GetText());
    QCOMPARE(shown, (QStringList {"Nordsee", "Ostsee"}));
}

// Each row puts one town into the town layer and tells whether the place label is still drawn
// afterwards. A label gives way only if the names are equal and the town is close to it.
void TestEngineLabels::placesNamedByTheTownLayer_data()
{
    QTest::addColumn<QString>("town");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("drawn");
    // The town lies 0.19 degrees of latitude from the middle of the country's name, about 21 km,
    // which is far enough for both to stay.
    QTest::newRow("the country keeps its name beside its capital")
        << "Luxemburg" << 6.13 << 49.61 << "Luxemburg" << true;
    QTest::newRow("a town the town layer names is not named twice")
        << "Bonn" << 7.1 << 50.73 << "Bonn" << false;
    // 0.05 degrees of longitude at this latitude are about 3.5 km and 0.02 degrees of latitude
    // about 2.2 km, so the town is roughly 4 km from the label.
    QTest::newRow("a town a few km off its map dot is the same town")
        << "Bonn" << 7.15 << 50.75 << "Bonn" << false;
    QTest::newRow("a town of that name far away hides nothing")
        << "Bonn" << 13.0 << 52.0 << "Bonn" << true;
    // The label's entry has longitude 4.1, two degrees west of this town. It is hidden all the
    // same, so the distance counts from the middle of the name and not from the entry's position.
    QTest::newRow("a town on the country's name hides it")
        << "Luxemburg" << 6.1 << 49.8 << "Luxemburg" << false;
    // "Bon" is the beginning of "Bonn" at the same spot, so names have to be equal as a whole.
    QTest::newRow("another name hides nothing") << "Bon" << 7.1 << 50.73 << "Bonn" << true;
}

// The town layer's names of the last frame keep the place labels from naming a town twice,
// but a place of the same name elsewhere keeps its label.
void TestEngineLabels::placesNamedByTheTownLayer()
{
    QFETCH(QString, town);
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(QString, place);
    QFETCH(bool, drawn);
    CGL_StringList *layout = mEngine->mStringList.Layout();
    layout->SwitchAllOn();
    layout->CheckVisible({}, 0, 1000, 1000.0 / 90);
    // Reads mDrawnVec anew at each call, as each DrawLayoutLabels may change it. LabelName drops
    // the map dot in front of a town, so that entry can be found as plain "Bonn".
    auto drawnNames = [layout] {
        QStringList names;
        for (const CGL_TextString *label : layout->mDrawnVec)
            names << QString::fromLatin1(LabelName(*label).c_str());
        return names;
    };
    // Drawn once without any town first. Otherwise a label that was never drawn at all would pass
    // the rows that expect it to be hidden.
    mEngine->DrawLayoutLabels();
    QVERIFY2(drawnNames().contains(place), qPrintable(drawnNames().join(", ")));

    CG3D_Town named;
    // The first character is the size symbol.
    qstrncpy(named.mLabel, QByteArray("\xa5" + town.toLatin1()).constData(), sizeof named.mLabel);
    named.mLongitude = float(lon);
    named.mLatitude = float(lat);
    STownLabel townLabel;
    // The label only points to the town, which lives on this function's stack.
    townLabel.mTown = &named;
    mEngine->mTownEngine.mLabels.reset(new std::vector<STownLabel> {townLabel});
    mEngine->DrawLayoutLabels();
    const QStringList names = drawnNames();
    // Has to come before the checks: a failing one returns at once, and the engine would be left
    // with a pointer to a town that no longer exists.
    mEngine->mTownEngine.mLabels.reset();
    QVERIFY2(names.contains(place) == drawn, qPrintable(names.join(", ")));
    // The other places stay whatever the town is called.
    QVERIFY2(names.contains("Deutschland"), qPrintable(names.join(", ")));
}

QTEST_MAIN(TestEngineLabels)
#include "tst_enginelabels.moc"
