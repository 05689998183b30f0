// The pipe "zedorepipe" as other programs use it: a Python client writes records (8-byte
// little-endian header, payload) to the socket in the user's runtime folder; load commands
// arrive as signals, malformed, cut and oversized records are dropped and the next
// connection is served, and a record of type 3 ends the server.
#include "../../DescriptorsUsedUp.h"
#include "../../TestTools.h"
#include "app/C3DZedorePipe.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <QMutex>

#include <memory>
#include <unistd.h>

namespace {

// One record per argument "type:size:payload-hex:bytes-to-send" (-1 sends all), each on its
// own connection, packed from the byte layout.
const char *const kClient = R"(
import socket, struct, sys
path = sys.argv[1]
for arg in sys.argv[2:]:
    kind, size, payload, send = arg.split(':')
    data = struct.pack('<ii', int(kind), int(size)) + bytes.fromhex(payload)
    if int(send) >= 0:
        data = data[:int(send)]
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    s.sendall(data)
    s.close()
)";

QString command(const QByteArray &text, int type = 2, int size = -2, int send = -1)
{
    const QByteArray payload = text + '\0';
    return QString("%1:%2:%3:%4")
        .arg(type)
        .arg(size == -2 ? payload.size() : size)
        .arg(QString::fromLatin1(payload.toHex()))
        .arg(send);
}

QString values(const SAtlasKarte *m)
{
    return QString("%1 %2 %3 %4 %5")
        .arg(m->mAtlas)
        .arg(m->mTeil)
        .arg(m->mSeite)
        .arg(m->mKarte)
        .arg(m->mZeit);
}

// A server that keeps the payload sizes it received.
class SizeRecorder : public CWindowsPipe
{
public:
    QList<int> Sizes()
    {
        QMutexLocker lock(&mMutex);
        return mSizes;
    }

protected:
    void OnMessage(const SPipeRecord &record) override
    {
        QMutexLocker lock(&mMutex);
        mSizes << record.mSize;
    }

private:
    QMutex mMutex;
    QList<int> mSizes;
};

} // namespace

class TestZedorePipe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void socketForTheUserOnly();
    void records_data();
    void records();
    void eachCommandKeepsItsValues();
    void idleClientsHoldUpNoOne();
    void servesAgainAfterFilesRanOut();
    void endRecordStopsServing();
    void secondServerRefused();
    void parseCommand_data();
    void parseCommand();
    void postedTextArrives();
    void postedTextLimit();

signals:
    // The pipes emit on their server threads; these relays bring each record to this thread,
    // where the spies record and are read.
    void loadKarte(const SAtlasKarte *map);
    void laterLoadKarte(const SAtlasKarte *map);

private:
    bool send(const QStringList &records);
    QStringList received() const;

    QTemporaryDir mRuntime;
    std::unique_ptr<C3DZedorePipe> mPipe;
    std::unique_ptr<QSignalSpy> mSpy;
};

void TestZedorePipe::initTestCase()
{
    QVERIFY(mRuntime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(mRuntime.path()));
}

void TestZedorePipe::init()
{
    mPipe = std::make_unique<C3DZedorePipe>();
    connect(mPipe.get(), &C3DZedorePipe::SignalLoadKartePipe, this, &TestZedorePipe::loadKarte,
        Qt::QueuedConnection);
    mSpy = std::make_unique<QSignalSpy>(this, &TestZedorePipe::loadKarte);
    QVERIFY(mPipe->CreateServer("zedorepipe"));
}

