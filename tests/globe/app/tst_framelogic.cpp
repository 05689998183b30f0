// Frame logic of the main widget without a window: the held-button repeater, the delayed
// events, the program folder of argument 0 and the hand-over to a running instance.
#include "../../DescriptorsUsedUp.h"
#include "../../TestFolders.h"
#include "../../TestTools.h"
#include "app/InstanceHandOver.h"
#include "app/SphaerixMain.h"
#include "util/CEventList.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A plain connection to a local socket, as a caller without the check would make it.
int connectPlainly(const QString &path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

class TestFrameLogic : public QObject
{
    Q_OBJECT
private slots:
    void holdRepeats_data();
    void holdRepeats();
    void holdRestartWaitsAgain();
    void dueEventsInInsertionOrder();
    void programFolder_data();
    void programFolder();
    void handOverReachesTheRunningInstance();
    void handOverRefusesOversizeArguments();
    void handOverSendsNothingToAnotherUser();
    void handOverListensAgainAfterFilesRanOut();
};

void TestFrameLogic::holdRepeats_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("frames"); // frames after Start with an action, the first four
    QTest::newRow("rotate") << 1 << QList<int> {53, 66, 79, 92};
    QTest::newRow("enlarge") << 4 << QList<int> {53, 66, 79, 92};
    QTest::newRow("move") << 5 << QList<int> {52, 55, 58, 61};
    QTest::newRow("move down") << 8 << QList<int> {52, 55, 58, 61};
}

void TestFrameLogic::holdRepeats()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, frames);
    CHoldRepeat hold;
    hold.Start(mode);
    QList<int> seen;
    for (int frame = 1; frame <= 100 && seen.size() < 4; ++frame)
        if (hold.Tick())
            seen << frame;
    QCOMPARE(seen, frames);
}

void TestFrameLogic::holdRestartWaitsAgain()
{
    CHoldRepeat hold;
    hold.Start(2);
    for (int i = 0; i < 60; ++i)
        hold.Tick();
    hold.Stop();
    QVERIFY(!hold.Tick());
    hold.Start(2);
    int first = 0;
    for (int frame = 1; frame <= 100 && !first; ++frame)
        if (hold.Tick())
            first = frame;
    QCOMPARE(first, 53);
    CHoldRepeat off;
    off.Start(9);
    QVERIFY(!off.Tick());
}

void TestFrameLogic::dueEventsInInsertionOrder()
{
    CEventList events;
    static const char *names[] = {"a", "b", "c", "never"};
    events.AddEvent(1, 2, names[0], nullptr);
    events.AddEvent(1, 1, names[1], nullptr);
    events.AddEvent(1, 2, names[2], nullptr);
    events.AddEvent(1, 0, names[3], nullptr);
    std::vector<SDelayedEvent> due;
    QVERIFY(events.TakeDueEvents(due));
    QCOMPARE(int(due.size()), 1);
    QCOMPARE(QString(due[0].mName), QString("b"));
    due.clear();
    QVERIFY(events.TakeDueEvents(due));
    QCOMPARE(int(due.size()), 2);
    QCOMPARE(QString(due[0].mName), QString("a"));
    QCOMPARE(QString(due[1].mName), QString("c"));
    // One added while the due ones are performed comes in the next frame.
    events.AddEvent(4, 1, names[0], nullptr);
    due.clear();
    QVERIFY(events.TakeDueEvents(due));
    QCOMPARE(due[0].mType, 4);
    due.clear();
    for (int i = 0; i < 10; ++i)
        QVERIFY(!events.TakeDueEvents(due));
    QCOMPARE(int(events.Size()), 1); // delay 0 stays for ever
}

void TestFrameLogic::programFolder_data()
{
    QTest::addColumn<QString>("argv0");
    QTest::addColumn<QString>("folder");
    QTest::newRow("relative") << "build/Sphaerix/sphaerix"
                              << "build/Sphaerix/";
    QTest::newRow("absolute") << "/opt/Sphaerix/sphaerix"
                              << "/opt/Sphaerix/";
    QTest::newRow("backslash first") << "c:\\Programme\\Sphaerix/x\\sphaerix.exe"
                                     << "c:\\Programme\\Sphaerix/x\\";
    QTest::newRow("bare name") << "sphaerix"
                               << "sphaerix";
}

void TestFrameLogic::programFolder()
{
    QFETCH(QString, argv0);
    QFETCH(QString, folder);
    QCOMPARE(QString::fromStdString(ProgramFolderOf(argv0.toUtf8().constData())), folder);
}

void TestFrameLogic::handOverReachesTheRunningInstance()
{
    const QString name = QStringLiteral("tst-handover-%1").arg(QCoreApplication::applicationPid());
    CInstanceHandOver first;
    QVERIFY(!first.OtherInstanceRunning(name));
    QSignalSpy received(&first, &CInstanceHandOver::ArgumentReceived);
    CInstanceHandOver second;
    QVERIFY(second.OtherInstanceRunning(name));
    QVERIFY(CInstanceHandOver::SendOn(
        CInstanceHandOver::ConnectToInstance(name), "/tmp/tpx_1_2_3_4.tpxfile"));
    QVERIFY(received.wait(5000));
    QCOMPARE(received.first().first().toByteArray(), QByteArray("/tmp/tpx_1_2_3_4.tpxfile"));
}

