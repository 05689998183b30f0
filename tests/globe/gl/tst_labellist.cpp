// Label lists: SLST files of our writer against an independent writer (tools/labellist), the
// read fix-ups of older versions, damaged files, visibility, and the label manager on a data
// folder made of our own font atlas (tools/fontatlas) and label lists.
#include "GlTestContext.h"

#include "LabelTestTools.h"
#include "gl/CGL_FontTableau.h"
#include "gl/CGL_LabelEngine.h"
#include "gl/CGL_StringList.h"
#include "gl/CGL_StringListInterface.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using labeltest::label;

} // namespace

// Tests label lists from the file bytes up to the manager. Most tests have the Python tool write
// an SLST file, load it into a CGL_StringList and check the labels, so the reader is not tested
// merely against its own writer. The font in mFonts, the engine and the temporary folder are set
// up once and shared; the recorded messages are emptied before each test. Tests of the manager use
// a data folder and an engine of their own, so their changes do not reach the shared ones.
class TestLabelList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void ourWriterMatchesIndependentWriter();
    void savedUserLabelsReadBack();
    void savedInSystemCodePageFolderReadsBack();
    void olderVersionsFixedUp_data();
    void olderVersionsFixedUp();
    void damagedFilesKeepWholeLabels_data();
    void damagedFilesKeepWholeLabels();
    void wrongVersionRefused();
    void missingFontStillSaved();
    void visibility_data();
    void visibility();
    void forwardLayoutBreaksLines();
    void managerOnOwnDataFolder();
    void spacingFollowsZoomAfterLanguageSwitch();
    void fontTableauRects();
    void fontTableauDrawsText();

private:
    QByteArray writeWithTool(const QJsonArray &labels, int version);
    QJsonObject dumpWithTool(const QString &file);
    CGL_FontTableau *font();

    GlTestContext mGl;
    QTemporaryDir mDir;
    CGL_TableauList mFonts;
    CGL_LabelEngine mEngine;
    // Texts of the message boxes raised since init last ran, oldest first.
    QStringList mMessages;
    QString mAtlasPng, mAtlasRects;
};

void TestLabelList::initTestCase()
{
    QVERIFY(mDir.isValid());
    if (!mGl.Create(256, 256))
        QSKIP(qPrintable(mGl.Error()));
    // Records each message box and answers 0 at once, so that a run never waits for a user and
    // tests can check the wording.
    SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
        mMessages << r.mText;
        return 0;
    });
    mAtlasPng = mDir.filePath("atlas.png");
    mAtlasRects = mDir.filePath("atlas.bin");
    const testtools::SToolResult atlas = labeltest::makeFontAtlas(mAtlasPng, mAtlasRects);
    QVERIFY2(atlas.exitCode == 0, atlas.err.constData());
    auto t = std::make_unique<CGL_FontTableau>();
    // Id 0 is the one font() looks up. It is the sole entry in mFonts, so a label asking for
    // another id, such as 9, finds no font.
    t->mFontId = 0;
    QVERIFY(t->Init(
        mAtlasPng.toLocal8Bit().constData(), mAtlasRects.toLocal8Bit().constData(), 256, 1));
    // Ownership passes to the list here; tests reach the font through font() and must not delete
    // it.
    QVERIFY(mFonts.AddTableau(std::move(t)));
    mEngine.mCameraDistance = 5000;
}

// Qt Test calls this before each test function and again for each data row, so messages from one
// row cannot satisfy a check in the next.
void TestLabelList::init()
{
    mMessages.clear();
    mGl.MakeCurrent();
}

CGL_FontTableau *TestLabelList::font()
{
    return mFonts.Find(0);
}

// The counter gives each call its own file, so no list overwrites an earlier one. A failed tool
// run gives an empty array, which callers can tell from a list without labels, since that still
// has a header.
QByteArray TestLabelList::writeWithTool(const QJsonArray &labels, int version)
{
    static int n = 0;
    const QString out = mDir.filePath(QStringLiteral("out%1.lst").arg(n++));
    return labeltest::writeLabelList(out, labels, version) ? testtools::readFile(out)
                                                           : QByteArray();
}

// Reads a file through the Python tool rather than our reader. If the tool fails the object is
// empty, and the first comparison of a field then fails.
QJsonObject TestLabelList::dumpWithTool(const QString &file)
{
    const testtools::SToolResult r
        = testtools::runPython(labeltest::kLabelListTool, {"dump", file});
    return r.exitCode == 0 ? QJsonDocument::fromJson(r.out).object() : QJsonObject();
}

