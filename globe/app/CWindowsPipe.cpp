#include "app/CWindowsPipe.h"

#include "util/TraceHooks.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTimer>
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

EPipeRead ParsePipeRecord(const QByteArray &received, SPipeRecord *out)
{
    if (received.size() < 8)
        return EPIPEREAD_INCOMPLETE;
    SPipeRecord record;
    record.mType = qFromLittleEndian<qint32>(received.constData());
    record.mSize = qFromLittleEndian<qint32>(received.constData() + 4);
    if (record.mSize > kPipePayloadMax)
        return EPIPEREAD_REFUSED;
    if (record.mSize > 0) {
        if (received.size() < 8 + record.mSize)
            return EPIPEREAD_INCOMPLETE;
        record.mPayload = received.mid(8, record.mSize);
    }
    *out = record;
    return EPIPEREAD_RECORD;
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
    quit();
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
    connect(
        &server, &QLocalServer::newConnection, &server, [this, &server] { acceptClients(server); });
    QTimer watch;
    connect(&watch, &QTimer::timeout, &server, [this, &server] { listenAgain(server); });
    watch.start(kRelistenMs);
    if (!isInterruptionRequested())
        exec();
    const QList<QLocalSocket *> left = mClients;
    mClients.clear();
    qDeleteAll(left);
    server.close();
}

// Qt's server gives up for good when an accept fails (all files in use): it closes its
// socket and removes the socket file, yet still counts as listening, and says nothing.
void CWindowsPipe::listenAgain(QLocalServer &server)
{
    if (server.isListening() && QFileInfo::exists(mPath))
        return;
    // A program that has taken the name since keeps it.
    if (socketAnswers(mPath))
        return;
    server.close();
    QLocalServer::removeServer(mPath);
    // Without a file to spare this fails; the next round tries again.
    server.listen(mPath);
}

void CWindowsPipe::acceptClients(QLocalServer &server)
{
    while (QLocalSocket *socket = server.nextPendingConnection()) {
        if (!peerIsUser(*socket)) {
            delete socket;
            continue;
        }
        if (mClients.size() >= kMaxClients)
            dropClient(mClients.first());
        mClients.append(socket);
        QTimer::singleShot(kRecordTimeoutMs, socket, [this, socket] { dropClient(socket); });
        connect(socket, &QLocalSocket::readyRead, socket, [this] { serveClients(); });
        connect(socket, &QLocalSocket::disconnected, socket, [this] { serveClients(); });
    }
    serveClients();
}

void CWindowsPipe::serveClients()
{
    // Taking in a client's bytes can report more of them at once; the pass then runs again.
    if (mServing) {
        mServeAgain = true;
        return;
    }
    mServing = true;
    do {
        mServeAgain = false;
        const QList<QLocalSocket *> clients = mClients;
        for (QLocalSocket *socket : clients) {
            if (!mClients.contains(socket))
                continue;
            // What a client has sent is taken in before a later one is served, so clients that
            // come one after another are served in that order; one that has sent nothing (or
            // part of a record) holds up nobody.
            socket->waitForReadyRead(0);
            SPipeRecord record;
            const EPipeRead read = ParsePipeRecord(socket->peek(8 + kPipePayloadMax), &record);
            if (read == EPIPEREAD_INCOMPLETE && socket->state() == QLocalSocket::ConnectedState)
                continue;
            dropClient(socket); // served, refused, or gone before its record was whole
            if (read != EPIPEREAD_RECORD)
                continue;
            if (record.mSize > 0)
                OnMessage(record);
            if (record.mType == EPIPE_END) {
                quit();
                mServeAgain = false;
                break;
            }
        }
    } while (mServeAgain);
    mServing = false;
}

void CWindowsPipe::dropClient(QLocalSocket *socket)
{
    if (!mClients.removeOne(socket))
        return;
    socket->abort();
    socket->deleteLater();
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
