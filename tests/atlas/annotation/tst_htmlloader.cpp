// The loader of pasted HTML against a real HTTP server on 127.0.0.1: remote and local pictures
// end up as data URLs, other local files never enter the note, the private folder is gone
// after each run, and a stalled or oversized download ends the run without its picture.
#include "PictureServer.h"
#include "annotation/MyHtmlLoader.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Matches are counted from 0 in text order, so the index picks the n-th embedded picture. Group 1
// of the pattern is the format name, group 2 the base64 text, which may be broken over lines. Too
// few matches give a null image, whose size and colours then fail the caller's comparison.
QImage decodeDataUrl(const QString &html, int index = 0)
{
    const QRegularExpression rx(
        QStringLiteral("data:image/[0-9]+\\.([A-Z]+);base64,([A-Za-z0-9+/=\\n]+)"));
    auto it = rx.globalMatch(html);
    for (int i = 0; it.hasNext(); ++i) {
        const auto m = it.next();
        if (i == index)
            return QImage::fromData(QByteArray::fromBase64(m.captured(2).toLatin1()));
    }
    return QImage();
}

// Counts only the start of a data URL and does not look at its content; tests that care about the
// picture itself decode it with decodeDataUrl.
int dataUrlCount(const QString &html)
{
    return html.count(QStringLiteral("data:image/"));
}

// The format is passed explicitly because the suffix may not tell it: "looks.txt" is written as
// PNG and "big.png" as BMP. QVERIFY returns from the function it stands in, which is why this
// helper returns void.
void writePicture(const QString &path, const QColor &colour, const QSize &size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, format));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase before the first and
// cleanupTestCase after the last. The tests share one server and its folder, so a test that looks
// at the requests made must first clear what earlier ones left.
class TestHtmlLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void htmlWithoutPictures();
    void remotePictureBecomesDataUrl();
    void givenSizeKeptWithoutAddedAttributes();
    void sameSourceDownloadedOnce();
    void addressWithQueryIsRequestedAsWritten();
    void twoSourcesOfOneNameKeepTheirPictures();
    void addressOutsideTheTagStaysText();
    void localFiles_data();
    void localFiles();
    void stalledServerEndsAfterTimeout();
    void oversizedDownloadLeftOut();
    void secondStartRefusedWhileRunning();

private:
    // Starts the loader on html and waits for its flush; folder, if given, receives the private
    // folder of this run.
    QString run(MyHtmlLoader &loader, const QString &html, QString *folder = nullptr);

    QTemporaryDir served;
    QTemporaryDir local;
    QProcess server;
    // Address of the running server without a trailing slash; tests append "/a.png" and the like.
    // It is set once in initTestCase.
    QString base;
};

void TestHtmlLoader::initTestCase()
{
    QVERIFY(served.isValid());
    writePicture(served.filePath("a.png"), Qt::red, QSize(12, 8), "PNG");
    writePicture(served.filePath("b.jpg"), Qt::blue, QSize(20, 10), "JPEG");
    QDir(served.path()).mkdir("other");
    // BMP stores the pixels uncompressed, at three bytes each 400 * 400 * 3 = 480000 bytes. A PNG
    // of one colour would shrink to a small fraction of that and might slip under the limit of
    // oversizedDownloadLeftOut.
    writePicture(served.filePath("big.png"), Qt::green, QSize(400, 400), "BMP");
    base = notestest::startPictureServer(server, served.path());
    QVERIFY(!base.isEmpty());
}

void TestHtmlLoader::cleanupTestCase()
{
    notestest::stopPictureServer(server);
}

QString TestHtmlLoader::run(MyHtmlLoader &loader, const QString &html, QString *folder)
{
    // The spy has to listen before start, or a flush could go by unseen. The two marker strings
    // returned on failure hold neither an address nor a data URL, so a test that only checks for
    // absence would pass on them; callers also check for something that must be there.
    QSignalSpy flushed(&loader, &MyHtmlLoader::signalLoadedFlush);
    loader.setHtml(html);
    if (!loader.start())
        return QStringLiteral("<refused>");
    // Read while the run is still going, since the folder belongs to this run and is expected to
    // be gone after the flush.
    if (folder)
        *folder = loader.temporaryFolder();
    if (!flushed.wait(15000))
        return QStringLiteral("<no flush>");
    return loader.html();
}

void TestHtmlLoader::htmlWithoutPictures()
{
    MyHtmlLoader loader;
    QSignalSpy flushed(&loader, &MyHtmlLoader::signalLoadedFlush);
    const QString html = QStringLiteral("<p>Kein <b>Bild</b></p>");
    loader.setHtml(html);
    QVERIFY(loader.start());
    QCOMPARE(flushed.count(), 0); // never within start itself
    // wait counts only signals that arrive after it is called. The flush therefore has to come
    // from the event loop even when there is nothing to load; run relies on this too.
    QVERIFY(flushed.wait(2000));
    QCOMPARE(loader.html(), html);
}