void TestLabelList::ourWriterMatchesIndependentWriter()
{
    // Values the read fix-ups leave alone, so that reading and writing again changes nothing.
    QJsonArray labels;
    labels.append(label("Berlin", 13.4, 52.5,
        {{"flags", 0x4000}, {"size", 0.01}, {"lower", 500}, {"upper", 1000}, {"ref", 3000.0},
            {"category", 3}}));
    labels.append(label("Rhein", 7.0, 50.0,
        {{"flags", 0x10000}, {"size", 0.02}, {"size2", 0.01}, {"lower", 0}, {"upper", 300},
            {"ref", 1500.0}, {"category", 9}, {"spacing", 2},
            {"colour", QJsonArray {0.25, 0.5, 0.75, 1.0}},
            {"path",
                QJsonArray {
                    QJsonArray {6.5, 49.0}, QJsonArray {7.5, 51.0}, QJsonArray {8.0, 52.0}}}}));
    labels.append(label(QString::fromLatin1("M\xfcnchen 48\xb0N"), 11.6, 48.1,
        {{"font", 0}, {"lower", 100}, {"upper", 600}, {"ref", 1500.0}, {"category", 22}}));
    const QByteArray theirs = writeWithTool(labels, 259);
    QVERIFY(!theirs.isEmpty());

    CGL_StringList list;
    // Used with labels whose spacing depends on the viewing distance, so the distance passed to
    // Load below matters for getting the same bytes back.
    list.SetParams(&mEngine, 25.001, 25.001, 100000, 0);
    // Distance = ref / 1.2: the spacing of loaded labels is scaled by exactly 1.
    QVERIFY(list.Load(reinterpret_cast<const unsigned char *>(theirs.constData()),
        size_t(theirs.size()), mFonts, 1250));
    QCOMPARE(int(list.Count()), 3);
    // A loaded label's id is the base 100000 plus its byte offset in the file; the first one
    // follows the 12-byte header of tag, version and count.
    QCOMPARE(list.At(0)->mId, 100000 + 12);
    QCOMPARE(QByteArray(list.At(2)->GetText()), QByteArray("M\xfcnchen 48\xb0N"));
    QCOMPARE(list.At(1)->mColor[1], 0.5);
    // Three path points are stored flat, as longitude and latitude in turn, which makes six
    // numbers.
    QCOMPARE(int(list.At(1)->mPath.size()), 6);
    // The spacing scale of the second label is 1250 / 1500 x 1.2 = 1.
    std::string ours;
    // Save writes one reference distance for the whole list, but the first label came with 3000
    // and the others with 1500. So just the 12-byte header is taken from this output, and the
    // labels are written one by one.
    list.Save(ours, 1500.0);
    // Labels 0 had ref 3000; write the list with the scale each label was read with.
    std::string first;
    list.At(0)->Write(first, 3000.0);
    std::string rest;
    // Write appends to the string, so the two labels end up one after the other as in a file.
    list.At(1)->Write(rest, 1500.0);
    list.At(2)->Write(rest, 1500.0);
    const QByteArray rebuilt = QByteArray(ours.data(), 12)
        + QByteArray(first.data(), int(first.size())) + QByteArray(rest.data(), int(rest.size()));
    // Compared as hex, so that a mismatch is readable in the test log.
    QCOMPARE(rebuilt.toHex(), theirs.toHex());
    // A different reference distance changes a value but not the length of a label, so the sizes
    // must still agree.
    QCOMPARE(int(ours.size()), theirs.size());
}

void TestLabelList::savedUserLabelsReadBack()
{
    CGL_StringList list;
    list.SetParams(&mEngine, 25.0, 25.0, 100000, 1);
    CGL_TextString *a = list.AddString("Hamburg", font(), 10.0, 53.5, 0.0, 0.002, 0, false);
    CGL_TextString *b = list.AddString("Zugspitze", font(), 11.0, 47.4, 0.0, 0.003, 0, true);
    const unsigned char red[4] = {255, 0, 0, 255};
    b->SetColor(red);
    b->mCategory = 14;
    // New labels are numbered from the base in the order added. After loading, the ids come from
    // file offsets instead, so an id does not survive saving: 100000 here becomes 100012 below.
    QCOMPARE(a->mId, 100000);
    QCOMPARE(b->mId, 100001);
    const QString file = mDir.filePath("user.lst");
    QVERIFY(list.SaveFile(file.toLocal8Bit().constData(), 777.0));

    // The independent reader sees the documented layout.
    const QJsonObject dump = dumpWithTool(file);
    QCOMPARE(dump.value("tag").toString(), QStringLiteral("SLST"));
    QCOMPARE(dump.value("version").toInt(), 259);
    const QJsonArray labels = dump.value("labels").toArray();
    QCOMPARE(labels.size(), 2);
    QCOMPARE(labels[0].toObject().value("text").toString(), QStringLiteral("Hamburg"));
    QCOMPARE(labels[0].toObject().value("flags").toInt(), 0x200000); // user-sized
    QCOMPARE(labels[0].toObject().value("ref").toDouble(), 777.0);
    // The size is not exact after passing through the file, hence the small tolerance.
    QVERIFY(std::fabs(labels[1].toObject().value("size").toDouble() - 0.003) < 1e-7);
    QCOMPARE(labels[1].toObject().value("colour").toArray().at(0).toDouble(), 1.0);
    QCOMPARE(labels[1].toObject().value("category").toInt(), 14);

    // And our reader gives the same labels back, switched off, with ids from the offsets.
    CGL_StringList back;
    back.SetParams(&mEngine, 25.0, 25.0, 100000, 1);
    QVERIFY(back.LoadFile(file.toLocal8Bit().constData(), mFonts, 777.0));
    QCOMPARE(int(back.Count()), 2);
    for (size_t i = 0; i < 2; ++i) {
        const CGL_TextString *o = list.At(i), *r = back.At(i);
        QCOMPARE(QByteArray(r->GetText()), QByteArray(o->GetText()));
        // The user-sized bit is expected after reading whether or not the label in memory carried
        // it, so it is added to the expected value.
        QCOMPARE(r->mTextFlags, o->mTextFlags | 0x200000);
        QCOMPARE(r->mFlags & 0x1, 0u);
        QVERIFY(r->mFlags & CGL_TextString::FLAG_USERSIZED);
        for (size_t c = 0; c < o->mChars.size(); ++c) {
            // Positions are compared in single precision, as the doubles in memory need not
            // survive the file with all their digits.
            QCOMPARE(float(r->mChars[c].mLon), float(o->mChars[c].mLon));
            QCOMPARE(float(r->mChars[c].mLat), float(o->mChars[c].mLat));
        }
    }
    QCOMPARE(back.At(0)->mId, 100012);
    QCOMPARE(back.At(1)->mCategory, 14);
    QCOMPARE(back.At(1)->mMinAltitude, 200); // upper bound 20000 raises the lower one
}

