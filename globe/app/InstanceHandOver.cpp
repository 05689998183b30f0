#include "app/InstanceHandOver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const int kConnectMs = 500;
// How often a server that has stopped tries to listen again.
const int kRelistenMs = 1000;
const char kMutexName[] = "C91071A8-49DC-452D-BD0A-4318719DE9B9";

// Whether the peer of a connected local socket runs as this user.
bool peerIsSameUser(int descriptor)
{
    struct ucred cred;
    socklen_t length = sizeof cred;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return false;
    return cred.uid == getuid();
}

} // namespace

CInstanceHandOver::CInstanceHandOver(QObject *parent)
    : QObject(parent)
{
}

CInstanceHandOver::~CInstanceHandOver() = default;

QString CInstanceHandOver::DefaultName()
{
    const QString name
        = QStringLiteral("sphaerix-%1-%2").arg(getuid()).arg(QLatin1String(kMutexName));
    // Qt hands out the runtime folder only when it is the user's own with mode 0700, so no
    // other user can put a socket there.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : runtime + QLatin1Char('/') + name;
}

int CInstanceHandOver::ConnectToInstance(const QString &name, bool *foreign)
{
    if (foreign)
        *foreign = false;
    // Where Qt's local server puts the socket of a name without a folder.
    const QByteArray path = QFile::encodeName(
        name.startsWith('/') ? name : QDir::cleanPath(QDir::tempPath()) + '/' + name);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // A connect to a full backlog and a write to a full buffer wait at most this long.
    timeval limit {kConnectMs / 1000, (kConnectMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    // Whoever else listens there gets no document names.
    if (!peerIsSameUser(fd)) {
        close(fd);
        if (foreign)
            *foreign = true;
        return -1;
    }
    return fd;
}

bool CInstanceHandOver::FitsMessage(const QByteArray &argument)
{
    return argument.size() < kMaxMessage && !argument.contains('\n');
}

bool CInstanceHandOver::SendOn(int connection, const QByteArray &argument)
{
    if (connection < 0)
        return false;
    bool sent = FitsMessage(argument) && peerIsSameUser(connection);
    if (sent) {
        const QByteArray line = argument + '\n';
        for (int done = 0; sent && done < line.size();) {
            const ssize_t n = send(
                connection, line.constData() + done, size_t(line.size() - done), MSG_NOSIGNAL);
            if (n > 0)
                done += int(n);
            else if (n < 0 && errno == EINTR)
                continue;
            else
                sent = false;
        }
    }
    close(connection);
    return sent;
}

bool CInstanceHandOver::OtherInstanceRunning(const QString &name)
{
    const int probe = ConnectToInstance(name);
    if (probe >= 0) {
        close(probe);
        return true;
    }
    // Nobody of this user answers: a socket file left by an instance that crashed, or one of
    // another user, is taken over where the folder allows it.
    QLocalServer::removeServer(name);
    mServer = new QLocalServer(this);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(mServer, &QLocalServer::newConnection, this, &CInstanceHandOver::acceptConnection);
    mName = name;
    if (mServer->listen(name)) {
        // Qt's server closes itself and removes its socket when an accept fails (all files in
        // use), and says nothing: without a new listen the next start would open a second
        // program.
        auto *watch = new QTimer(this);
        connect(watch, &QTimer::timeout, this, &CInstanceHandOver::listenAgain);
        watch->start(kRelistenMs);
    }
    return false;
}

// After a failed accept Qt's server has closed its socket and removed the file, yet still
// counts as listening.
void CInstanceHandOver::listenAgain()
{
    if (mServer->isListening() && QFileInfo::exists(mServer->fullServerName()))
        return;
    // A program that answers there now (a start that found the name free) keeps it.
    const int other = ConnectToInstance(mName);
    if (other >= 0) {
        close(other);
        return;
    }
    mServer->close();
    // Without a file to spare this fails; the next round tries again.
    mServer->listen(mName);
}

void CInstanceHandOver::acceptConnection()
{
    while (QLocalSocket *socket = mServer->nextPendingConnection()) {
        if (!peerIsSameUser(int(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (mClients.size() >= kMaxClients)
            dropClient(mClients.first());
        mClients.append(socket);
        // A peer that leaves may have sent its line first.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket]() {
            readClient(socket);
            dropClient(socket);
        });
        QTimer::singleShot(kIdleMs, socket, [this, socket]() { dropClient(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { readClient(socket); });
        // What the peer sent before it was accepted is read now: a flood of newer peers must
        // not push it out unread.
        socket->waitForReadyRead(0);
        readClient(socket);
    }
}

void CInstanceHandOver::dropClient(QLocalSocket *socket)
{
    if (!mClients.removeOne(socket))
        return;
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

CInstanceHandOver::EMessage CInstanceHandOver::ParseMessage(
    const QByteArray &received, QByteArray *argument)
{
    const int end = received.indexOf('\n');
    if (end < 0)
        // A line longer than the limit is not a hand-over.
        return received.size() >= kMaxMessage ? EMESSAGE_REFUSED : EMESSAGE_INCOMPLETE;
    if (end >= kMaxMessage)
        return EMESSAGE_REFUSED;
    if (argument)
        *argument = received.left(end);
    return EMESSAGE_ARGUMENT;
}

void CInstanceHandOver::readClient(QLocalSocket *socket)
{
    if (!mClients.contains(socket))
        return;
    QByteArray argument;
    switch (ParseMessage(socket->peek(kMaxMessage + 1), &argument)) {
    case EMESSAGE_INCOMPLETE: return;
    case EMESSAGE_REFUSED: dropClient(socket); return;
    case EMESSAGE_ARGUMENT: break;
    }
    dropClient(socket);
    emit ArgumentReceived(argument);
}
