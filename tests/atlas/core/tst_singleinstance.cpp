// The running instance's side of the single-instance hand-over, with the test program itself
// as the first instance: its key and its local server lie in folders of this test only.
#include "core/SingleApplication.h"

#include <QDataStream>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

QByteArray handOverBytes(const QString &message)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << message;
    return bytes;
}

std::unique_ptr<QLocalSocket> connectToInstance()
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(SingleApplication::serverName());
    if (!socket->waitForConnected(5000))
        return nullptr;
    return socket;
}

// The longest stretch the event loop went without running a 10 ms timer.
class Heartbeat : public QObject
{
public:
    Heartbeat()
    {
        connect(&m_timer, &QTimer::timeout, this,
            [this] { m_longest = qMax(m_longest, m_since.restart()); });
        m_timer.start(10);
        m_since.start();
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

} // namespace

class tst_SingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void readsTheMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("message");
        const QByteArray scene = handOverBytes(QStringLiteral("/home/lehrer/MEINUN~1.ZR"));
        QTest::newRow("whole message")
            << scene << int(SingleApplication::HandOverComplete) << "/home/lehrer/MEINUN~1.ZR";
        QTest::newRow("more than one message")
            << scene + handOverBytes("b.zr") << int(SingleApplication::HandOverComplete)
            << "/home/lehrer/MEINUN~1.ZR";
        QTest::newRow("count only")
            << scene.left(4) << int(SingleApplication::HandOverIncomplete) << "";
        QTest::newRow("half the text")
            << scene.left(scene.size() - 3) << int(SingleApplication::HandOverIncomplete) << "";
        QTest::newRow("null string")
            << QByteArray("\xff\xff\xff\xff", 4) << int(SingleApplication::HandOverComplete) << "";
        QTest::newRow("odd count")
            << QByteArray("\0\0\0\3abc", 7) << int(SingleApplication::HandOverRefused) << "";
        QTest::newRow("count above the bound")
            << QByteArray("\x7f\xff\xff\xfe", 4) << int(SingleApplication::HandOverRefused) << "";
    }
    void readsTheMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, state);
        QFETCH(QString, message);
        QString read = QStringLiteral("vorher");
        QCOMPARE(int(SingleApplication::readHandOver(bytes, &read)), state);
        QCOMPARE(read, message);
    }

    // Connections that bring nothing are read without holding the window, dropped after the
    // time-out, and do not keep a real hand-over waiting.
    void idleConnectionsDoNotHoldTheWindow()
    {
        auto *app = qobject_cast<SingleApplication *>(qApp);
        QSignalSpy shown(app, &SingleApplication::signalShowUp);
        std::vector<std::unique_ptr<QLocalSocket>> idle;
        for (int i = 0; i < 6; ++i) {
            idle.push_back(connectToInstance());
            QVERIFY(idle.back());
        }
        Heartbeat heartbeat;
        auto sender = connectToInstance();
        QVERIFY(sender);
        sender->write(handOverBytes(QStringLiteral("/tmp/SZENE~1.ZR")));
        sender->flush();
        QTRY_VERIFY_WITH_TIMEOUT(shown.count() >= 1, 2000);
        QVERIFY(shown.contains({QStringLiteral("/tmp/SZENE~1.ZR")}));
        // The instance closes the idle ones itself once their time is up.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(idle.begin(), idle.end(),
                                     [](const std::unique_ptr<QLocalSocket> &socket) {
                                         return socket->state() == QLocalSocket::UnconnectedState;
                                     }),
            SingleApplication::HandOverTimeoutMs + 10000);
        QVERIFY2(heartbeat.longest() < 200, QByteArray::number(heartbeat.longest()));
        for (const QList<QVariant> &call : qAsConst(shown)) {
            if (call.first().toString() != QStringLiteral("/tmp/SZENE~1.ZR"))
                QCOMPARE(call.first().toString(), QString());
        }
    }

    // Idle connections at a low limit of open files make an accept fail, which stops Qt's
    // server and removes its socket; the instance listens again and a later hand-over arrives.
    void serverListensAgainAfterAcceptFails()
    {
        auto *app = qobject_cast<SingleApplication *>(qApp);
        QSignalSpy shown(app, &SingleApplication::signalShowUp);
        // Idle connections wait in the server's backlog; then no descriptor is left for them.
        std::vector<std::unique_ptr<QLocalSocket>> flood;
        for (int i = 0; i < 8; ++i) {
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(SingleApplication::serverName());
            QVERIFY(socket->waitForConnected(5000));
            flood.push_back(std::move(socket));
        }
        struct rlimit old = {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
        int open = 0;
        for (int fd = 0; fd < int(qMin<rlim_t>(old.rlim_cur, 65536)); ++fd)
            open += ::fcntl(fd, F_GETFD) != -1 ? 1 : 0;
        struct rlimit low = old;
        low.rlim_cur = rlim_t(open);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
        const bool stopped = QTest::qWaitFor(
            [] { return !QFileInfo::exists(SingleApplication::serverName()); }, 5000);
        flood.clear();
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &old), 0);
        QVERIFY2(stopped, "the flood did not stop the server");

        // A second start once descriptors are free again: its message arrives.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(SingleApplication::serverName()), 10000);
        auto sender = connectToInstance();
        QVERIFY(sender);
        sender->write(handOverBytes(QStringLiteral("/tmp/FLUT~1.ZR")));
        sender->flush();
        QTRY_VERIFY_WITH_TIMEOUT(shown.contains({QStringLiteral("/tmp/FLUT~1.ZR")}), 10000);
    }

    // A hand-over while a modal dialog is open waits until the dialog has closed.
    void handOverWaitsForModalDialog()
    {
        auto *app = qobject_cast<SingleApplication *>(qApp);
        QWidget window;
        window.show();
        QDialog dialog(&window);
        dialog.setModal(true);
        dialog.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(&dialog));

        QList<QWidget *> modalAtShowUp;
        QStringList messages;
        connect(app, &SingleApplication::signalShowUp, &dialog, [&](const QString &message) {
            messages << message;
            modalAtShowUp << QApplication::activeModalWidget();
        });
        auto sender = connectToInstance();
        QVERIFY(sender);
        sender->write(handOverBytes(QStringLiteral("/tmp/MODAL~1.ZR")));
        sender->flush();
        // The instance confirms the message and closes the connection once it has read it.
        QTRY_COMPARE(sender->state(), QLocalSocket::UnconnectedState);
        QCOMPARE(sender->readAll(), QByteArray(1, char(SingleApplication::HandOverAck)));
        QVERIFY(messages.isEmpty());
        QVERIFY(dialog.isVisible());

        dialog.accept();
        QTRY_COMPARE(messages, QStringList {QStringLiteral("/tmp/MODAL~1.ZR")});
        QCOMPARE(modalAtShowUp, QList<QWidget *> {nullptr});
    }
};

int main(int argc, char **argv)
{
    // The shared block's key file goes to the temporary folder and the server to the runtime
    // folder: both of this test only, so no other Kartovia of the user is involved.
    QTemporaryDir folders;
    if (!folders.isValid())
        return 1;
    QDir().mkpath(folders.filePath("tmp"));
    QDir().mkpath(folders.filePath("runtime"));
    QFile::setPermissions(folders.filePath("runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("TMPDIR", folders.filePath("tmp").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", folders.filePath("runtime").toLocal8Bit());
    SingleApplication app(QStringList(), argc, argv);
    tst_SingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