void TestLabelList::savedInSystemCodePageFolderReadsBack()
{
    // A folder named in the system code page has no lossless text form under a UTF-8 locale;
    // the file is written by the bytes of its path, as the reader opens it.
    const std::string folder = QFile::encodeName(mDir.path()).toStdString() + "/Sch\xFCler";
    QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
    const std::string file = folder + "/user.lst";
    CGL_StringList list;
    list.SetParams(&mEngine, 25.0, 25.0, 100000, 1);
    list.AddString("Hamburg", font(), 10.0, 53.5, 0.0, 0.002, 0, false);
    // Both results are kept and checked after the clean-up, because a failing QVERIFY returns at
    // once and would leave the file and folder behind.
    const bool saved = list.SaveFile(file.c_str(), 777.0);
    CGL_StringList back;
    back.SetParams(&mEngine, 25.0, 25.0, 100000, 1);
    const bool loaded = back.LoadFile(file.c_str(), mFonts, 777.0);
    ::unlink(file.c_str());
    ::rmdir(folder.c_str());
    QVERIFY(saved);
    QVERIFY(loaded);
    QCOMPARE(int(back.Count()), 1);
    QCOMPARE(QByteArray(back.At(0)->GetText()), QByteArray("Hamburg"));
}

void TestLabelList::olderVersionsFixedUp_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("wantCategory");
    QTest::addColumn<int>("wantLower");
    // Version 257 gets category 5 whatever is stored, while 258 keeps a stored category unless it
    // is 0.
    QTest::newRow("257 gets category 5") << 257 << 9 << 0 << 300 << 0 << 5 << 0;
    QTest::newRow("258 keeps its category") << 258 << 7 << 0 << 300 << 0 << 7 << 0;
    QTest::newRow("258 category 0 becomes 5") << 258 << 0 << 0 << 300 << 0 << 5 << 0;
    // A lower bound of exactly 400 is replaced according to the upper one: 700 gives 100, 900
    // gives 200, and an upper bound that is also 400 gives 0.
    QTest::newRow("lower 400, upper 401..800") << 259 << 3 << 400 << 700 << 0 << 3 << 100;
    QTest::newRow("lower 400, upper above 800") << 259 << 3 << 400 << 900 << 0 << 3 << 200;
    QTest::newRow("lower 150, upper 1000") << 259 << 3 << 150 << 1000 << 0 << 3 << 200;
    QTest::newRow("lower 400, upper 400") << 259 << 3 << 400 << 400 << 0 << 3 << 0;
    // Category 3 would be kept in version 258, so the 21 can come from nothing but the flag.
    QTest::newRow("flag 0x2000 forces 21") << 258 << 3 << 0 << 300 << 0x2000 << 21 << 0;
}