void TestFrameLogic::handOverRefusesOversizeArguments()
{
    const QString name
        = QStringLiteral("tst-handover-big-%1").arg(QCoreApplication::applicationPid());
    CInstanceHandOver first;
    QVERIFY(!first.OtherInstanceRunning(name));
    QSignalSpy received(&first, &CInstanceHandOver::ArgumentReceived);
    QVERIFY(!CInstanceHandOver::SendOn(CInstanceHandOver::ConnectToInstance(name),
        QByteArray(CInstanceHandOver::kMaxMessage, 'a')));
    QVERIFY(!CInstanceHandOver::SendOn(CInstanceHandOver::ConnectToInstance(name), "two\nlines"));
    // A peer that sends an endless line is cut off without a hand-over.
    QLocalSocket raw;
    raw.connectToServer(name);
    QVERIFY(raw.waitForConnected(2000));
    raw.write(QByteArray(3 * CInstanceHandOver::kMaxMessage, 'x'));
    raw.waitForBytesWritten(2000);
    QTRY_COMPARE_WITH_TIMEOUT(raw.state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(received.count(), 0);
}

// A listener of another user where the running instance would be (anyone can put one in a
// shared temporary folder) gets no document name: the connection counts as no instance, a
// connection made without that check is not sent on, and the next start takes the name over.
void TestFrameLogic::handOverSendsNothingToAnotherUser()
{
    if (geteuid() != 0)
        QSKIP("listening as another user needs root");
    QTemporaryDir dir;
    const QString path = dir.filePath("handover");
    QProcess foreign;
    foreign.start(
        testtools::python(), {testtools::testsPath("globe/app/foreign_listener.py"), path});
    QVERIFY(foreign.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(foreign.canReadLine(), 10000);
    QCOMPARE(foreign.readLine(), QByteArray("ready\n"));

    bool isForeign = false;
    QCOMPARE(CInstanceHandOver::ConnectToInstance(path, &isForeign), -1);
    QVERIFY(isForeign);
    const int plain = connectPlainly(path);
    QVERIFY(plain >= 0);
    QVERIFY(!CInstanceHandOver::SendOn(plain, "/home/lehrer/Klassenarbeit.tpxfile"));

    CInstanceHandOver first;
    QVERIFY(!first.OtherInstanceRunning(path));
    QSignalSpy received(&first, &CInstanceHandOver::ArgumentReceived);
    isForeign = true;
    QVERIFY(CInstanceHandOver::SendOn(
        CInstanceHandOver::ConnectToInstance(path, &isForeign), "/tmp/tpx_1_2_3_4.tpxfile"));
    QVERIFY(!isForeign);
    QVERIFY(received.wait(5000));

    // Each connection the other user's listener saw brought nothing.
    QTRY_VERIFY_WITH_TIMEOUT(foreign.canReadLine(), 10000);
    foreign.kill();
    foreign.waitForFinished(5000);
    const QList<QByteArray> counts = foreign.readAllStandardOutput().trimmed().split('\n');
    QVERIFY(!counts.isEmpty());
    for (const QByteArray &count : counts)
        QCOMPARE(count, QByteArray("0"));
}

// A second start that connects while every file of the running instance is in use makes its
// accept fail; Qt's server then closes its socket and removes the file, yet still counts as
// listening. Once files are free again the instance listens anew and takes the hand-over.
void TestFrameLogic::handOverListensAgainAfterFilesRanOut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("handover");
    CInstanceHandOver first;
    QVERIFY(!first.OtherInstanceRunning(path));
    QSignalSpy received(&first, &CInstanceHandOver::ArgumentReceived);
    QProcess client; // connects when told to
    client.start(testtools::python(),
        {"-c",
            "import socket, sys\n"
            "sys.stdin.readline()\n"
            "s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)\n"
            "s.connect(sys.argv[1])\n"
            "sys.stdin.readline()\n",
            path});
    QVERIFY(client.waitForStarted());
    const QString before = testtools::fileIdentity(path);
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
        QTRY_VERIFY_WITH_TIMEOUT(
            full.TakeFree() > 0 || testtools::fileIdentity(path) != before, 10000);
    }
    client.write("end\n");
    QVERIFY(client.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!testtools::fileIdentity(path).isEmpty(), 10000);
    QVERIFY(testtools::fileIdentity(path) != before);
    QVERIFY(CInstanceHandOver::SendOn(
        CInstanceHandOver::ConnectToInstance(path), "/tmp/tpx_5_6_7_8.tpxfile"));
    QVERIFY(received.wait(5000));
    QCOMPARE(received.first().first().toByteArray(), QByteArray("/tmp/tpx_5_6_7_8.tpxfile"));
}

QTEST_GUILESS_MAIN(TestFrameLogic)
#include "tst_framelogic.moc"
