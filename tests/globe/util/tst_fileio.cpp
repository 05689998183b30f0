/*
 * Exercises the file helpers on real files in temporary folders: whole-buffer reads and writes,
 * line and field splitting, images, path texts, directory listings and deletion. A table of writer
 * and reader pairs first shows that file names survive as raw bytes, with small free functions
 * giving each format the same call shape. The remaining tests prepare a file with writeBytes, run
 * one helper, and check its return value together with what is left on disk. Many of them pin down
 * refusals, such as empty, missing or non-regular files, because callers tell these apart by the
 * return value and the length. The folder behind path() is shared by the whole run, so a name used
 * by two tests is overwritten, not fresh.
 */
#include "util/CConfig.h"
#include "util/CFileIO.h"
#include "util/CGraflibPng.h"
#include "util/CGraflibTga.h"
#include "util/CGraflibTiff.h"
#include "util/CXml.h"
#include "util/FileUtil.h"
#include "util/HexCodes.h"
#include "util/TabFile.h"

#include <QDir>
#include <QScopeGuard>
#include <QTextCodec>
#include <QtTest>

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::string)

using PathAction = std::function<bool(const std::string &path)>;
// Lets the test tables carry a function as a column, which addColumn and QFETCH can do only with a
// declared metatype.
Q_DECLARE_METATYPE(PathAction)

namespace {

// The names in a folder as the system stores them, bytes unchanged.
QList<QByteArray> entryBytes(const std::string &folder)
{
    QList<QByteArray> names;
    // A folder that cannot be opened gives an empty list, which then fails the comparison in the
    // test.
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *e = readdir(dir)) {
            const QByteArray name(e->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        closedir(dir);
    }
    return names;
}

// A small picture whose pixels a reader must give back as they were written.
template <typename Image> void fillPicture(Image &image, int bits)
{
    // Allocates the pixels with new[], so whoever calls this must call FreePixels afterwards. The
    // size is 6 bytes at 8 bits and 18 bytes at 24 bits.
    image.mWidth = 3;
    image.mHeight = 2;
    image.mBits = bits;
    image.mData = new unsigned char[size_t(3 * 2 * bits / 8)];
    // Steps of 37 give 5, 42, 79 and so on, wrapping at 256 (the eighth byte is 264 - 256 = 8). No
    // value repeats within the picture, so swapped or shifted pixels show up.
    for (int i = 0; i < 3 * 2 * bits / 8; ++i)
        image.mData[i] = static_cast<unsigned char>(i * 37 + 5);
}

// Frees the pixels of both pictures, so the one passed in is used up after the call.
template <typename Image> bool samePicture(Image &read, int bits)
{
    Image expected;
    fillPicture(expected, bits);
    // The null, depth and size checks come before the byte comparison, which would otherwise run
    // past a smaller picture's buffer.
    const bool same = read.mData && read.mBits == bits && read.mWidth == 3 && read.mHeight == 2
        && std::equal(expected.mData, expected.mData + 3 * 2 * bits / 8, read.mData);
    expected.FreePixels();
    read.FreePixels();
    return same;
}

bool writeBuffer(const std::string &p)
{
    return WriteBufferToFile(p.c_str(), "abc", 3);
}

// Owns the returned array through unique_ptr<char[]>, which releases it with delete[]. The length
// 3 matches the "abc" from writeBuffer.
bool readBuffer(const std::string &p)
{
    int length = 0;
    const std::unique_ptr<char[]> data(ReadFileToBuffer(p, &length));
    return data && length == 3;
}

// The name and the value 7 are what readConfig looks for, so the two must change together.
bool writeConfig(const std::string &p)
{
    CConfig config;
    config.SetInt("ATLASCODE", 7);
    return config.WriteConfig(p.c_str());
}

bool readConfig(const std::string &p)
{
    CConfig config;
    int code = 0;
    return config.ReadConfig(p.c_str()) && config.GetInt("ATLASCODE", &code) && code == 7;
}

// A new name, a second one, then a changed value: appending and rewriting.
bool writeTabFile(const std::string &p)
{
    return SetTabFileValue(p.c_str(), "A", "1") && SetTabFileValue(p.c_str(), "B", "2")
        && SetTabFileValue(p.c_str(), "A", "3");
}

// Expects A to be 3, the value from the last of writeTabFile's three calls, and B to have survived
// that rewrite.
bool readTabFile(const std::string &p)
{
    std::string a, b;
    return GetTabFileValue(p.c_str(), "A", &a) && GetTabFileValue(p.c_str(), "B", &b) && a == "3"
        && b == "2";
}

// The result is kept in a variable so that the pixels are freed on failure too.
bool writePng(const std::string &p)
{
    CGraflibPng png;
    fillPicture(png, 8);
    const bool ok = png.Write(p.c_str()) != 0;
    png.FreePixels();
    return ok;
}

bool readPng(const std::string &p)
{
    CGraflibPng png;
    return png.Read(p.c_str()) && samePicture(png, 8);
}

bool writeTga(const std::string &p)
{
    CGraflibTga tga;
    fillPicture(tga, 8);
    // Unlike the PNG and TIFF writers here, where any non-zero result passes, a negative result
    // counts as failure.
    const bool ok = tga.Write(p.c_str()) > 0;
    tga.FreePixels();
    return ok;
}

// Writes the same picture as writeTga, one line at a time, and is checked by the same reader, so
// both ways must store the rows in the same order.
bool writeTgaLines(const std::string &p)
{
    CGraflibTga tga;
    fillPicture(tga, 8);
    bool ok = tga.OpenWriteLine(p.c_str());
    // At 8 bits a pixel is one byte, so line y starts at y * 3. The loop stops at the first line
    // that fails, and never starts if the open failed.
    for (int y = 0; ok && y < tga.mHeight; ++y)
        ok = tga.WriteLine(tga.mData + y * tga.mWidth);
    tga.CloseWriteLine();
    tga.FreePixels();
    return ok;
}

bool readTga(const std::string &p)
{
    CGraflibTga tga;
    return tga.Read(p.c_str()) && samePicture(tga, 8);
}

// Uses 24 bits, and readTiffRange has to ask samePicture for the same depth.
bool writeTiff(const std::string &p)
{
    CGraflibTiff tiff;
    fillPicture(tiff, 24);
    const bool ok = tiff.Write(p.c_str()) != 0;
    tiff.FreePixels();
    return ok;
}

// The way cached tiles are read: a byte range held in memory.
bool readTiffRange(const std::string &p)
{
    SFileRange range;
    // Filled in from the file on disk, so the range spans all of it. The cast to int is harmless
    // for a picture of 18 pixel bytes.
    range.mFileSize = int(GetFileSize(p.c_str()));
    CGraflibTiff tiff;
    return tiff.Read(p.c_str(), &range) && samePicture(tiff, 24);
}

} // namespace

