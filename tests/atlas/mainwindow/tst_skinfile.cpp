/*
 * Checks the skin file reader against files built for the purpose, with ImageMagick as an
 * independent second reader. Tests build layered files through writeSkin or the tool's own sample,
 * then load them at one of three levels: PsdDocument for raw bytes and refusals, PsdFile for
 * lookup by layer name and export, IconStore for scaled pixmaps and corners. One test goes through
 * the running product, so main creates the program object before the tests and points its folders
 * at a temporary tree. The display scale is shared by the whole program, so tests that change it
 * set it back to 1.0.
 */
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/PsdDocument.h"
#include "mainwindow/skin/PsdFile.h"
#include "shell/ZRApplication.h"
#include "shell/ZRProdukt.h"

#include "../../TestFolders.h"
#include "../mapview/ProgramTestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

// Skin files are written by our tool and read back both by our reader and by ImageMagick.
class TestSkinFile : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests below, so each picks its own file names; the folder goes away with the
    // test object.
    QTemporaryDir dir;

    // One layer to be written. The id is stored in the file and also seeds the pixels, so two
    // layers with different ids differ in content.
    struct LayerSpec
    {
        // Raw bytes, because the name in the file is not Unicode; writeSkin reads them as Latin-1,
        // which maps each byte to the code point of the same number.
        QByteArray name;
        QSize size;
        QPoint pos;
        int id;
    };

    // Builds a skin by saving one PNG per layer and passing them to the tool after the options and
    // the output path. Returns the path of the file, or a null string if the tool does not start,
    // takes over 30 seconds or exits with an error.
    QString writeSkin(const QString &fileName, const QList<LayerSpec> &layers, bool rle,
        const QString &option = QString())
    {
        QStringList args;
        if (rle)
            args << QStringLiteral("--rle");
        if (!option.isEmpty())
            args << option;
        const QString out = dir.filePath(fileName);
        args << out;
        int n = 0;
        for (const LayerSpec &l : layers) {
            // Stripes and flat runs, so PackBits writes both literal and repeat packets.
            QImage img(l.size, QImage::Format_ARGB32);
            // A fixed seed per layer gives the same pixels on each run, so a failure can be
            // repeated.
            QRandomGenerator rng(quint32(l.id * 7919));
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    // Drawn for flat pixels too, so a noisy pixel's value depends only on its
                    // position, the width and the seed.
                    const quint32 noise = rng.generate();
                    // Columns 0 to 6 are flat, 7 to 13 noisy, and so on; a layer up to 7 pixels
                    // wide is flat throughout.
                    const bool flat = (x / 7) % 2 == 0;
                    // qRgba keeps the low 8 bits of each part, so id 99 gives red 990 & 255 = 222.
                    // The noisy alpha runs from 1 to 255: no pixel is fully transparent, where a
                    // converter might drop the colour and spoil the comparison.
                    img.setPixel(x, y,
                        flat ? qRgba(10 * l.id, 200, y * 3 % 256, 255)
                             : qRgba(noise & 0xff, (noise >> 8) & 0xff, (noise >> 16) & 0xff,
                                 1 + ((noise >> 24) % 255)));
                }
            // The counter keeps the pictures apart even when two layers share a name:
            // dup.dat_0.png and dup.dat_1.png.
            const QString png = dir.filePath(QStringLiteral("%1_%2.png").arg(fileName).arg(n++));
            img.save(png);
            // The tool's layer argument is name=picture@x,y#id, for example
            // CornerTopLeft=<png>@0,0#3. The name goes in before the numbers are filled in, so it
            // must not hold a percent sign followed by a digit.
            args << QStringLiteral("%1=%2@%3,%4#%5")
                        .arg(QString::fromLatin1(l.name), png)
                        .arg(l.pos.x())
                        .arg(l.pos.y())
                        .arg(l.id);
        }
        QProcess tool;
        tool.start(testtools::buildPath(SKINFILE_FILE), args);
        if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
            return QString();
        return out;
    }

    // Runs an outside program and hands back its error text, with an empty string meaning success.
    // A program that cannot be started also reports "timeout", and stdOut is then left as it was.
    static QString run(const QString &program, const QStringList &args, QByteArray *stdOut)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(60000))
            return QStringLiteral("timeout");
        *stdOut = p.readAllStandardOutput();
        return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAllStandardError());
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void layersMatchImageMagick_data()
    {
        QTest::addColumn<QString>("option");
        // The null option adds no argument, and the file is then plainly called layers.dat.
        QTest::newRow("raw") << QString();
        QTest::newRow("packbits") << QStringLiteral("--rle");
        QTest::newRow("zip") << QStringLiteral("--zip");
    }

    void layersMatchImageMagick()
    {
        QFETCH(QString, option);
        // The ids are neither in order nor equal to the positions, so a reader that returned the
        // index would be caught. The shapes include a blank in a name, a wide flat layer and one
        // only 3 pixels wide.
        const QList<LayerSpec> specs
            = {{"CornerTopLeft", {20, 20}, {0, 0}, 3}, {"Leiste breit", {137, 9}, {5, 40}, 12},
                {"CornerBottomRight", {20, 20}, {130, 60}, 7}, {"hoch", {3, 70}, {60, 2}, 99}};
        const QString file
            = writeSkin(QStringLiteral("layers%1.dat").arg(option), specs, false, option);
        QVERIFY(!file.isEmpty());

        PsdFile psd;
        psd.load(QFile::encodeName(file));
        QVERIFY(psd.isLoaded());
        QCOMPARE(psd.status(), 0);

        // ImageMagick lists the composite first, then one image per layer.
        QByteArray listing;
        // The psd: prefix names the format, which ImageMagick could not tell from the .dat ending.
        // The fields come as label, x offset, y offset, width and height.
        const QString err = run(QStringLiteral("identify"),
            {QStringLiteral("-format"), QStringLiteral("%l|%X|%Y|%w|%h\n"),
                QStringLiteral("psd:") + file},
            &listing);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        const QList<QByteArray> lines = listing.trimmed().split('\n');
        QCOMPARE(lines.size(), specs.size() + 1);
        for (int i = 0; i < specs.size(); ++i) {
            const QList<QByteArray> f = lines.at(i + 1).split('|');
            QCOMPARE(f.size(), 5);
            const QByteArray name = f[0];
            QCOMPARE(name, specs[i].name);
            const PsdLayerBounds b = psd.layerBounds(name);
            QCOMPARE(b.left, f[1].toInt());
            QCOMPARE(b.top, f[2].toInt());
            // Right and bottom lie one past the last pixel, so the plain difference is the size.
            QCOMPARE(b.right - b.left, f[3].toInt());
            QCOMPARE(b.bottom - b.top, f[4].toInt());
            QCOMPARE(psd.layerId(name), specs[i].id);

            int w = 0, h = 0;
            const uchar *data = psd.layerImage(name, w, h);
            QVERIFY(data);
            QCOMPARE(w, f[3].toInt());
            QCOMPARE(h, f[4].toInt());

            QByteArray rgba;
            const QString err2 = run(QStringLiteral("convert"),
                {QStringLiteral("psd:") + file + QStringLiteral("[%1]").arg(i + 1),
                    QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgba:-")},
                &rgba);
            QVERIFY2(err2.isEmpty(), qPrintable(err2));
            QCOMPARE(rgba.size(), w * h * 4);
            // The reader's pixels are compared as 32-bit words holding 0xAARRGGBB, while convert
            // writes the bytes in the order red, green, blue, alpha.
            const auto *px = reinterpret_cast<const quint32 *>(data);
            for (int k = 0; k < w * h; ++k) {
                const quint32 v = px[k];
                const auto *m = reinterpret_cast<const uchar *>(rgba.constData()) + 4 * k;
                // The first pixel of CornerTopLeft, with id 3, comes as 30, 200, 0, 255 and
                // becomes 0xff1ec800.
                const quint32 expected
                    = quint32(m[3]) << 24 | quint32(m[0]) << 16 | quint32(m[1]) << 8 | m[2];
                if (v != expected)
                    QFAIL(qPrintable(QStringLiteral("layer %1 pixel %2: %3 vs ImageMagick %4")
                                         .arg(QString::fromLatin1(name))
                                         .arg(k)
                                         .arg(v, 8, 16)
                                         .arg(expected, 8, 16)));
            }
        }
    }

    // Of two layers with one name the first in the file answers for id, bounds and image alike. An
    // unknown name gives id -1, empty bounds and a null image.
    void duplicateAndUnknownNames()
    {
        const QString file
            = writeSkin("dup.dat", {{"A", {4, 4}, {1, 2}, 5}, {"A", {6, 3}, {9, 9}, 6}}, false);
        PsdFile psd;
        psd.load(QFile::encodeName(file));
        QVERIFY(psd.isLoaded());
        QCOMPARE(psd.layerId("A"), 5);
        const PsdLayerBounds b = psd.layerBounds("A");
        QCOMPARE(b.left, 1);
        QCOMPARE(b.top, 2);
        int w = 0, h = 0;
        QVERIFY(psd.layerImage("A", w, h));
        QCOMPARE(QSize(w, h), QSize(4, 4));
        QCOMPARE(psd.layerId("nope"), -1);
        const PsdLayerBounds none = psd.layerBounds("nope");
        QCOMPARE(none.top + none.bottom + none.left + none.right, 0);
        // 77 is no size used in this file, so finding it again shows that a failed lookup leaves
        // the caller's width alone.
        w = h = 77;
        QVERIFY(!psd.layerImage("nope", w, h));
        QCOMPARE(w, 77);
    }

    // Every cut of a valid file must be refused cleanly; none may crash or read past the end.
    void truncatedFilesAreRefused()
    {
        // Packed rows and two layers put more kinds of boundary into the file for a cut to fall
        // on.
        const QString file
            = writeSkin("cut.dat", {{"x", {5, 5}, {0, 0}, 1}, {"y", {9, 2}, {1, 1}, 2}}, true);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        // Starts at 0, the empty input, and stops one byte short of the whole file.
        for (int cut = 0; cut < all.size(); ++cut) {
            PsdDocument doc;
            // left() makes a copy that ends at the cut, so the reader cannot find the remaining
            // bytes behind it.
            const int code = doc.loadFromData(all.left(cut));
            if (code == PsdDocument::Ok)
                QFAIL(qPrintable(QStringLiteral("cut at %1 was accepted").arg(cut)));
        }
        // The uncut bytes must load; otherwise the refusals above would prove nothing about
        // cutting.
        PsdDocument whole;
        QCOMPARE(whole.loadFromData(all), int(PsdDocument::Ok));
        QCOMPARE(whole.layers().size(), 2);
    }

    // Offsets count from the start of a file with one layer and hold only while the tool writes
    // empty colour mode and resource sections. The 26-byte header is followed by lengths at 26,
    // 30, 34 and 38, the layer count at 42 and the first record at 44. Its bounds take 16 bytes,
    // the channel count 2 and the channel id 2, which puts the first channel length at 64. Numbers
    // are stored high byte first.
    void forgedLengthsAreRefused_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("colour mode length huge") << 26 << QByteArray("\x7f\xff\xff\xff", 4);
        // 4294967280 as an unsigned number, but -16 if read as a signed one; neither reading may
        // pass.
        QTest::newRow("layer section length huge") << 34 << QByteArray("\xff\xff\xff\xf0", 4);
        // The explicit length is needed because the bytes begin with a zero, at which a plain C
        // string would end.
        QTest::newRow("depth 16") << 22 << QByteArray("\x00\x10", 2);
        QTest::newRow("CMYK") << 24 << QByteArray("\x00\x04", 2);
        QTest::newRow("signature") << 0 << QByteArray("8BPX", 4);
        // First layer record: top/left/bottom/right at 44; make it enormous.
        QTest::newRow("layer bottom huge") << 52 << QByteArray("\x7f\xff\xff\xff", 4);
        // First channel length (after 16 bytes of bounds and the channel count).
        QTest::newRow("channel length huge") << 64 << QByteArray("\x7f\xff\xff\xff", 4);
    }

    void forgedLengthsAreRefused()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        const QString file = writeSkin("forged.dat", {{"x", {5, 5}, {0, 0}, 1}}, false);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray all = f.readAll();
        // Replaces as many bytes as it inserts, so the file keeps its size and only the forged
        // field differs.
        all.replace(offset, bytes.size(), bytes);
        PsdDocument doc;
        QVERIFY(doc.loadFromData(all) != PsdDocument::Ok);
    }

    void forgedLayerSizeCostsNoMemory()
    {
        // A 5 x 5 layer whose record claims 8192 x 8192: refused before 256 MB of pixels are
        // allocated for it.
        const QString file = writeSkin("big.dat", {{"x", {5, 5}, {0, 0}, 1}}, false);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray all = f.readAll();
        // Overwrites bottom at 52 and right at 56 with 0x2000 = 8192 each. Top and left stay 0
        // because the layer was written at the origin, so the claimed size is 8192 x 8192.
        all.replace(52, 8, QByteArray("\x00\x00\x20\x00\x00\x00\x20\x00", 8));
        struct rusage before = {}, after = {};
        getrusage(RUSAGE_SELF, &before);
        PsdDocument doc;
        QVERIFY(doc.loadFromData(all) != PsdDocument::Ok);
        getrusage(RUSAGE_SELF, &after);
        // On Linux ru_maxrss counts kilobytes, so the limit is 64 MB, well under the 256 MB of
        // pixels. It is a peak that does not fall when memory is freed, so a buffer released
        // before the return would still show.
        QVERIFY2(after.ru_maxrss - before.ru_maxrss < 64 * 1024,
            qPrintable(
                QStringLiteral("peak grew by %1 KB").arg(after.ru_maxrss - before.ru_maxrss)));
    }

    // The expected side is 10 pixels times the scale.
    void storeCutsScaledLayersAndCorners_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("side");
        QTest::newRow("96 dpi") << 1.0 << 10;
        QTest::newRow("192 dpi") << 2.0 << 20;
    }

    void storeCutsScaledLayersAndCorners()
    {
        QFETCH(double, scale);
        QFETCH(int, side);
        const QString file = dir.filePath(QStringLiteral("sample.dat"));
        QCOMPARE(QProcess::execute(testtools::buildPath(SKINFILE_FILE),
                     {QStringLiteral("--rle"), QStringLiteral("--sample"), file}),
            0);
        // Set before the store loads the file, so that the pixmaps are cut for this scale.
        MyUI::setScale(scale);
        IconStore store;
        store.loadSkinFile(-1, file);
        QVERIFY(store.skinLoaded());
        QCOMPARE(store.cornerPixmaps().size(), 4);
        for (const QPixmap &c : store.cornerPixmaps())
            QCOMPARE(c.size(), QSize(side, side));
        QVERIFY(store.skinPixmap(QStringLiteral("missing")).isNull());
        MyUI::setScale(1.0);
    }

    // A failed load drops the named layers and the loaded state but leaves the four corners of the
    // last good skin, so windows still have corners to draw.
    void failedLoadKeepsCorners()
    {
        const QString good = dir.filePath(QStringLiteral("sample2.dat"));
        QCOMPARE(QProcess::execute(
                     testtools::buildPath(SKINFILE_FILE), {QStringLiteral("--sample"), good}),
            0);
        IconStore store;
        store.loadSkinFile(-1, good);
        QCOMPARE(store.cornerPixmaps().size(), 4);

        const QString bad = dir.filePath(QStringLiteral("bad.dat"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A right signature followed by too few bytes: 12 in all, where the header alone takes 26.
        f.write("8BPS garbage");
        f.close();
        // Must be announced before the load. Qt Test also fails the test if the warning never
        // comes, so this checks that the failure is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("'iconstore' skin file not loaded"));
        store.loadSkinFile(-1, bad);
        QVERIFY(!store.skinLoaded());
        QCOMPARE(store.cornerPixmaps().size(), 4);
        QVERIFY(!store.cornerPixmaps().first().isNull());
        QVERIFY(store.skinPixmap(QStringLiteral("CornerTopLeft")).isNull());

        store.loadSkinFile(-1, QString());
        QVERIFY(!store.skinLoaded());
        // The good file does not load with 7 as the first argument; the loads that succeed in this
        // file pass -1.
        store.loadSkinFile(7, good);
        QVERIFY(!store.skinLoaded());
    }

    // An edition whose skin cannot be read says so and keeps the file, which an update of the
    // edition may still replace; a readable one brings its corners without a word.
    void editionSkinFailureIsReportedAndFileKept()
    {
        // The running program's own product, which is why main has to create and initialize the
        // application first.
        ZRProdukt *produkt = ZRApplication::instance()->produkt();
        // The id and the table come before the path is asked for, so the sample lands where
        // initDesign looks for it.
        produkt->setProduktId(QStringLiteral("900100"));
        produkt->fillTable();
        const QString skin = produkt->path(ProduktFileStructure::SkinFile);
        QVERIFY(QDir().mkpath(QFileInfo(skin).path()));

        QCOMPARE(QProcess::execute(
                     testtools::buildPath(SKINFILE_FILE), {QStringLiteral("--sample"), skin}),
            0);
        // Waits for a message box during a good load; none may appear, so it must end without
        // having answered.
        auto quiet = mapviewtest::answerNextBox(QMessageBox::Ok);
        produkt->initDesign();
        quiet->stop = true;
        QVERIFY(!quiet->answered);
        QVERIFY(produkt->iconStore()->skinLoaded());
        QVERIFY(!produkt->iconStore()->cornerPixmaps().value(0).isNull());

        // The large-document form (version 2), which the reader does not take.
        const QByteArray broken = QByteArray("8BPS\x00\x02", 6) + QByteArray(32, '\0');
        QFile f(skin);
        // Truncate matters: without it the tail of the sample would remain behind the new bytes.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 38 bytes, so the 26-byte header is complete and the file is not merely too short for it.
        f.write(broken);
        f.close();
        // Two warnings are expected, one from the store that could not read the file and one from
        // the product that asked for it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("'iconstore' skin file not loaded"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("'produkt' edition skin not loaded"));
        // Set up before the call, since a modal box would hold initDesign until somebody answers
        // it.
        auto box = mapviewtest::answerNextBox(QMessageBox::Ok);
        produkt->initDesign();
        QVERIFY(box->answered);
        QCOMPARE(box->title, QCoreApplication::applicationName());
        QCOMPARE(
            box->text, QStringLiteral("Die Initialisierung des Themen Design ist fehlgeschlagen."));
        QVERIFY(!produkt->iconStore()->skinLoaded());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Byte for byte what was written above: the failed load has neither deleted nor changed
        // the file.
        QCOMPARE(f.readAll(), broken);
    }

    // Layer names come in the Windows code page of the machine that made the file.
    void layerNamesAreWindowsText()
    {
        // 0xdf is ß in Windows-1252. It is added as a separate char because in "\xdfen" the e
        // would count as another hex digit.
        const QByteArray name = QByteArray("Schlie") + char(0xdf) + QByteArray("en");
        // A file name beyond Latin-1 reaches the file unchanged.
        const QString file = writeSkin("Łódź ansi.dat", {{name, {6, 4}, {0, 0}, 1}}, false);
        QVERIFY(!file.isEmpty());
        // Pixmap sizes follow the scale, and at 2.0 a layer comes out at its drawn size, here 6 x
        // 4.
        MyUI::setScale(2.0);
        IconStore store;
        store.loadSkinFile(-1, file);
        QVERIFY(store.skinLoaded());
        QCOMPARE(store.skinPixmap(QStringLiteral("Schließen")).size(), QSize(6, 4));
        MyUI::setScale(1.0);
    }

    // Missing corner layers are no load error. The list still has four entries, all null pixmaps,
    // so code using the corners must test isNull and not the count.
    void skinWithoutCornersLoads()
    {
        const QString file = writeSkin("nocorner.dat", {{"Other", {3, 3}, {0, 0}, 1}}, false);
        IconStore store;
        store.loadSkinFile(-1, file);
        QVERIFY(store.skinLoaded());
        QCOMPARE(store.cornerPixmaps().size(), 4);
        for (const QPixmap &c : store.cornerPixmaps())
            QVERIFY(c.isNull());
    }

    // Layer names become file names only after everything that could leave the folder is gone.
    void exportKeepsFilesInsideFolder()
    {
        const QString file = writeSkin("hostile.dat",
            {{"../../escaped", {2, 2}, {0, 0}, 1}, {"Plain", {2, 2}, {0, 0}, 2},
                {"/abs", {2, 2}, {0, 0}, 3}},
            false);
        PsdFile psd;
        psd.load(QFile::encodeName(file));
        QVERIFY(psd.isLoaded());
        QTemporaryDir outer;
        // Three levels deep, so that ../../escaped, if followed from here, would land in
        // a/escaped.png inside the outer folder, where the check below looks for it.
        const QString target = outer.filePath(QStringLiteral("a/b/icons"));
        QVERIFY(QDir().mkpath(target));
        QFile list(target + QStringLiteral("/psdlayers.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        // The names the export expects: one that the file has and one that it lacks.
        list.write("Plain\nMissingLayer\n");
        list.close();
        psd.exportLayers(target);
        QVERIFY(!QFile::exists(outer.filePath(QStringLiteral("a/escaped.png"))));
        QVERIFY(QFile::exists(target + QStringLiteral("/Plain.png")));
        // Slashes and a leading dot become underscores, while other dots stay: ../../escaped turns
        // into _._.._escaped. Comparing the whole list also shows that only one such file was
        // written.
        QCOMPARE(QDir(target).entryList({QStringLiteral("*escaped.png")}),
            QStringList {QStringLiteral("_._.._escaped.png")});
        QCOMPARE(QDir(target).entryList({QStringLiteral("*abs.png")}),
            QStringList {QStringLiteral("_abs.png")});
        QFile ignore(target + QStringLiteral("/IgnorePsdLayers.txt"));
        QVERIFY(ignore.open(QIODevice::ReadOnly));
        // Receives the expected names for which the file has no layer.
        QCOMPARE(ignore.readAll(), QByteArray("MissingLayer\n"));
        QFile extra(target + QStringLiteral("/ignoreLayers.txt"));
        QVERIFY(extra.open(QIODevice::ReadOnly));
        // The opposite case: layers that the list does not name, in file order and with their
        // original spelling, not the cleaned file names.
        QCOMPARE(extra.readAll(), QByteArray("../../escaped\n/abs\n"));
        // Without the list of expected names the export ends after the pictures.
        const QString bare = outer.filePath(QStringLiteral("bare"));
        QVERIFY(QDir().mkpath(bare));
        psd.exportLayers(bare);
        QVERIFY(QFile::exists(bare + QStringLiteral("/Plain.png")));
        QVERIFY(!QFile::exists(bare + QStringLiteral("/ignoreLayers.txt")));
        QVERIFY(!QFile::exists(bare + QStringLiteral("/IgnorePsdLayers.txt")));
    }
};

// The product context needs the program object, which takes its folders from the
// environment: they are set to a temporary folder of this run first.
int main(int argc, char **argv)
{
    // Declared first and so destroyed last, after the application and the test object with its own
    // folder.
    QTemporaryDir root;
    for (const char *sub : {"home", "config", "data", "shared", "runtime", "tmp"})
        QDir().mkpath(root.filePath(QLatin1String(sub)));
    // The XDG rules require the runtime folder to be open to its owner alone, and Qt checks this.
    QFile::setPermissions(root.filePath("runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The variables must be set before the application is constructed, as it takes its folders
    // from them.
    qputenv("HOME", root.filePath("home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", root.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", root.filePath("data").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", root.filePath("shared").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", root.filePath("runtime").toLocal8Bit());
    // The test object's own temporary folder is created later and therefore lies below this one.
    qputenv("TMPDIR", root.filePath("tmp").toLocal8Bit());
    // The program's own German texts.
    qunsetenv("LANGUAGE");
    // LC_ALL outranks LANG and the single LC_ variables, so the language does not depend on the
    // machine running the test.
    qputenv("LC_ALL", "de_DE.UTF-8");
    auto *application = new ZRApplication({}, argc, argv);
    application->setScale(1.0);
    application->initialize();
    TestSkinFile test;
    const int result = QTest::qExec(&test, argc, argv);
    // Deleted only after the tests, which reach it through instance(), and while its folders still
    // exist.
    delete application;
    return result;
}
#include "tst_skinfile.moc"