void TestHtmlLoader::remotePictureBecomesDataUrl()
{
    MyHtmlLoader loader;
    QString folder;
    const QString html = run(loader, "<p><img src=\"" + base + "/a.png\"></p>", &folder);
    QVERIFY2(!html.contains(base), qPrintable(html));
    QVERIFY(html.contains(".PNG;base64,"));
    // No size in the tag: the picture's own size follows the data URL.
    QVERIFY2(html.contains("\" width=\"12\" height=\"8\""), qPrintable(html.right(80)));
    const QImage image = decodeDataUrl(html);
    QCOMPARE(image.size(), QSize(12, 8));
    QCOMPARE(image.pixelColor(3, 3), QColor(Qt::red));
    QVERIFY(!folder.isEmpty());
    QVERIFY2(!QFileInfo::exists(folder), "the private download folder outlived its run");
}

void TestHtmlLoader::givenSizeKeptWithoutAddedAttributes()
{
    MyHtmlLoader loader;
    const QString html
        = run(loader, "<img src=\"" + base + "/b.jpg\" width=\"40\" height=\"20\" />");
    // The format in the data URL is JPEG, though the file is named ".jpg".
    QVERIFY(html.contains(".JPEG;base64,"));
    QCOMPARE(html.count("width="), 1);
    QVERIFY(html.contains("width=\"40\" height=\"20\""));
}

void TestHtmlLoader::sameSourceDownloadedOnce()
{
    // The comparison below expects exactly one request, so those of earlier tests must not be
    // counted.
    QFile::remove(served.filePath("requests.log"));
    MyHtmlLoader loader;
    const QString src = base + "/a.png?twice";
    const QString html = run(loader, "<img src=\"" + src + "\"><br><img src=\"" + src + "\">");
    QCOMPARE(dataUrlCount(html), 2);
    QCOMPARE(notestest::requestsOf(served.path()), QStringList {"/a.png?twice"});
}

void TestHtmlLoader::addressWithQueryIsRequestedAsWritten()
{
    // Copied HTML writes the "&" of an address as "&amp;".
    MyHtmlLoader loader;
    const QString html = run(loader, "<img src=\"" + base + "/pick?name=a.png&amp;kind=bild\">");
    // The address would also be gone if the whole tag had been dropped; the red pixel, the colour
    // of a.png, shows that the picture came.
    QVERIFY2(!html.contains(base), qPrintable(html.left(200)));
    QCOMPARE(decodeDataUrl(html).pixelColor(1, 1), QColor(Qt::red));
}

void TestHtmlLoader::twoSourcesOfOneNameKeepTheirPictures()
{
    // Two servers' "a.png" must not overwrite each other.
    writePicture(served.filePath("other") + "/a.png", Qt::yellow, QSize(5, 5), "PNG");
    QProcess second;
    const QString base2 = notestest::startPictureServer(second, served.filePath("other"));
    QVERIFY(!base2.isEmpty());
    MyHtmlLoader loader;
    const QString html
        = run(loader, "<img src=\"" + base + "/a.png\"><img src=\"" + base2 + "/a.png\">");
    // Stopped before the comparisons, because a failing QCOMPARE leaves the function at once and
    // would skip this call.
    notestest::stopPictureServer(second);
    QCOMPARE(decodeDataUrl(html, 0).pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(decodeDataUrl(html, 1).pixelColor(1, 1), QColor(Qt::yellow));
}

void TestHtmlLoader::addressOutsideTheTagStaysText()
{
    // The address written as text under the picture stays readable, and a second address that
    // begins with the first one gets its own picture.
    MyHtmlLoader loader;
    const QString src = base + "/a.png";
    const QString html = run(loader,
        "<p><img src=\"" + src + "\"><br>Quelle: " + src + "</p><img src=\"" + src + "?gross=1\">");
    QVERIFY2(html.contains("Quelle: " + src + "</p>"), qPrintable(html.right(120)));
    QCOMPARE(dataUrlCount(html), 2);
    // Replacing the first address wherever it occurs would also hit the start of the second one
    // and leave "?gross=1" hanging behind a data URL.
    QVERIFY2(!html.contains("?gross=1"), qPrintable(html.right(120)));
    QCOMPARE(decodeDataUrl(html, 1).pixelColor(1, 1), QColor(Qt::red));
}

void TestHtmlLoader::localFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asFileUrl");
    QTest::addColumn<bool>("embedded");
    QTest::newRow("picture path") << "local.png" << false << true;
    QTest::newRow("picture file url") << "local.png" << true << true;
    // The content decides, not the suffix: "looks.txt" holds a PNG and is embedded, while
    // "secret.txt" holds text and is left out.
    QTest::newRow("picture with wrong suffix") << "looks.txt" << false << true;
    QTest::newRow("picture with & in its name") << "karte&legende.png" << false << true;
    QTest::newRow("text file path") << "secret.txt" << false << false;
    QTest::newRow("text file url") << "secret.txt" << true << false;
}