class TestFileIO : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir mDir;

    // Returns the name as the system stores it, ready for the helpers that take bytes.
    std::string path(const char *name) const
    {
        return QFile::encodeName(mDir.filePath(QString::fromLatin1(name))).toStdString();
    }
    // Turns the bytes back into a QString as UTF-8, which fits path() because initTestCase sets
    // that codec. Names in other encodings cannot go through here or readAll.
    void writeBytes(const std::string &p, const QByteArray &bytes)
    {
        QFile f(QString::fromStdString(p));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readAll(const std::string &p)
    {
        QFile f(QString::fromStdString(p));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void initTestCase()
    {
        // The usual desktop: file names in UTF-8. The names below are Windows-1252 bytes.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    }

    // Each row pairs a writer with the reader that knows its content. The path travels as a
    // std::string, so the bytes reach the helpers without a detour through QString.
    void writersAndReadersKeepNameBytes_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<PathAction>("write");
        QTest::addColumn<PathAction>("read");
        // Each name in Windows-1252 bytes, none of them valid UTF-8.
        QTest::newRow("whole buffer")
            << QByteArray("K\xF6ln.bin") << PathAction(writeBuffer) << PathAction(readBuffer);
        QTest::newRow("typed configuration")
            << QByteArray("Gr\xFC\xDF.txt") << PathAction(writeConfig) << PathAction(readConfig);
        QTest::newRow("tab file") << QByteArray("vars \xE4.txt") << PathAction(writeTabFile)
                                  << PathAction(readTabFile);
        QTest::newRow("png") << QByteArray("M\xFCnchen.png") << PathAction(writePng)
                             << PathAction(readPng);
        QTest::newRow("tga") << QByteArray("M\xFCnchen.tga") << PathAction(writeTga)
                             << PathAction(readTga);
        QTest::newRow("tga by lines")
            << QByteArray("Z\xFCrich.tga") << PathAction(writeTgaLines) << PathAction(readTga);
        QTest::newRow("tiff from a range")
            << QByteArray("Z\xFCrich.tif") << PathAction(writeTiff) << PathAction(readTiffRange);
    }
    void writersAndReadersKeepNameBytes()
    {
        QFETCH(QByteArray, name);
        QFETCH(PathAction, write);
        QFETCH(PathAction, read);
        // A folder of its own for each row, since the test compares the complete listing.
        QTemporaryDir dir;
        const std::string folder = QFile::encodeName(dir.path()).toStdString();
        const std::string p = folder + "/" + name.toStdString();
        // QTemporaryDir cannot remove names that are not UTF-8.
        const std::unique_ptr<const std::string, void (*)(const std::string *)> cleanup(
            &folder, [](const std::string *f) {
                // Runs when the test function returns, also after a failed check. Locals are
                // destroyed in reverse order, so the files are gone before dir tries to remove the
                // folder, and folder itself is still alive. The deleter leaves the string alone,
                // as it is a local variable.
                for (const QByteArray &n : entryBytes(*f))
                    std::remove((*f + "/" + n.toStdString()).c_str());
            });
        QVERIFY(write(p));
        // A helper that converted the name could still find its own file again, so the stored
        // bytes are compared before reading.
        QCOMPARE(entryBytes(folder), QList<QByteArray> {name});
        QVERIFY(read(p));
    }

    // CR and LF each end a line, so a CR LF pair produces the text and then an empty line.
    // "a\r\nb\r\n" therefore gives a, empty, b, empty, and a last call that finds nothing.
    void readLineEndsAtEitherBreak_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines"); // each "text|1" or "text|0"
        QTest::newRow("crlf pairs")
            << QByteArray("a\r\nb\r\n") << QStringList {"a|1", "|1", "b|1", "|1", "|0"};
        QTest::newRow("last line without break")
            << QByteArray("a\nb") << QStringList {"a|1", "b|0"};
        QTest::newRow("empty file") << QByteArray() << QStringList {"|0"};
    }
    void readLineEndsAtEitherBreak()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const std::string p = path("lines.txt");
        writeBytes(p, bytes);
        CFileIO f;
        QVERIFY(f.OpenFileRead(p, std::ios_base::binary));
        QStringList got;
        std::string line;
        for (;;) {
            // False means that no break was found, not that there is no text: for "a\nb" the last
            // call returns false with "b" in line. The text is recorded before the loop is left.
            const bool more = f.ReadLine(&line);
            got << QString::fromStdString(line) + (more ? "|1" : "|0");
            if (!more)
                break;
        }
        QCOMPARE(got, lines);
    }

    // Empty fields count: "x\t\n" has two fields and a line with nothing on it has one. The line
    // break ends the last field and is not part of it.
    void splitsFieldsAtTabs_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("empty middle") << QByteArray("x\t\ty\n") << QStringList {"x", "", "y"};
        QTest::newRow("trailing tab") << QByteArray("x\t\n") << QStringList {"x", ""};
        QTest::newRow("empty line") << QByteArray("\n") << QStringList {""};
    }
    void splitsFieldsAtTabs()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, fields);
        const std::string p = path("fields.txt");
        writeBytes(p, line);
        CFileIO f;
        QVERIFY(f.OpenFileRead(p, std::ios_base::binary));
        std::vector<std::string> v;
        QVERIFY(f.ReadStringVector(&v, '\t'));
        QStringList got;
        for (const auto &s : v)
            got << QString::fromStdString(s);
        QCOMPARE(got, fields);
        // A null target is refused, even though the file is open.
        QVERIFY(!f.ReadStringVector(nullptr, '\t'));
    }

    // The empty entry comes from the LF of the CR LF pair, which ends a line of its own.
    void readLinesFileKeepsUnterminatedLastLine()
    {
        const std::string p = path("all.txt");
        writeBytes(p, "a\r\nb");
        CFileIO f;
        std::vector<std::string> lines;
        QVERIFY(f.ReadLinesFile(p, &lines));
        QCOMPARE(lines, (std::vector<std::string> {"a", "", "b"}));
        QVERIFY(!f.ReadLinesFile(path("missing.txt"), &lines));
    }

    // Dropping empty lines also drops the ones that CR LF pairs create, so just x and y remain,
    // the second without a break after it.
    void readNonEmptyLinesSkipsComments()
    {
        const std::string p = path("nonempty.txt");
        writeBytes(p, "#c\r\nx\r\n\r\ny");
        CFileIO f;
        QVERIFY(f.OpenFileRead(p, std::ios_base::binary));
        std::vector<std::string> lines;
        f.ReadNonEmptyLines(&lines, '#');
        QCOMPARE(lines, (std::vector<std::string> {"x", "y"}));
    }

    void wholeFileHelpersOnEmptyFile()
    {
        const std::string p = path("empty.bin");
        writeBytes(p, QByteArray());
        // Starts at a value no helper returns, so the 0 below proves that the length was written.
        int length = -5;
        std::unique_ptr<char[]> data(ReadFileToBuffer(p, &length));
        QVERIFY(data);
        QCOMPARE(length, 0);
        // The array has a terminating zero even for an empty file, so it can be read as text.
        // Success with nothing in it is a non-null pointer and length 0.
        QCOMPARE(data[0], '\0');
        // An empty source counts as a failure, and no target file is left behind.
        QVERIFY(!CopyFileBinary(p, path("copy.bin")));
        QVERIFY(!FileExists(path("copy.bin")));
        QCOMPARE(GetFileSize(path("nothere").c_str()), -1);
        // Failure is a null pointer with length -1, which keeps it apart from the empty file
        // above.
        QVERIFY(!ReadFileToBuffer(path("nothere"), &length));
        QCOMPARE(length, -1);
    }

    // What is no regular file (a pipe would wait for a writer, a folder never ends) is refused
    // by every whole-file reader as a file that cannot be opened.
    void readersRefuseWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("regular");
        QTest::newRow("regular file") << "file" << true;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("named pipe") << "pipe" << false;
        QTest::newRow("missing") << "missing" << false;
    }

    void readersRefuseWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, regular);
        const std::string p = path(qPrintable("reader-" + kind));
        if (kind == "file")
            writeBytes(p, "<a>1</a>\n");
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(QString::fromStdString(p)));
        else if (kind == "pipe")
            QCOMPARE(::mkfifo(p.c_str(), 0600), 0);
        // The test holds the pipe's writing end, so that a reader that takes the pipe after all
        // fails the row instead of waiting for ever.
        const int writer = kind == "pipe" ? ::open(p.c_str(), O_RDWR) : -1;
        // Closes the pipe on every way out, including a failed check. It was opened for reading
        // and writing because a write-only open would wait for a reader.
        const auto closeWriter = qScopeGuard([writer] {
            if (writer >= 0)
                ::close(writer);
        });
        QCOMPARE(IsRegularFile(p.c_str()), regular);
        CFileIO file;
        QCOMPARE(file.OpenFileRead(p, std::ios_base::binary), regular);
        file.CloseFile();
        // The text "<a>1</a>\n" has 9 bytes. It is well-formed XML so that the same file also
        // serves the CXml check at the end.
        QCOMPARE(GetFileSize(p.c_str()), regular ? 9LL : -1LL);
        int length = -5;
        std::unique_ptr<char[]> data(ReadFileToBuffer(p, &length));
        QCOMPARE(bool(data), regular);
        QCOMPARE(length, regular ? 9 : -1);
        std::vector<std::string> lines;
        QCOMPARE(CFileIO().ReadLinesFile(p, &lines), regular);
        CXml xml;
        QCOMPARE(xml.Read(p.c_str(), 0), regular);
    }

    void sizesPastFourGibibytes()
    {
        // A sparse file of 4 GiB + 100 bytes: its size is not cut to 32 bits, and the int-sized
        // whole-file reader refuses it rather than reading a part.
        const std::string p = path("sparse.bin");
        {
            // The inner block closes the file before its size is asked for. Resizing without
            // writing leaves a hole, so hardly any disk space is used.
            QFile f(QString::fromStdString(p));
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (!f.resize((qint64(1) << 32) + 100))
                QSKIP("no sparse files here");
        }
        // Cut to 32 bits, this size of 4294967396 would come out as 100.
        QCOMPARE(GetFileSize(p.c_str()), (1LL << 32) + 100);
        int length = 0;
        QVERIFY(!ReadFileToBuffer(p, &length));
        QCOMPARE(length, -1);
        QFile::remove(QString::fromStdString(p));
    }

    void readersWriteNothingToStandardOutput()
    {
        const std::string p = path("lines.txt");
        writeBytes(p, "abc\r\ndef\r\n");
        QTemporaryFile captured;
        QVERIFY(captured.open());
        // Both output layers are flushed before the switch, so that text printed earlier still
        // goes to the real output, and again before switching back, so that text from the readers
        // does not.
        std::cout.flush();
        std::fflush(stdout);
        // Works on the file descriptor, beneath both std::cout and stdio. The duplicate in saved
        // is the way back to the original output.
        const int saved = dup(1);
        dup2(captured.handle(), 1);
        CFileIO f;
        std::vector<char> chars;
        const bool opened = f.OpenFileRead(p, std::ios_base::binary);
        f.ReadLineChars(&chars);
        const unsigned value = ParseHexNumber("1F");
        std::cout.flush();
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
        // The checks wait until the output is restored: a failing QVERIFY returns at once and
        // would leave later results going to the temporary file.
        QVERIFY(opened);
        QCOMPARE(QByteArray(chars.data(), int(chars.size())), QByteArray("abc"));
        QCOMPARE(value, 0x1Fu);
        QCOMPARE(captured.readAll(), QByteArray());
    }

    void copyAndWriteWholeFiles()
    {
        const std::string src = path("src.bin");
        QByteArray bytes(1000, '\0');
        // The step of 7 runs through all 256 byte values, among them zero, CR and LF, which a copy
        // working on text or C strings would not carry over.
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        QVERIFY(WriteBufferToFile(src.c_str(), bytes.constData(), bytes.size()));
        // A length of 0 is refused before a file is created.
        QVERIFY(!WriteBufferToFile(path("zero.bin").c_str(), "x", 0));
        QVERIFY(!FileExists(path("zero.bin")));
        QVERIFY(CopyFileBinary(src, path("dst.bin")));
        QCOMPARE(readAll(path("dst.bin")), bytes);
        QCOMPARE(GetFileSize(src.c_str()), 1000);
        QVERIFY(!WriteBufferToFile(path("nodir/x.bin").c_str(), "x", 1));
    }

    // Opens existing files only and creates none. Starting at offset 4, "ab" replaces "45", and
    // the bytes behind it and the length of 10 stay as they were.
    void openFileChangeOverwritesInPlace()
    {
        CFileIO f;
        QVERIFY(!f.OpenFileChange(path("absent.idx").c_str(), 0));
        QVERIFY(!FileExists(path("absent.idx")));

        const std::string p = path("index.idx");
        writeBytes(p, "0123456789");
        QVERIFY(f.OpenFileChange(p.c_str(), 4));
        QVERIFY(f.WriteBytes("ab", 2));
        f.CloseFile();
        QCOMPARE(readAll(p), QByteArray("0123ab6789"));
    }

    // The first call creates the file and the second adds to its end, giving "abcd". A null buffer
    // is refused.
    void writeOrAppendCreatesThenAppends()
    {
        const std::string p = path("append.bin");
        CFileIO f;
        QVERIFY(f.WriteOrAppendFile(p.c_str(), "ab", 2));
        QVERIFY(f.WriteOrAppendFile(p.c_str(), "cd", 2));
        QCOMPARE(readAll(p), QByteArray("abcd"));
        QVERIFY(!f.WriteOrAppendFile(p.c_str(), nullptr, 2));
        QCOMPARE(f.WriteFileContents(p.c_str()), 4); // no write flag: nothing written
        // A full device takes the file open but not its bytes.
        const std::string full = path("full.bin");
        QVERIFY(QFile::link("/dev/full", QString::fromStdString(full)));
        QVERIFY(!f.WriteOrAppendFile(full.c_str(), "ef", 2));
    }

    // One CFileIO holds a reading and a writing side with separate flags. Opening the second file
    // leaves the first one open, and CloseFile closes both. After that, reads and writes are
    // refused, with ReadBytesNew returning null.
    void flagsFollowTheirOwnDirection()
    {
        const std::string existing = path("flags.txt");
        writeBytes(existing, "x");
        CFileIO f;
        QVERIFY(!f.OpenFileRead(path("nope.txt"), std::ios_base::binary));
        f.CloseFile(); // after a failed open: nothing happens
        QVERIFY(f.OpenFileRead(existing, std::ios_base::binary));
        QVERIFY(f.OpenFileWrite(path("other.txt"), std::ios_base::binary));
        QVERIFY(f.IsReadOpen());
        f.CloseFile();
        QVERIFY(!f.IsReadOpen() && !f.IsWriteOpen());
        QVERIFY(!f.WriteBytes("x", 1));
        char buf[2];
        QVERIFY(!f.ReadBytes(buf, 1));
        QVERIFY(!f.ReadBytesNew(1));
    }

    // Follows the position through "abcdefgh": 3, then 4 after reading 'd', 6 after skipping two,
    // and 8 once "gh" is read.
    void positionsAndBytes()
    {
        const std::string p = path("pos.bin");
        writeBytes(p, "abcdefgh");
        CFileIO f;
        QVERIFY(f.OpenFileRead(p, std::ios_base::binary));
        QVERIFY(f.SetReadPos(3));
        QCOMPARE(f.ReadChar(), 'd');
        f.SkipBytes(2);
        QCOMPARE(f.GetReadPos(), 6);
        // The caller owns the new[] array. The length is given explicitly when comparing, so no
        // terminating zero is relied on.
        std::unique_ptr<char[]> two(f.ReadBytesNew(2));
        QCOMPARE(QByteArray(two.get(), 2), QByteArray("gh"));
        QVERIFY(f.SeekRead(1, CFileIO::SEEK_FROM_START));
    }

    // The type comes from a three-letter extension in either case, with something in front of the
    // dot. ".jpg" alone, "jpeg" and "tiff" all give 0, as unknown endings do.
    void fileTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::newRow("mixed case png") << "a.PnG" << 4;
        QTest::newRow("no extension") << "abcd" << 0;
        QTest::newRow("gif") << "a.gif" << 7;
        QTest::newRow("bmp") << "a.bmp" << 0;
        QTest::newRow("jpg") << "x.jpg" << 2;
        QTest::newRow("only extension") << ".jpg" << 0;
        QTest::newRow("jpeg") << "photo.jpeg" << 0;
        QTest::newRow("tiff") << "map.tiff" << 0;
        QTest::newRow("tif") << "map.TIF" << 3;
    }
    void fileTypes()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QCOMPARE(int(GetFileType(name.toLatin1().constData())), type);
    }

    // The functions returning char* hand over a new[] array that the caller must release, while
    // those returning std::string do not.
    void pathTexts()
    {
        std::unique_ptr<char[]> a(ReplaceExtension("noext", ".dat"));
        QCOMPARE(a.get(), "noext.dat");
        // Just the last extension is replaced, and "noext" above gets one added.
        std::unique_ptr<char[]> b(ReplaceExtension("x.tar.gz", ".dat"));
        QCOMPARE(b.get(), "x.tar.dat");
        // The directory part ends at the last backslash and takes no notice of the slash, whereas
        // the file name below starts after the slash. The two parts do not add up to the whole
        // path here.
        std::unique_ptr<char[]> dir(GetDirectoryPart("c:\\a/b.txt"));
        QCOMPARE(dir.get(), "c:\\");
        std::unique_ptr<char[]> name(GetFileNamePart("c:\\a/b.txt"));
        QCOMPARE(name.get(), "b.txt");
        // The last dot counts even when a slash follows it, so "b/c" is replaced as if it were the
        // extension.
        QCOMPARE(ChangeExtension("a.b/c", "x"), std::string("a.x"));
        QCOMPARE(RemoveExtension("plain"), std::string("plain"));
        QVERIFY(StrEqualNoCase("AbC", "aBc"));
        QVERIFY(!StrEqualNoCaseSafe(nullptr, "a"));
        QCOMPARE(IntFromText(nullptr), 0);
        QCOMPARE(IntFromText("17x"), 17);
    }

    // Zeros go in front of the finished text, sign included: "-5" has two characters, so width 4
    // gives "00-5". Longer numbers are not cut.
    void zeroPadding_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::newRow("padded") << 42 << 6 << "000042";
        QTest::newRow("too long") << 1234567 << 6 << "1234567";
        QTest::newRow("negative") << -5 << 4 << "00-5";
    }
    void zeroPadding()
    {
        QFETCH(int, number);
        QFETCH(int, width);
        QFETCH(QString, text);
        // The three forms must agree: one returns a char pointer, one a std::string, and one fills
        // a buffer that the caller supplies and makes large enough.
        QCOMPARE(QString::fromLatin1(IntToZeroPadded(number, width)), text);
        QCOMPARE(QString::fromStdString(IntToZeroPaddedString(number, width)), text);
        char buffer[32];
        IntToZeroPadded(number, width, buffer);
        QCOMPARE(QString::fromLatin1(buffer), text);
    }

    void makePathDirectoriesSkipsFirstAndLast()
    {
        const std::string base = path("root");
        QVERIFY(MakeDirectoryString(base));
        QVERIFY(!MakeDirectoryString(base)); // exists already
        // The path starts with a slash, so the skipped first part is empty. The skipped last part
        // is f.txt, which leaves u and s to be created below the existing base.
        MakePathDirectories(base + "/u/s/f.txt", '/');
        QVERIFY(QFileInfo(QString::fromStdString(base + "/u/s")).isDir());
        QVERIFY(!FileExists(base + "/u/s/f.txt"));
        // With two parts, both the first and the last are skipped, so nothing is created in the
        // working directory.
        MakePathDirectories("onlytwo/f.txt", '/');
        QVERIFY(!FileExists("onlytwo"));
    }

    void listingsMatchSuffixWithoutCase()
    {
        const std::string d = path("replays");
        QVERIFY(MakeDirectoryString(d));
        writeBytes(d + "/a.g3dreplay", "x");
        writeBytes(d + "/B.G3DREPLAY", "x");
        writeBytes(d + "/g3dreplay", "x"); // shorter than the suffix with its dot
        writeBytes(d + "/c.txt", "x");
        std::vector<std::string> names;
        QVERIFY(ListFilesBySuffix(d, "*.G3DREPLAY", &names));
        // A directory lists its names in no fixed order. Sorting by bytes puts the capital B
        // before the small a.
        std::sort(names.begin(), names.end());
        QCOMPARE(names, (std::vector<std::string> {"B.G3DREPLAY", "a.g3dreplay"}));
        // Replaces the two names from the call before, as the count of 4 shows, and leaves out the
        // "." and ".." entries.
        QVERIFY(ListDirectory(d, &names));
        QCOMPARE(int(names.size()), 4);
        QVERIFY(!ListDirectory(d + "/missing", &names));

        int count = -1;
        // The suffix may be given with or without the leading star. The array ends with a null
        // pointer and goes back through FreeStringArray.
        char **found = CFileIO::ResolveWildCard(d.c_str(), ".g3dreplay", &count);
        QCOMPARE(count, 2);
        QVERIFY(found && found[0] && found[1] && !found[2]);
        FreeStringArray(found);
        QVERIFY(!CFileIO::ResolveWildCard(d.c_str(), "*.none", &count));
        QCOMPARE(count, 0);

        // Without a match, FindFiles returns an array holding just the null end, where
        // ResolveWildCard returns null. The array still has to be freed.
        char **none = FindFiles((d + "/*.none").c_str(), &count);
        QVERIFY(none && !none[0]);
        QCOMPARE(count, 0);
        FreeStringArray(none);
        char **txt = FindFiles((d + "/*.txt").c_str(), &count);
        QCOMPARE(count, 1);
        // The folder is part of the pattern, but the names come back without it.
        QCOMPARE(txt[0], "c.txt");
        FreeStringArray(txt);
    }

    // Deletes the files directly in the folder and nothing below it: sub keeps its file and the
    // empty folder stays. A missing folder is reported as failure.
    void clearDirKeepsSubfolders()
    {
        QVERIFY(!ClearDir(path("nothing-here")));
        const std::string d = path("cache");
        QVERIFY(MakeDirectoryString(d));
        QVERIFY(MakeDirectoryString(d + "/sub"));
        QVERIFY(MakeDirectoryString(d + "/empty")); // the C library would remove it
        writeBytes(d + "/a.dat", "x");
        writeBytes(d + "/sub/b.dat", "x");
        QVERIFY(ClearDir(d));
        QVERIFY(!FileExists(d + "/a.dat"));
        QVERIFY(FileExists(d + "/sub/b.dat"));
        QVERIFY(QFileInfo(QString::fromStdString(d + "/empty")).isDir());
    }
};

// Starts no graphical application, so the tests also run without a display.
QTEST_GUILESS_MAIN(TestFileIO)
#include "tst_fileio.moc"