void TestZedorePipe::cleanup()
{
    mSpy.reset();
    mPipe.reset();
    // Records relayed but not yet delivered belong to the test that ended.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

bool TestZedorePipe::send(const QStringList &records)
{
    const testtools::SToolResult r = testtools::runPython(
        "-c", QStringList {kClient, CWindowsPipe::PipePath("zedorepipe")} + records);
    if (r.exitCode != 0)
        qWarning("%s", r.err.constData());
    return r.exitCode == 0;
}

QStringList TestZedorePipe::received() const
{
    QStringList out;
    for (const QList<QVariant> &args : *mSpy)
        out << values(args.at(0).value<const SAtlasKarte *>());
    return out;
}

void TestZedorePipe::socketForTheUserOnly()
{
    const QFileInfo info(mRuntime.filePath("zedorepipe"));
    QVERIFY(info.exists());
    QCOMPARE(info.ownerId(), uint(geteuid()));
    QVERIFY(!(info.permissions()
        & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
}

void TestZedorePipe::records_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("loaded"); // empty: dropped

    QTest::newRow("valid") << command("load?31_1_24_2_0") << "31 1 24 2 0";
    QTest::newRow("four numbers") << command("load?1_2_3_4") << "";
    QTest::newRow("six numbers") << command("load?1_2_3_4_5_6") << "";
    QTest::newRow("capital L") << command("Load?1_2_3_4_5") << "";
    QTest::newRow("three pieces") << command("load?1_2_3_4_5?x") << "";
    QTest::newRow("load alone") << command("load") << "";
    QTest::newRow("empty part") << command("load?1__3_4_5") << "1 0 3 4 5";
    QTest::newRow("long atlas") << command("load?1234567_2_3_4_5") << "123456 2 3 4 5";
    QTest::newRow("size 0") << command("load?1_2_3_4_5", 2, 0) << "";
    QTest::newRow("cut payload") << command("load?1_2_3_4_5", 2, -2, 12) << "";
    QTest::newRow("cut header") << command("load?1_2_3_4_5", 2, -2, 5) << "";
    QTest::newRow("oversized") << command("load?1_2_3_4_5", 2, 100000) << "";
    QTest::newRow("1024 bytes") << command("load?7_1_2_3_4" + QByteArray(1009, ' ')) << "7 1 2 3 4";
    QTest::newRow("1025 bytes") << command("load?7_1_2_3_4" + QByteArray(1010, ' ')) << "";
    QTest::newRow("other type is data") << command("load?5_1_2_3_0", 9) << "5 1 2 3 0";
}

void TestZedorePipe::records()
{
    QFETCH(QString, record);
    QFETCH(QString, loaded);
    // The sentinel shows that the next connection is served after the record.
    QVERIFY(send({record, command("load?9_9_9_9_9")}));
    QTRY_VERIFY(received().contains("9 9 9 9 9"));
    QStringList expected;
    if (!loaded.isEmpty())
        expected << loaded;
    expected << "9 9 9 9 9";
    QCOMPARE(received(), expected);
}

void TestZedorePipe::eachCommandKeepsItsValues()
{
    QStringList records;
    for (int i = 1; i <= 5; ++i)
        records << command(QString("load?%1_1_%1_1_0").arg(i).toLatin1());
    QVERIFY(send(records));
    QTRY_COMPARE(mSpy->count(), 5);
    QCOMPARE(
        received(), QStringList({"1 1 1 1 0", "2 1 2 1 0", "3 1 3 1 0", "4 1 4 1 0", "5 1 5 1 0"}));
}

// Ten clients that connect and send nothing, held open, then a load command: it is served
// while they wait, and each of them is dropped in the end.
void TestZedorePipe::idleClientsHoldUpNoOne()
{
    const char *const idleThenLoad = R"(
import select, socket, struct, sys, time
path, payload = sys.argv[1], sys.argv[2].encode() + b'\0'
idle = []
for _ in range(10):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    idle.append(s)
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(path)
s.sendall(struct.pack('<ii', 2, len(payload)) + payload)
s.close()
closed, end = 0, time.monotonic() + 60
while idle and time.monotonic() < end:
    ready, _, _ = select.select(idle, [], [], 0.2)
    for r in ready:
        if not r.recv(16):
            closed += 1
        idle.remove(r)
        r.close()
print(closed)
)";
    QProcess client;
    client.start(testtools::python(),
        {"-c", idleThenLoad, CWindowsPipe::PipePath("zedorepipe"), "load?4_1_8_2_0"});
    QVERIFY(client.waitForStarted());
    // Served one after another, the ten would hold it up 20 s.
    QTRY_COMPARE_WITH_TIMEOUT(received(), QStringList {"4 1 8 2 0"}, 15000);
    QVERIFY(client.waitForFinished(90000));
    QCOMPARE(client.readAllStandardOutput().trimmed(), QByteArray("10"));
}

// A client that connects while every file of the program is in use makes the server's accept
// fail, and the server closes its socket; once files are free again the pipe serves again.
void TestZedorePipe::servesAgainAfterFilesRanOut()
{
    const QString path = CWindowsPipe::PipePath("zedorepipe");
    QProcess client; // connects when told to
    client.start(testtools::python(),
        {"-c",
            "import socket, sys\n"
            "sys.stdin.readline()\n"
            "s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)\n"
            "s.connect(sys.argv[1])\n"
            "print('connected', flush=True)\n"
            "sys.stdin.readline()\n",
            path});
    // Generous limits: on a loaded machine the helper interpreter alone can take seconds.
    QVERIFY(client.waitForStarted(30000));
    auto socketFile = [&path] { return testtools::fileIdentity(path); };
    const QString before = socketFile();
    QVERIFY(!before.isEmpty());
    // A first call through QIODevice while descriptors are free: the sanitizer build checks a
    // call's object type through a pipe the first time it meets the type, and reports every
    // object as of the wrong type once no descriptor is left for that pipe.
    QVERIFY(client.isWritable());
    {
        testtools::DescriptorsUsedUp full;
        QVERIFY(full.active());
        client.write("go\n");
        // The failed accept shows as the file the server gives back with its socket (or, if
        // the server was quicker, as a socket made anew with it).
        QTRY_VERIFY_WITH_TIMEOUT(full.TakeFree() > 0 || socketFile() != before, 30000);
    }
    client.write("end\n");
    QVERIFY(client.waitForFinished(30000));
    QTRY_VERIFY_WITH_TIMEOUT(!socketFile().isEmpty(), 30000);
    QVERIFY(socketFile() != before);
    QVERIFY(send({command("load?2_7_1_8_2")}));
    QTRY_COMPARE(received(), QStringList {"2 7 1 8 2"});
}

void TestZedorePipe::endRecordStopsServing()
{
    QVERIFY(CWindowsPipe::SendEnd(CWindowsPipe::PipePath("zedorepipe")));
    QTRY_VERIFY(mPipe->isFinished());
    QVERIFY(
        !CWindowsPipe::SendData(CWindowsPipe::PipePath("zedorepipe"), "load?1_2_3_4_5", 15, 200));
    QCOMPARE(mSpy->count(), 0);
}

void TestZedorePipe::secondServerRefused()
{
    C3DZedorePipe second;
    QVERIFY(!second.CreateServer("zedorepipe"));
    QVERIFY(send({command("load?3_1_4_1_5")}));
    QTRY_COMPARE(received(), QStringList {"3 1 4 1 5"});
}

void TestZedorePipe::parseCommand_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("loaded");

    QTest::newRow("letters after digits") << QByteArray("load?12ab_2_3_4_5") << "12 2 3 4 5";
    QTest::newRow("no number") << QByteArray("load?x_2_3_4_5") << "0 2 3 4 5";
    QTest::newRow("signs and blanks") << QByteArray("load? -4_+2_ 3_4_5") << "-4 2 3 4 5";
    QTest::newRow("stops at NUL") << QByteArray("load?1_2_3_4_5\0_6", 18) << "1 2 3 4 5";
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("only separators") << QByteArray("?____") << "";
}