void TestLabelList::olderVersionsFixedUp()
{
    QFETCH(int, version);
    QFETCH(int, category);
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(int, flags);
    QFETCH(int, wantCategory);
    QFETCH(int, wantLower);
    QJsonArray labels;
    labels.append(label("Alpen", 10, 46,
        {{"category", category}, {"lower", lower}, {"upper", upper}, {"flags", flags},
            {"size2", 0.5}}));
    const QByteArray bytes = writeWithTool(labels, version);
    QVERIFY(!bytes.isEmpty());
    CGL_StringList list;
    list.SetParams(&mEngine, 25.001, 25.001, 100000, 0);
    QVERIFY(list.Load(reinterpret_cast<const unsigned char *>(bytes.constData()),
        size_t(bytes.size()), mFonts, 1000));
    QCOMPARE(int(list.Count()), 1);
    QCOMPARE(list.At(0)->mCategory, wantCategory);
    QCOMPARE(int(list.At(0)->mMinAltitude), wantLower);
    // The second size is read from version 259 on; for older files it must come out as 0 even
    // though 0.5 was asked for.
    QCOMPARE(list.At(0)->mSize2, version == 259 ? 0.5 : 0.0);
    QCOMPARE(QByteArray(list.At(0)->GetText()), QByteArray("Alpen"));
}

void TestLabelList::damagedFilesKeepWholeLabels_data()
{
    // A cut of -1 leaves the file whole, 0 keeps just the header, and a larger value keeps that
    // many bytes of the second label.
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("whole");
    QTest::newRow("inside the second label") << 20 << 2 << 1;
    QTest::newRow("header only") << 0 << 2 << 0;
    QTest::newRow("count far too large") << -1 << 1000000 << 2;
    QTest::newRow("negative count") << -1 << -5 << 0;
}

void TestLabelList::damagedFilesKeepWholeLabels()
{
    QFETCH(int, cut);
    QFETCH(int, count);
    QFETCH(int, whole);
    QJsonArray labels;
    labels.append(label("Nord", 0, 60));
    labels.append(label("Sued", 0, -60));
    QByteArray bytes = writeWithTool(labels, 259);
    QVERIFY(!bytes.isEmpty());
    // The first label ends at 12 bytes of header + 30 of fixed fields + 4 characters of 13 bytes =
    // 94. A cut of 20 therefore leaves 114 bytes, with the second label incomplete.
    const int firstEnd = 12 + 30 + 4 * 13;
    if (cut >= 0)
        bytes.truncate(cut == 0 ? 12 : firstEnd + cut);
    const qint32 c = count;
    // The count sits in bytes 8 to 11. It is replaced after the cut, so the reader meets a count
    // that does not fit the data.
    bytes.replace(8, 4, reinterpret_cast<const char *>(&c), 4);
    CGL_StringList list;
    list.SetParams(&mEngine, 25.001, 25.001, 100000, 0);
    // Damage of this kind is not an error: Load still succeeds and keeps the labels that are
    // complete. A count of 1000000 gives the two present, a negative one gives none.
    QVERIFY(list.Load(reinterpret_cast<const unsigned char *>(bytes.constData()),
        size_t(bytes.size()), mFonts, 1000));
    QCOMPARE(int(list.Count()), whole);
}

void TestLabelList::wrongVersionRefused()
{
    QByteArray bytes = writeWithTool(QJsonArray {label("X", 0, 0)}, 259);
    const qint32 v = 300;
    // The version sits in bytes 4 to 7, right after the tag. Unlike a wrong count, a wrong version
    // makes Load fail, leave the list empty and raise a message.
    bytes.replace(4, 4, reinterpret_cast<const char *>(&v), 4);
    CGL_StringList list;
    list.SetParams(&mEngine, 25.001, 25.001, 100000, 0);
    QVERIFY(!list.Load(reinterpret_cast<const unsigned char *>(bytes.constData()),
        size_t(bytes.size()), mFonts, 1000));
    QCOMPARE(int(list.Count()), 0);
    // value(0) gives an empty string when no message came, so the test then fails instead of
    // reading past the end.
    QCOMPARE(mMessages.value(0), QStringLiteral("Falsche Datei-Version, ist: 300 soll 259"));
}

void TestLabelList::missingFontStillSaved()
{
    const QByteArray bytes = writeWithTool(QJsonArray {label("Ohne", 1, 1, {{"font", 9}})}, 259);
    CGL_StringList list;
    list.SetParams(&mEngine, 25.001, 25.001, 100000, 0);
    QVERIFY(list.Load(reinterpret_cast<const unsigned char *>(bytes.constData()),
        size_t(bytes.size()), mFonts, 1000));
    // The label is loaded although font 9 is not in mFonts; the pointer is null, and the number
    // has to be remembered apart from it for saving.
    QVERIFY(!list.At(0)->mFont);
    std::string out;
    list.Save(out, 1000);
    // The font id is at byte 6 of a label, and the first label starts after the 12-byte header.
    QCOMPARE(int(uint8_t(out[12 + 6])), 9); // font id kept
    // Without a font a label is never shown.
    list.SwitchAllOn();
    list.CheckVisible({}, 0, 500, 500 / 90.0);
    QVERIFY(list.mVisibleVec.empty());
}

