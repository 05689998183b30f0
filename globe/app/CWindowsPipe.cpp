#include "app/CWindowsPipe.h"

#include "util/TraceHooks.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QStandardPaths>
#include <QtEndian>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A connection gets this long to deliver its record.
const int kRecordTimeoutMs = 2000;

bool readExactly(QIODevice &in, char *out, int size, QElapsedTimer &clock, int timeoutMs)
{
    int got = 0;
    while (got < size) {
        if (in.bytesAvailable() <= 0) {
            const int left = timeoutMs - int(clock.elapsed());
            if (left <= 0 || !in.waitForReadyRead(left))
                return false;
        }
        const qint64 n = in.read(out + got, size - got);
        if (n < 0)
            return false;
        got += int(n);
    }
    return true;
}

// Only a process of the user who runs the globe may hand it commands.
bool peerIsUser(const QLocalSocket &socket)
{
    struct ucred cred
    {
    };
    socklen_t length = sizeof cred;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return false;
    return cred.uid == geteuid();
}

bool socketAnswers(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

} // namespace

bool ReadPipeRecord(QIODevice &in, SPipeRecord *out, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    char head[8];
    if (!readExactly(in, head, 8, clock, timeoutMs))
        return false;
    SPipeRecord record;
    record.mType = qFromLittleEndian<qint32>(head);
    record.mSize = qFromLittleEndian<qint32>(head + 4);
    if (record.mSize > kPipePayloadMax)
        return false;
    if (record.mSize > 0) {
        record.mPayload.resize(record.mSize);
        if (!readExactly(in, record.mPayload.data(), record.mSize, clock, timeoutMs))
            return false;
    }
    *out = record;
    return true;
}

// The queued sender: one text at a time on its own thread. The three flags stand in for the
// busy, cancel and go events.
struct CWindowsPipe::SSender
{
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mBusy = false;
    bool mCancel = false;
    bool mGo = false;
    bool mStop = false;
    QString mPath;
    QByteArray mText;
    std::thread mThread;

    void Run()
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(mMutex);
            mChanged.wait(lock, [this] { return mGo || mStop; });
            if (mStop)
                return;
            mGo = false;
            mBusy = true;
            const QString path = mPath;
            const QByteArray text = mText;
            mChanged.notify_all();
            lock.unlock();
            sleepUnlessStopped(100);
            for (int attempt = 0; attempt < 120; ++attempt) {
                if (SendToPipe(EPIPE_DATA, path, text.constData(), text.size() + 1, 500)) {
                    std::lock_guard<std::mutex> guard(mMutex);
                    mCancel = false;
                    break;
                }
                if (sleepUnlessStopped(500))
                    break;
            }
            lock.lock();
            mBusy = false;
            mChanged.notify_all();
        }
    }

    // True when a cancel or the end came during the sleep.
    bool sleepUnlessStopped(int ms)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(
            lock, std::chrono::milliseconds(ms), [this] { return mCancel || mStop; });
    }
};

void CWindowsPipe::PostToPipe(const QString &path, const QByteArray &text)
{
    if (text.size() >= kPipePayloadMax)
        return;
    if (!mSender) {
        mSender = std::make_unique<SSender>();
        mSender->mThread = std::thread([s = mSender.get()] { s->Run(); });
    }
    SSender &s = *mSender;
    std::unique_lock<std::mutex> lock(s.mMutex);
    if (s.mBusy) {
        s.mCancel = true;
        s.mChanged.notify_all();
        s.mChanged.wait(lock, [&s] { return !s.mBusy; });
    }
    s.mCancel = false;
    s.mPath = path;
    // The text ends at its first NUL, as the sender counts its length.
    s.mText = QByteArray(text.constData(), int(qstrnlen(text.constData(), uint(text.size()))));
    s.mGo = true;
    s.mChanged.notify_all();
    s.mChanged.wait(lock, [&s] { return s.mBusy || !s.mGo; });
}

CWindowsPipe::CWindowsPipe(QObject *parent)
    : QThread(parent)
    , mListening(new QSemaphore)
{
}

CWindowsPipe::~CWindowsPipe()
{
    if (mSender) {
        {
            std::lock_guard<std::mutex> guard(mSender->mMutex);
            mSender->mStop = true;
        }
        mSender->mChanged.notify_all();
        mSender->mThread.join();
    }
    StopServer();
    delete mListening;
}

QString CWindowsPipe::PipePath(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/')
        + name;
}

bool CWindowsPipe::CreateServer(const QString &name)
{
    if (isRunning())
        return false;
    mPath = PipePath(name);
    start();
    mListening->acquire();
    if (!mListenResult)
        wait();
    return mListenResult;
}

void CWindowsPipe::StopServer()
{
    requestInterruption();
    wait();
}

void CWindowsPipe::run()
{
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by an ended program is replaced; one that still answers is not taken
    // (listening with access options would silently replace it).
    mListenResult = false;
    if (!socketAnswers(mPath)) {
        QLocalServer::removeServer(mPath);
        mListenResult = server.listen(mPath);
    }
    mListening->release();
    if (!mListenResult) {
        std::puts("***** CWindowsPipe::CreateServer: listen failed");
        return;
    }
    while (!isInterruptionRequested()) {
        if (!server.waitForNewConnection(100))
            continue;
        std::unique_ptr<QLocalSocket> socket(server.nextPendingConnection());
        if (!socket)
            continue;
        SPipeRecord record;
        const bool ok = peerIsUser(*socket) && ReadPipeRecord(*socket, &record, kRecordTimeoutMs);
        socket->abort();
        if (!ok)
            continue; // a cut, oversized or foreign record is dropped
        if (record.mSize > 0)
            OnMessage(record);
        if (record.mType == EPIPE_END)
            break;
    }
    server.close();
}

void CWindowsPipe::OnMessage(const SPipeRecord &) { }

bool CWindowsPipe::SendToPipe(
    int type, const QString &path, const char *payload, int size, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::WriteOnly);
    if (!socket.waitForConnected(timeoutMs)) {
        std::puts("***** CWindowsPipe::SendToPipe: CreateFile failed");
        return false;
    }
    char head[8];
    qToLittleEndian<qint32>(type, head);
    qToLittleEndian<qint32>(size, head + 4);
    socket.write(head, 8);
    if (payload && size > 0)
        socket.write(payload, size);
    socket.flush();
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(timeoutMs)) { }
    socket.disconnectFromServer();
    return true;
}

bool CWindowsPipe::SendData(const QString &path, const char *payload, int size, int timeoutMs)
{
    return SendToPipe(EPIPE_DATA, path, payload, size, timeoutMs);
}

bool CWindowsPipe::SendEnd(const QString &path)
{
    return SendToPipe(EPIPE_END, path, nullptr, 0, 500);
}