void TestZedorePipe::parseCommand()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, loaded);
    SAtlasKarte map {7, 7, 7, 7, 7};
    const bool ok = ParsePipeCommand(text.constData(), text.size(), &map);
    QCOMPARE(ok, !loaded.isEmpty());
    QCOMPARE(values(&map), ok ? loaded : QString("7 7 7 7 7"));
}

QTEST_GUILESS_MAIN(TestZedorePipe)
#include "tst_zedorepipe.moc"

void TestZedorePipe::postedTextArrives()
{
    // Queued before any server listens: the sender retries until one does.
    CWindowsPipe sender;
    const QString path = CWindowsPipe::PipePath("laterpipe");
    sender.PostToPipe(path, "load?7_1_20_1_0");
    C3DZedorePipe later;
    connect(&later, &C3DZedorePipe::SignalLoadKartePipe, this, &TestZedorePipe::laterLoadKarte,
        Qt::QueuedConnection);
    QSignalSpy spy(this, &TestZedorePipe::laterLoadKarte);
    QVERIFY(later.CreateServer("laterpipe"));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
    QCOMPARE(values(spy.at(0).at(0).value<const SAtlasKarte *>()), QString("7 1 20 1 0"));
    // A second text goes through the same sender.
    sender.PostToPipe(CWindowsPipe::PipePath("zedorepipe"), "load?8_1_4_1_0");
    QTRY_COMPARE(received(), QStringList {"8 1 4 1 0"});
}

void TestZedorePipe::postedTextLimit()
{
    SizeRecorder server;
    QVERIFY(server.CreateServer("sizepipe"));
    CWindowsPipe sender;
    const QString path = CWindowsPipe::PipePath("sizepipe");
    sender.PostToPipe(path, QByteArray(1024, 'x'));
    sender.PostToPipe(path, QByteArray(1023, 'y'));
    QTRY_COMPARE(server.Sizes(), QList<int> {1024});
    QTest::qWait(300);
    QCOMPARE(server.Sizes(), QList<int> {1024});
}
