/*
 * Compares CMd5 with published digests and with the md5sum program, feeding the input in one
 * piece, in random chunks and from files. A digest runs through Init, any number of Update or
 * UpdateFromFile calls, Final and then HexDigest. The md5sum helper leaves its input in the shared
 * temporary directory, where one case reads it again through UpdateFromFile. ReadWholeFile and
 * StringToUpper are checked along the way.
 */
#include "util/CMd5.h"

#include <QtTest>

#include <random>

class TestMd5 : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir mDir;

    // md5sum of the bytes, written to a file first.
    QString md5sum(const QByteArray &bytes)
    {
        const QString path = mDir.filePath("input.bin");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(bytes);
        // Closing flushes the buffered bytes, so md5sum sees the complete file.
        f.close();
        QProcess p;
        p.start("md5sum", {path});
        // If the program cannot be started or takes over 20 seconds, the empty result makes the
        // caller's comparison fail rather than skip.
        if (!p.waitForFinished(20000))
            return QString();
        // md5sum prints 32 hex digits followed by the file name.
        return QString::fromLatin1(p.readAllStandardOutput().left(32));
    }

    static QString digest(const QByteArray &bytes)
    {
        CMd5 md5;
        md5.Init();
        md5.Update(bytes.constData(), size_t(bytes.size()));
        md5.Final();
        return QString::fromStdString(md5.HexDigest());
    }

private slots:
    void rfc1321Suite_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("published");
        QTest::newRow("empty") << QByteArray() << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("a") << QByteArray("a") << "0cc175b9c0f1b6a831c399e269772661";
        QTest::newRow("abc") << QByteArray("abc") << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("message digest")
            << QByteArray("message digest") << "f96b697d7cb7938d525a2f31aaf161d0";
        QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz")
                                  << "c3fcd3d76192e4007dfb496cca67e13b";
        // 62 bytes leave no room in the 64-byte block for the padding byte and the 8-byte length,
        // so a second block is needed.
        QTest::newRow("alphanumeric")
            << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
            << "d174ab98d277d9f5a5611c2c9f419d9f";
        // 80 bytes, so one full block is processed before the padded one.
        QTest::newRow("digits") << QByteArray("1234567890").repeated(8)
                                << "57edf4a22be3c955ac49da2e2107b67a";
    }
    void rfc1321Suite()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, published);
        QCOMPARE(digest(input), published);
        // Comparing md5sum with the same published value also proves the helper that the random
        // cases rely on.
        QCOMPARE(md5sum(input), published);
    }

    void chunkedRandomBuffersEqualMd5sum()
    {
        // The fixed seed makes a failure repeatable; the standard defines this generator's
        // sequence.
        std::mt19937 rng(20261214);
        // The sizes sit around the padding limits: 55 + 1 + 8 = 64 just fits one block and 56
        // needs another; 119 and 120 do the same for two blocks.
        const int sizes[] = {1, 55, 56, 63, 64, 65, 119, 120, 128, 1000, 4096, 100003};
        for (int size : sizes) {
            QByteArray bytes(size, '\0');
            for (char &c : bytes)
                c = char(rng() & 0xFF);
            CMd5 md5;
            md5.Init();
            int pos = 0;
            while (pos < size) {
                // Chunks of 1 to 70 bytes leave partial blocks between calls and at times exceed a
                // whole block; the minimum stops the last one at the end of the buffer.
                const int chunk = std::min(size - pos, int(rng() % 70) + 1);
                md5.Update(bytes.constData() + pos, size_t(chunk));
                pos += chunk;
            }
            md5.Final();
            QCOMPARE(QString::fromStdString(md5.HexDigest()), md5sum(bytes));
        }
    }

    void finalClearsStateForTheNextDigest()
    {
        CMd5 md5;
        md5.Init();
        md5.Update("abc", 3);
        md5.Final();
        md5.Init();
        md5.Update("a", 1);
        md5.Final();
        QCOMPARE(
            QString::fromStdString(md5.HexDigest()), QString("0cc175b9c0f1b6a831c399e269772661"));
        // Nothing of a finished digest is left over: a Final without Init starts from the
        // same cleared state whatever was digested before.
        CMd5 other;
        other.Init();
        other.Update("xyz", 3);
        other.Final();
        // md5 last digested "a" and other "xyz", so equal results here mean that neither input
        // left a trace.
        md5.Final();
        other.Final();
        QCOMPARE(other.HexDigest(), md5.HexDigest());
    }

    void updateFromFile()
    {
        const QString path = mDir.filePath("file.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("message digest");
        f.close();
        CMd5 md5;
        md5.Init();
        QCOMPARE(md5.UpdateFromFile(QFile::encodeName(mDir.filePath("missing")).constData()), 0);
        QFile empty(mDir.filePath("empty"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // An empty file returns 0 just like a missing one. Neither may disturb the running digest,
        // which must still come out as that of "message digest" alone.
        QCOMPARE(md5.UpdateFromFile(QFile::encodeName(mDir.filePath("empty")).constData()), 0);
        QCOMPARE(md5.UpdateFromFile(QFile::encodeName(path).constData()), 1);
        md5.Final();
        QCOMPARE(
            QString::fromStdString(md5.HexDigest()), QString("f96b697d7cb7938d525a2f31aaf161d0"));
        long long size = 0;
        QVERIFY(!ReadWholeFile(QFile::encodeName(mDir.filePath("missing")).constData(), &size));
        // The size changes from 0 to -1, which tells a missing file from an empty one.
        QCOMPARE(size, -1);
    }

    // Files longer than one read, ending inside a block and inside a read.
    void updateFromFileAcrossReads()
    {
        std::mt19937 rng(1214);
        for (int size : {65536, 65536 + 1, 3 * 65536 + 13, 1000003}) {
            QByteArray bytes(size, '\0');
            for (char &c : bytes)
                c = char(rng() & 0xFF);
            // This call must come before UpdateFromFile, since it writes the input.bin that is
            // read below. The length check catches a failed md5sum run.
            const QString expected = md5sum(bytes);
            QCOMPARE(expected.size(), 32);
            CMd5 md5;
            md5.Init();
            QCOMPARE(
                md5.UpdateFromFile(QFile::encodeName(mDir.filePath("input.bin")).constData()), 1);
            md5.Final();
            QCOMPARE(QString::fromStdString(md5.HexDigest()), expected);
        }
    }

    void upperCasesAsciiOnly()
    {
        // The byte \xe4 is a small a-umlaut in Windows-1252. It has to stay as it is, not become
        // \xc4.
        std::string s = "loginOk \xe4";
        StringToUpper(&s);
        QCOMPARE(s, std::string("LOGINOK \xe4"));
    }
};

QTEST_GUILESS_MAIN(TestMd5)
#include "tst_md5.moc"