void TestHtmlLoader::localFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, asFileUrl);
    QFETCH(bool, embedded);
    QVERIFY(local.isValid());
    writePicture(local.filePath("local.png"), Qt::magenta, QSize(6, 4), "PNG");
    writePicture(local.filePath("looks.txt"), Qt::cyan, QSize(3, 3), "PNG");
    writePicture(local.filePath("karte&legende.png"), Qt::gray, QSize(5, 2), "PNG");
    {
        // The block closes the file, so that its text is on disk before the loader reads it.
        QFile text(local.filePath("secret.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("password=geheim\n");
    }
    const QString path = local.filePath(name);
    // Written as copied HTML writes an attribute.
    const QString src = (asFileUrl ? QUrl::fromLocalFile(path).toString() : path).toHtmlEscaped();
    const QStringList before
        = QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    MyHtmlLoader loader;
    // An expected message that does not arrive fails the test, so this also checks that the loader
    // reports the file it left out. It must be registered before the run.
    if (!embedded)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a picture, left out"));
    const QString html = run(loader, "<p>vor<img src=\"" + src + "\">nach</p>");
    QVERIFY2(!html.contains(path), qPrintable(html));
    QVERIFY(html.contains("vor") && html.contains("nach"));
    QCOMPARE(dataUrlCount(html), embedded ? 1 : 0);
    if (!embedded)
        QVERIFY2(!html.contains("<img", Qt::CaseInsensitive), qPrintable(html));
    // Nothing was copied anywhere into the temporary folder.
    const QStringList after
        = QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Other programs may use the temporary folder at the same time, so only new entries beginning
    // with "notes-" count against the loader.
    for (const QString &entry : after)
        QVERIFY2(before.contains(entry) || !entry.startsWith("notes-"), qPrintable(entry));
    QVERIFY(QDir(QDir::tempPath()).entryList({"secret.txt"}).isEmpty());
}

void TestHtmlLoader::stalledServerEndsAfterTimeout()
{
    MyHtmlLoader loader;
    loader.setTimeout(400);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("timed out"));
    QElapsedTimer clock;
    clock.start();
    QString folder;
    const QString html = run(
        loader, "<img src=\"" + base + "/stall/x.png\"><img src=\"" + base + "/a.png\">", &folder);
    // Far above the 400 ms timeout, to allow for a slow machine, but below the 15 s that run would
    // wait.
    QVERIFY2(clock.elapsed() < 10000, "the stalled request held the run");
    // The stalled picture keeps its address; the next one still came.
    QVERIFY(html.contains(base + "/stall/x.png"));
    QCOMPARE(dataUrlCount(html), 1);
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(!loader.isRunning());
}

void TestHtmlLoader::oversizedDownloadLeftOut()
{
    MyHtmlLoader loader;
    // The picture's 480000 bytes are well over this limit. Its tag stays with the address, unlike
    // that of a local file that is no picture, which is removed.
    loader.setMaximumDownloadSize(10000);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("larger than"));
    const QString html = run(loader, "<img src=\"" + base + "/big.png\">");
    QCOMPARE(dataUrlCount(html), 0);
    QVERIFY(html.contains(base + "/big.png"));
}

void TestHtmlLoader::secondStartRefusedWhileRunning()
{
    MyHtmlLoader loader;
    QSignalSpy flushed(&loader, &MyHtmlLoader::signalLoadedFlush);
    loader.setHtml("<img src=\"" + base + "/a.png\">");
    QVERIFY(loader.start());
    // Text set during a run must not disturb it: the result below is still the first text with its
    // one picture.
    loader.setHtml("<p>zweiter</p>");
    QVERIFY(!loader.start());
    QVERIFY(flushed.wait(10000));
    QCOMPARE(flushed.count(), 1);
    QCOMPARE(dataUrlCount(loader.html()), 1);
    // The loader now holds the result of the first run, so the refused text has to be set again.
    loader.setHtml("<p>zweiter</p>");
    QVERIFY(loader.start());
    QVERIFY(flushed.wait(2000));
    QCOMPARE(loader.html(), QStringLiteral("<p>zweiter</p>"));
}

QTEST_MAIN(TestHtmlLoader)
#include "tst_htmlloader.moc"