void TestLabelList::visibility_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("thirdLat");
    QTest::addColumn<bool>("inSet");
    QTest::addColumn<bool>("visible");
    // The range excludes its lower end and includes its upper one: with 500 to 1000 a label shows
    // at 1000 but not at 500.
    QTest::newRow("at the upper bound") << 1000.0 << 0 << 50.0 << false << true;
    QTest::newRow("at the lower bound") << 500.0 << 0 << 50.0 << false << false;
    QTest::newRow("third char at 95") << 800.0 << 0 << 95.0 << false << false;
    // At level 0 a label shows with an empty segment set; at level 3 the segment it lies in must
    // be in the set.
    QTest::newRow("level 3, segment shown") << 800.0 << 3 << 50.0 << true << true;
    QTest::newRow("level 3, segment not shown") << 800.0 << 3 << 50.0 << false << false;
}

void TestLabelList::visibility()
{
    QFETCH(double, distance);
    QFETCH(int, level);
    QFETCH(double, thirdLat);
    QFETCH(bool, inSet);
    QFETCH(bool, visible);
    QJsonObject l = label("Abc", 10, 50,
        {{"lower", 500}, {"upper", 1000}, {"flags", 0x200}, {"size", 0.3}, {"size2", 0.1}});
    QJsonArray chars = l.value("chars").toArray();
    // Replaces the third character's position, so that a latitude of 95, beyond the pole, can be
    // tried while the label's own position stays valid.
    chars[2] = QJsonArray {11.0, thirdLat, 0.0};
    l.insert("chars", chars);
    const QByteArray bytes = writeWithTool(QJsonArray {l}, 259);
    CGL_StringList list;
    list.SetParams(&mEngine, 25.001, 25.001, 100000, 1);
    QVERIFY(list.Load(reinterpret_cast<const unsigned char *>(bytes.constData()),
        size_t(bytes.size()), mFonts, 1000));
    // Loaded labels start switched off, and without this the rows expecting a visible label would
    // fail.
    list.SwitchAllOn();
    std::set<CSegment> segments;
    if (inSet)
        segments.insert(CSegment(level, 10.0, 50.0));
    list.CheckVisible(segments, level, distance, distance / 90);
    QCOMPARE(!list.mVisibleVec.empty(), visible);
    if (visible)
        QVERIFY(std::isfinite(list.At(0)->mRealSize) && list.At(0)->mRealSize > 0);
}

void TestLabelList::forwardLayoutBreaksLines()
{
    CGL_StringList list;
    list.SetParams(&mEngine, 25.0, 25.0, 100000, 1);
    CGL_TextString *t = list.AddString("AB/CD", font(), 20.0, 10.0, 0.0, 0.01, 0, false);
    t->mChars[3].mLon += 5; // stored elsewhere: the line break brings it back under the first
    t->CalcVertexParams(true);
    const int *c = font()->mCharRects['C'];
    QCOMPARE(t->mChars[3].mLon, t->mChars[0].mLon);
    QVERIFY(std::fabs(t->mChars[3].mLat - (10.0 - (c[3] - c[1]) * 0.01)) < 1e-9);
    QCOMPARE(t->mChars[2].mFlags & 0x1, 0u); // the '/' is not drawn
    QVERIFY(t->mChars[1].mLon > t->mChars[0].mLon);
}

