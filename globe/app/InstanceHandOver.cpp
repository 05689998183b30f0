#include "app/InstanceHandOver.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const int kConnectMs = 500;
const char kMutexName[] = "C91071A8-49DC-452D-BD0A-4318719DE9B9";

// Whether the peer of a connected local socket runs as this user.
bool peerIsSameUser(const QLocalSocket *socket)
{
    struct ucred cred;
    socklen_t length = sizeof cred;
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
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
    return QStringLiteral("sphaerix-%1-%2").arg(getuid()).arg(QLatin1String(kMutexName));
}

bool CInstanceHandOver::OtherInstanceRunning(const QString &name)
{
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(kConnectMs)) {
            probe.disconnectFromServer();
            return true;
        }
    }
    // Nobody answers: a socket file left by an instance that crashed is taken over.
    QLocalServer::removeServer(name);
    mServer = new QLocalServer(this);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(mServer, &QLocalServer::newConnection, this, &CInstanceHandOver::acceptConnection);
    mServer->listen(name);
    return false;
}

bool CInstanceHandOver::SendArgument(const QString &name, const QByteArray &argument)
{
    if (argument.size() >= kMaxMessage || argument.contains('\n'))
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(argument + '\n');
    const bool sent = socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectMs);
    return sent;
}

void CInstanceHandOver::acceptConnection()
{
    while (QLocalSocket *socket = mServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { readClient(socket); });
        if (socket->bytesAvailable() > 0)
            readClient(socket);
    }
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
    QByteArray argument;
    switch (ParseMessage(socket->peek(kMaxMessage + 1), &argument)) {
    case EMESSAGE_INCOMPLETE: return;
    case EMESSAGE_REFUSED: socket->abort(); return;
    case EMESSAGE_ARGUMENT: break;
    }
    socket->readAll();
    socket->disconnectFromServer();
    emit ArgumentReceived(argument);
}
