// The archive reader against archives written by the test from the byte layout.
#include "catalogue/Container.h"

#include "../../FileSizeLimit.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Builds archives in memory byte by byte, stores them as files and checks what Container makes of
// them. archive() lays out header, directory and data from a list of Records, and write() puts the
// bytes into a new file in the test's folder, whose path goes to open(). From there the tests look
// records up by name, read them into byte arrays, plain buffers and pixmaps, or extract them to
// disk. Damaged archives come from a good one by cutting its end or overwriting a field.
struct Record
{
    QByteArray name;
    QByteArray data;
    int padding = 0; // extra zero bytes after the name's terminator
};

// Little-endian on whatever machine runs the test. The length goes to append because the bytes may
// hold zeros.
void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

// Header of 104 bytes (count at 92), entries of 28 bytes plus the name, then the data.
QByteArray archive(const QList<Record> &records)
{
    QByteArray header(104, '\x5a');
    qToLittleEndian<quint32>(quint32(records.size()), header.data() + 92);
    // Data offsets count from the start of the file, so the directory's size must be known before
    // the first entry is written. For eins.txt with 5 bytes and zwei.txt with 8, an entry is 28 +
    // 8 + 1 = 37 bytes and the directory 74, so the data start at 104 + 74 = 178 and at 183.
    int directorySize = 0;
    for (const Record &r : records)
        directorySize += 28 + r.name.size() + 1 + r.padding;
    QByteArray directory;
    QByteArray data;
    for (const Record &r : records) {
        const int length = 28 + r.name.size() + 1 + r.padding;
        // Within an entry the length is at 4, the data offset at 8 and the data size at 16; the
        // name follows at 28.
        put32(directory, 0x11111111);
        put16(directory, quint16(length));
        put16(directory, 0);
        put32(directory, quint32(104 + directorySize + data.size()));
        put32(directory, 7);
        put32(directory, quint32(r.data.size()));
        put32(directory, 8);
        put32(directory, 9);
        directory += r.name;
        directory += QByteArray(1 + r.padding, '\0');
        data += r.data;
    }
    return header + directory + data;
}