void TestLabelList::managerOnOwnDataFolder()
{
    // A data folder of our own: the eight label fonts from one atlas, and two layout lists.
    const QString base = mDir.filePath("data/");
    QVERIFY(QDir().mkpath(base + "Resource1x/Layout"));
    QVERIFY(labeltest::installLabelFonts(base, mAtlasPng, mAtlasRects));
    // The two lists hold the same labels in the same order and differ in their texts, so a label
    // can be followed by its index across a change of language.
    QVERIFY(labeltest::writeLabelList(base + "Resource1x/Layout/Layout_german.lst",
        {label("Deutschland", 10, 51, {{"category", 5}}),
            label("Nordsee", 4, 55, {{"category", 9}, {"font", 1}})},
        259));
    QVERIFY(labeltest::writeLabelList(base + "Resource1x/Layout/Layout.lst",
        {label("Germany", 10, 51, {{"category", 5}}),
            label("North Sea", 4, 55, {{"category", 9}, {"font", 1}})},
        259));

    GlobalSetWindowSize(256, 256);
    CGL_LabelEngine engine;
    engine.mCameraDistance = 3000;
    engine.mTextureMode = 1;
    CGL_StringListInterface labels;
    labels.SetDataFolder(base.toStdString());
    // Init returns 1 even when it fails, as the broken manager below shows, so mInitialized is
    // what tells whether it worked.
    QCOMPARE(labels.Init(engine, 0), 1);
    QVERIFY2(labels.mInitialized, qPrintable(mMessages.join('\n')));
    QCOMPARE(int(labels.mTableaux.Size()), 8);
    QCOMPARE(labels.mTableaux.Find(0)->mCharRects[158][0], 390 - 2); // set, then widened
    // Both fonts come from the same atlas, so the 2 pixels are added while the manager loads font
    // 13.
    QCOMPARE(labels.mTableaux.Find(13)->mCharRects['A'][2]
            - labels.mTableaux.Find(12)->mCharRects['A'][2],
        2);
    // This pointer is used again after LoadLayout: the manager refills the same list. Pointers to
    // single labels are fetched anew through At each time.
    CGL_StringList *layout = labels.Layout();
    QCOMPARE(int(layout->Count()), 2);
    QCOMPARE(layout->At(0)->mFont->mFontId, 13u); // category 5 takes font 12, mode 1 swaps to 13
    QCOMPARE(layout->At(1)->mFont->mFontId, 7u);
    labels.SwitchFonts(0);
    QCOMPARE(layout->At(0)->mFont->mFontId, 12u);

    // Switching the language keeps the categories that were on.
    labels.SetCategoryVisible(9, true);
    labels.LoadLayout(engine, 1);
    QCOMPARE(QByteArray(layout->At(1)->GetText()), QByteArray("North Sea"));
    QVERIFY(layout->At(1)->mFlags & 0x1);
    QCOMPARE(layout->At(0)->mFlags & 0x1, 0u);
    labels.LoadLayout(engine, 1); // same language: nothing changes
    QCOMPARE(int(layout->Count()), 2);

    // A user label at a heading is turned by it once.
    engine.mHeading = 30;
    labels.AddUserString(engine, "Hier", 10, 50, 1000.0f);
    // Adding a user label also selects it, which is how the test gets hold of it.
    CGL_TextString *user = labels.Selected();
    QVERIFY(user);
    QVERIFY(user->mFlags & 0x8);
    QCOMPARE(user->mRotation, 30.0);
    // The altitude of 1000 is kept divided by 254900, about 0.0039.
    QCOMPARE(user->mAltitude, 1000.0 / 254900.0);
    const double size = user->mRealSize;
    // Commands 3 and 4 change the size in opposite directions, so one after the other must lead
    // back to the start, apart from rounding.
    labels.ModifySelected(3);
    labels.ModifySelected(4);
    QVERIFY(std::fabs(user->mRealSize - size) < 1e-6 * size);
    engine.mHeading = 0;
    labels.AddUserString(engine, "Da", 12, 50, 0.0f);
    QCOMPARE(labels.Selected()->mRotation, 0.0);
    std::vector<SUserString> saved;
    labels.GetUserStrings(saved);
    QCOMPARE(int(saved.size()), 2);
    QVERIFY(labels.RemoveLastUserString());
    // The removed label was the selected one, so the selection must be cleared or it would point
    // to a label that is gone.
    QVERIFY(!labels.Selected());
    QCOMPARE(int(labels.User()->Count()), 1);

    // A missing layout file leaves a new manager uninitialised with its message.
    CGL_StringListInterface broken;
    broken.SetDataFolder(mDir.filePath("nowhere/").toStdString());
    // Emptied so that the last message checked below is sure to come from the failed Init.
    mMessages.clear();
    QCOMPARE(broken.Init(engine, 0), 1);
    QVERIFY(!broken.mInitialized);
    QVERIFY(mMessages.last().startsWith("Fehler in CGL_StringListInterface::Init Datei:"));
}

// A label spaced from its first character is read spaced for the current distance; zooming
// after a language switch scales it by the zoom alone, not by the zooms before the switch.
void TestLabelList::spacingFollowsZoomAfterLanguageSwitch()
{
    const QString base = mDir.filePath("spacing/");
    QVERIFY(QDir().mkpath(base + "Resource1x/Layout"));
    QVERIFY(labeltest::installLabelFonts(base, mAtlasPng, mAtlasRects));
    // Both languages get the same label, so the switch changes nothing but the distance at which
    // the spacing is read.
    for (const char *name : {"Layout_german.lst", "Layout.lst"})
        QVERIFY(labeltest::writeLabelList(base + "Resource1x/Layout/" + name,
            {label("Alpen", 10, 47, {{"category", 5}, {"spacing", 3}, {"ref", 3000.0}})}, 259));

    GlobalSetWindowSize(256, 256);
    CGL_LabelEngine engine;
    engine.mCameraDistance = 3000;
    CGL_StringListInterface labels;
    labels.SetDataFolder(base.toStdString());
    QCOMPARE(labels.Init(engine, 0), 1);
    QVERIFY2(labels.mInitialized, qPrintable(mMessages.join('\n')));
    labels.SetCategoryVisible(5, true);
    // Distance between the first two characters in degrees. It is 0.5 in the file and is scaled by
    // distance / reference x 1.2 when read: 3000 / 3000 x 1.2 gives 0.6.
    auto gap = [&] {
        const CGL_TextString *t = labels.Layout()->At(0);
        return t->mChars[1].mLon - t->mChars[0].mLon;
    };
    QVERIFY(std::fabs(gap() - 0.5 * 1.2) < 1e-6); // read at the reference distance
    // SetScale takes a factor relative to the present zoom, so 2 doubles the gap from 0.6 to 1.2.
    labels.SetScale(2); // zoomed out to 6000 km
    QVERIFY(std::fabs(gap() - 0.5 * 2.4) < 1e-6);
    // The engine must have the new distance before the reload, since the spacing is worked out
    // from it: 6000 / 3000 x 1.2 = 2.4, the same gap as just before the switch.
    engine.mCameraDistance = 6000;
    labels.LoadLayout(engine, 1);
    QVERIFY(std::fabs(gap() - 0.5 * 2.4) < 1e-6);
    labels.SetScale(0.5); // back to 3000 km
    QVERIFY2(std::fabs(gap() - 0.5 * 1.2) < 1e-6, qPrintable(QString::number(gap())));
}

void TestLabelList::fontTableauRects()
{
    CGL_FontTableau t;
    // Rects are turned into texture fractions by dividing by these sizes, so they are set by hand
    // here, where no texture is loaded.
    t.mWidth = t.mHeight = 512;
    t.SetCharRect(158, 390, 460, 430, 500);
    QCOMPARE(t.mTexRects[158][0], 390 / 512.0f);
    // The vertical pair is swapped against the pixel rect: index 1 holds the bottom edge, 500, and
    // index 3 the top edge, 460.
    QCOMPARE(t.mTexRects[158][1], 500 / 512.0f);
    QCOMPARE(t.mTexRects[158][2], 430 / 512.0f);
    QCOMPARE(t.mTexRects[158][3], 460 / 512.0f);
    t.SetCharRect('a', 0, 0, 7, 10);
    t.SetCharRect('b', 7, 0, 12, 10);
    t.ExpandCharRects(-4, -4, 4, 4);
    QCOMPARE(t.mCharRects[200][2] - t.mCharRects[200][0], 0); // empty glyphs stay empty
    // The 7 pixels grow by 4 on each side to 15.
    QCOMPARE(t.mCharRects['a'][2] - t.mCharRects['a'][0], 15);
    // The rects are set again because the widened ones would add to the positions checked next.
    t.SetCharRect('a', 0, 0, 7, 10);
    t.SetCharRect('b', 7, 0, 12, 10);
    std::vector<int> positions;
    t.GetCharPositions("ab", positions);
    // Each entry is the right end of a character counted from the start of the text: 7 for 'a',
    // then 7 + 5 = 12. An empty text adds nothing.
    QCOMPARE(positions, (std::vector<int> {7, 12}));
    positions.clear();
    t.GetCharPositions("", positions);
    QVERIFY(positions.empty());
    // A short rect file fills what it holds.
    const QString file = mDir.filePath("short.bin");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const qint32 r[4] = {1, 2, 3, 4};
    f.write(reinterpret_cast<const char *>(r), 16);
    f.close();
    QVERIFY(t.InitTableauRects(file.toLocal8Bit().constData()));
    QCOMPARE(t.mCharRects[0][3], 4);
    // The file holds one rect of 16 bytes, for character 0; 'b' keeps the one set earlier.
    QCOMPARE(t.mCharRects['b'][2], 12);
    QVERIFY(!t.InitTableauRects(mDir.filePath("none.bin").toLocal8Bit().constData()));
    QVERIFY(mMessages.last().startsWith(
        "InitTableauRects ***** CGL_FontTableau::InitTableauRects failed:"));

    // Corners at the int limits and fractions that are not numbers stay within a texture's
    // span, so glyph widths and their sums cannot overflow.
    const QString extreme = mDir.filePath("extreme.bin");
    QFile e(extreme);
    QVERIFY(e.open(QIODevice::WriteOnly));
    const qint32 corners[4] = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    for (int c = 0; c < 256; ++c)
        e.write(reinterpret_cast<const char *>(corners), 16);
    e.close();
    QVERIFY(t.InitTableauRects(extreme.toLocal8Bit().constData()));
    QCOMPARE(t.mCharRects['x'][0], -(1 << 16));
    QCOMPARE(t.mCharRects['x'][2], 1 << 16);
    // Each glyph runs from -65536 to 65536 and is 131072 wide, so four of them make 524288, well
    // within an int.
    QCOMPARE(t.GetTextWidth("xxxx"), 4 * (2 << 16));
    const QString nan = mDir.filePath("nan.bin");
    QFile n(nan);
    QVERIFY(n.open(QIODevice::WriteOnly));
    // 4096 bytes are 256 rects of four 4-byte floats, and a float with all bits set is not a
    // number. Such corners must become 0.
    n.write(QByteArray(4096, '\xff'));
    n.close();
    QVERIFY(t.InitTableauRectsNeu(nan.toLocal8Bit().constData()));
    QCOMPARE(t.mCharRects['x'][2], 0);
}