QByteArray pngBytes()
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class tst_Container : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_n = 0;

    // Takes a new name per call, so a test can hold one archive open while it writes the next. The
    // file is closed by the time the caller gets the path.
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("a%1.vxmaps").arg(++m_n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private slots:
    void readsRecordsWithoutRegardToCase()
    {
        const QByteArray text("Zeile eins\nZeile zwei");
        const QString path = write(archive({{"L_Karte.txt", text}, {"bild.png", pngBytes(), 3}}));
        Container c;
        QVERIFY(c.open(path));
        QCOMPARE(c.count(), 2);
        QCOMPARE(c.names(), QStringList({"L_KARTE.TXT", "BILD.PNG"}));
        // readBytes appends: the x put in beforehand must still lead the result.
        QByteArray out("x");
        QVERIFY(c.readBytes(QStringLiteral("l_karte.TXT"), out));
        QCOMPARE(out, "x" + text);
        const QPixmap picture = c.pixmap(QStringLiteral("Bild.png"), QString());
        QCOMPARE(picture.size(), QSize(6, 4));
        QVERIFY(c.pixmap(QStringLiteral("l_karte.txt"), QStringLiteral("png")).isNull());
        QVERIFY(!c.readBytes(QStringLiteral("fehlt.txt"), out));
        QCOMPARE(c.offsetOf("fehlt"), -1);
        // Closing ends access to the pictures but keeps the path.
        c.close();
        QVERIFY(c.pixmap(QStringLiteral("bild.png"), QString()).isNull());
        QCOMPARE(c.openPath(), path);
    }

    void readBytesStopsAtFirstZero()
    {
        // The explicit length 5 keeps the zero inside the record. The read still succeeds, with 2
        // of the 5 bytes.
        const QString path = write(archive({{"t.txt", QByteArray("ab\0cd", 5)}, {"u", "next"}}));
        Container c;
        QVERIFY(c.open(path));
        QByteArray out;
        QVERIFY(c.readBytes(QStringLiteral("t.txt"), out));
        QCOMPARE(out, QByteArray("ab"));
    }

    void duplicateNamesDifferingInCase()
    {
        const QString path = write(archive({{"a.png", "first"}, {"A.PNG", "second"}}));
        Container c;
        QVERIFY(c.open(path));
        // Both entries stay in the directory under the same upper-case name, and a lookup in
        // either spelling finds the first.
        QCOMPARE(c.names(), QStringList({"A.PNG", "A.PNG"}));
        for (const QString name : {QStringLiteral("a.png"), QStringLiteral("A.PNG")}) {
            QByteArray out;
            QVERIFY(c.readBytes(name, out));
            QCOMPARE(out, QByteArray("first"));
        }
    }

    void zeroRecordsOpen()
    {
        Container c;
        QVERIFY(c.open(write(archive({}))));
        QCOMPARE(c.count(), 0);
        QVERIFY(c.names().isEmpty());
        QVERIFY(!c.contains("x"));
    }

    void truncatedArchivesFail_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // 191 bytes: entries at 104 and 141, data at 178 and 183. The cuts at 60, 104, 124 and 135
        // fall before the count at 92, before the first entry, inside its fixed part and after
        // three letters of its name.
        const QByteArray good = archive({{"eins.txt", "12345"}, {"zwei.txt", "abcdefgh"}});
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("header cut") << good.left(60);
        QTest::newRow("header only") << good.left(104);
        QTest::newRow("entry cut") << good.left(104 + 20);
        QTest::newRow("name cut") << good.left(104 + 28 + 3);
        QByteArray huge = good;
        // A count of 4294967295 cannot fit in 191 bytes, and times 28 it overflows 32 bits.
        qToLittleEndian<quint32>(0xffffffffu, huge.data() + 92);
        QTest::newRow("count beyond file") << huge;
        QByteArray shortEntry = good;
        // The length field of the first entry; a step of 10 would land inside the same entry.
        qToLittleEndian<quint16>(10, shortEntry.data() + 104 + 4);
        QTest::newRow("entry length below 28") << shortEntry;
    }

    void truncatedArchivesFail()
    {
        QFETCH(QByteArray, bytes);
        Container c;
        QVERIFY(!c.open(write(bytes)));
        QVERIFY(!c.isOpen());
        QByteArray out;
        QVERIFY(!c.readBytes(QStringLiteral("eins.txt"), out));
        QVERIFY(out.isEmpty());
    }

    void recordPastEndIsNotRead()
    {
        QByteArray bytes = archive({{"eins.txt", "12345"}, {"zwei.txt", "abcdefgh"}});
        // The file now ends at 188, while the second record runs from 183 to 191. The directory is
        // whole, so open succeeds and the loss shows when that record is read.
        bytes.chop(3); // the second record loses its tail
        Container c;
        QVERIFY(c.open(write(bytes)));
        QByteArray out;
        QVERIFY(c.readBytes(QStringLiteral("eins.txt"), out));
        QCOMPARE(out, QByteArray("12345"));
        out.clear();
        QVERIFY(!c.readBytes(QStringLiteral("zwei.txt"), out));
        QVERIFY(out.isEmpty());
        int size = 0;
        QVERIFY(!c.openRecordFile("zwei.txt", &size));
    }

    void readIntoRespectsBufferSize()
    {
        Container c;
        QVERIFY(c.open(write(archive({{"r", "0123456789"}}))));
        char buffer[16];
        memset(buffer, '#', sizeof buffer);
        // Goes in as the room in the buffer and comes out as the size of the record. With room for
        // 4 of 10 bytes the call returns null, reports 10 and leaves the buffer alone.
        int size = 4;
        QVERIFY(!c.readInto(QStringLiteral("r"), buffer, &size));
        QCOMPARE(size, 10);
        QCOMPARE(buffer[0], '#');
        size = int(sizeof buffer);
        // As addresses: QCOMPARE would read two char pointers as terminated strings.
        QCOMPARE(static_cast<const void *>(c.readInto(QStringLiteral("r"), buffer, &size)),
            static_cast<const void *>(buffer));
        QCOMPARE(size, 10);
        QCOMPARE(QByteArray(buffer, 10), QByteArray("0123456789"));
        QCOMPARE(buffer[10], '#');
    }

    void extractWritesInsideFolderOnly_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << QByteArray("bild.png") << true;
        QTest::newRow("parent") << QByteArray("../bild.png") << false;
        QTest::newRow("dots") << QByteArray("..") << false;
        QTest::newRow("slash") << QByteArray("sub/bild.png") << false;
        QTest::newRow("backslash") << QByteArray("sub\\bild.png") << false;
        QTest::newRow("control") << QByteArray("bi\x01ld.png") << false;
    }

    void extractWritesInsideFolderOnly()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, ok);
        const QByteArray data = pngBytes();
        Container c;
        QVERIFY(c.open(write(archive({{name, data}}))));
        QTemporaryDir target;
        QCOMPARE(c.extract(name.constData(), QFile::encodeName(target.path()).constData()), ok);
        const QStringList written
            = QDir(target.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        QCOMPARE(written.size(), ok ? 1 : 0);
        QVERIFY(!QFileInfo::exists(target.path() + "/../bild.png"));
        if (ok) {
            // ImageMagick reads the extracted picture.
            QProcess identify;
            // The plain row needs the identify program on the path; without it waitForFinished
            // returns false and the row fails.
            identify.start(QStringLiteral("identify"),
                {QStringLiteral("-format"), QStringLiteral("%w %h"), target.filePath(written[0])});
            QVERIFY(identify.waitForFinished(20000));
            QCOMPARE(identify.readAllStandardOutput().trimmed(), QByteArray("6 4"));
        }
    }

    void extractReportsFailedWrite()
    {
        Container c;
        QVERIFY(c.open(write(archive({{"r.txt", "abc"}}))));
        QVERIFY(
            !c.extract("r.txt", QFile::encodeName(m_dir.filePath("gibt/es/nicht")).constData()));
        QVERIFY(!c.extract("fehlt.txt", QFile::encodeName(m_dir.path()).constData()));
    }

    void extractOnFullDiskKeepsTheOldFile()
    {
        Container c;
        QVERIFY(c.open(write(archive({{"r.txt", QByteArray(4096, 'n')}}))));
        QTemporaryDir target;
        const QString path = target.filePath(QStringLiteral("r.txt"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
        old.close();
        {
            // Plays the full disk: the 4096-byte record goes beyond the limit. The block ends the
            // object's life before the checks, which expect the old content intact and no second,
            // half-written file beside it.
            testtools::FileSizeLimit full(100);
            QVERIFY(full.active());
            QVERIFY(!c.extract("r.txt", QFile::encodeName(target.path()).constData()));
        }
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("alt"));
        QCOMPARE(QDir(target.path()).entryList(QDir::Files).size(), 1);
    }

    void namesAreWindows1252()
    {
        // "Übersicht_ß.txt" as the archive stores it, whatever the machine's locale.
        const QByteArray stored("\xdc"
                                "bersicht_\xdf.txt");
        // The literal above is split because a hex escape takes in the hex digits that follow it,
        // and the b and e of "bersicht" are such digits. In Windows-1252 0xdc is Ü and 0xdf is ß.
        Container c;
        QVERIFY(c.open(write(archive({{stored, "inhalt"}}))));
        const QString name = QString::fromUtf8("Übersicht_ß.txt");
        // The directory keeps names with ASCII letters in upper case.
        QCOMPARE(c.names(), QStringList {QString::fromUtf8("ÜBERSICHT_ß.TXT")});
        QByteArray out;
        QVERIFY(c.readBytes(name, out));
        QCOMPARE(out, QByteArray("inhalt"));
        QTemporaryDir target;
        // extract takes the name as the stored bytes, and the file on disk gets the decoded name.
        QVERIFY(c.extract(stored.constData(), QFile::encodeName(target.path()).constData()));
        QVERIFY(QFileInfo::exists(target.filePath(name)));
    }

    void reopeningAnotherArchiveDropsTheFirst()
    {
        Container c;
        QVERIFY(c.open(write(archive({{"eins", "1"}}))));
        QVERIFY(c.open(write(archive({{"zwei", "2"}}))));
        QVERIFY(!c.contains("eins"));
        QVERIFY(c.contains("ZWEI"));
        // A failed open without a path leaves the container open.
        QVERIFY(!c.open(QString()));
        QVERIFY(c.isOpen());
    }
};

// QPixmap needs a QGuiApplication, so the guiless main would not do here.
QTEST_MAIN(tst_Container)
#include "tst_container.moc"