void TestLabelList::fontTableauDrawsText()
{
    // A 64 x 32 glyph sheet written byte by byte as a raw top-down TGA: 'A' red (x 0-8), 'B'
    // green (8-14), the blank blue (14-18), all on rows 2-12; the top row of 'A' is white, so
    // that a glyph drawn upside down shows.
    const int W = 64, H = 32;
    QByteArray tga(18, '\0');
    // Type 2 is uncompressed true colour. Width and height fit in their low bytes, there are 24
    // bits per pixel, and 0x20 puts the first row at the top.
    tga[2] = 2;
    tga[12] = char(W);
    tga[14] = char(H);
    tga[16] = 24;
    tga[17] = 0x20;
    QByteArray pixels(W * H * 3, '\0');
    auto paint = [&](int x0, int x1, int r, int g, int b) {
        for (int y = 2; y < 12; ++y)
            for (int x = x0; x < x1; ++x) {
                char *p = pixels.data() + (y * W + x) * 3; // B, G, R in the file
                p[0] = char(b), p[1] = char(g), p[2] = char(r);
            }
    };
    paint(0, 8, 255, 0, 0);
    paint(8, 14, 0, 255, 0);
    paint(14, 18, 0, 0, 255);
    for (int x = 0; x < 8; ++x)
        std::memset(pixels.data() + (2 * W + x) * 3, 0xff, 3);
    const QString sheet = mDir.filePath("blocks.tga");
    QVERIFY(testtools::writeFile(sheet, tga + pixels));
    // Corners in the order left, top, right, bottom, as the rect file stores them. Characters not
    // set below stay all zero and count as empty.
    qint32 rects[256][4] = {};
    auto glyph = [&](int c, int x0, int x1) {
        rects[c][0] = x0, rects[c][1] = 2, rects[c][2] = x1, rects[c][3] = 12;
    };
    glyph('A', 0, 8);
    glyph('B', 8, 14);
    glyph(' ', 14, 18);
    const QString rectFile = mDir.filePath("R_blocks.bin");
    QVERIFY(testtools::writeFile(
        rectFile, QByteArray(reinterpret_cast<const char *>(rects), sizeof rects)));

    CGL_FontTableau font;
    QVERIFY(font.Init(
        sheet.toLocal8Bit().constData(), rectFile.toLocal8Bit().constData(), mGl.Height(), 0));
    QCOMPARE(font.GetLineHeight(), 10);
    // Red 4, green 2, blue 1, white 7, black 0.
    auto colour = [&](int x, int y) {
        const std::array<int, 4> p = mGl.Pixel(x, y);
        return (p[0] > 128 ? 4 : 0) | (p[1] > 128 ? 2 : 0) | (p[2] > 128 ? 1 : 0);
    };
    // Gives a stretch of one pixel row as a string with a digit per pixel, so that a failure shows
    // the shift or the wrong colour directly.
    auto row = [&](int y, int x0, int x1) {
        QString s;
        for (int x = x0; x < x1; ++x)
            s += QString::number(colour(x, y));
        return s;
    };
    // Called before each drawing so that it starts from the same state. White as current colour
    // leaves the texels unchanged where GL multiplies the two.
    auto begin = [&] {
        mGl.Ortho();
        glEnable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
    };

    // Glyphs side by side by their advances; y is the bottom, the glyph's top row on top.
    begin();
    // The return value is the x after the last glyph: 10 + 8 + 6 + 4 + 8 = 36.
    QCOMPARE(font.DrawText("AB A", 10, 20), 36);
    QCOMPARE(row(20, 8, 38), QString("004444444422222211114444444400"));
    // The glyphs cover rows 20 to 29. On the top row 'A' is white and the others keep their
    // colour, so 7 here and 4 on row 20 prove it upright.
    QCOMPARE(row(29, 8, 38), QString("007777777722222211117777777700"));

    // A backslash starts a line one line height lower at x; a glyph that crosses the right
    // edge stays on its line and the next one starts the following line.
    begin();
    font.DrawTextWrapped("A\\B", 10, 100, 200);
    QCOMPARE(row(105, 8, 20), QString("004444444400"));
    // The first line covers rows 100 to 109 and the second, 10 lower, rows 90 to 99; 105 and 95
    // are near the middle of each.
    QCOMPARE(row(95, 8, 20), QString("002222220000"));
    begin();
    // The last argument is the right edge, not a width: 'A' ends at 18, 'B' crosses 20 and ends at
    // 24, and the second 'A' starts again at x = 10.
    font.DrawTextWrapped("ABA", 10, 100, 20);
    QCOMPARE(row(105, 8, 26), QString("004444444422222200"));
    QCOMPARE(row(95, 8, 26), QString("004444444400000000"));

    // Anchored at the top: a glyph as tall as the blank ends exactly at the window's top.
    begin();
    font.DrawTextTop("A", 0, 0);
    // The glyph is 10 rows high: its white row is the window's topmost, its last red row is at
    // height - 10, and the row below that is still black.
    QCOMPARE(colour(2, mGl.Height() - 1), 7);
    QCOMPARE(colour(2, mGl.Height() - 10), 4);
    QCOMPARE(colour(2, mGl.Height() - 11), 0);
    glDisable(GL_TEXTURE_2D);
}

QTEST_MAIN(TestLabelList)
#include "tst_labellist.moc"
