#include "core/SingleApplication.h"

#include "core/ProcessUtils.h"

#include <QByteArray>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSharedMemory>

#include <cstdlib>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

class SingleApplicationPrivate
{
public:
    QSharedMemory *sharedMemory = nullptr;
    SingleApplication *owner = nullptr;
    QLocalServer *server = nullptr;
    QLocalSocket *socket = nullptr;
};

namespace {

// The peer of a local socket runs as this user; anything else is ignored.
bool peerIsSameUser(qintptr descriptor)
{
    if (descriptor < 0)
        return false;
    struct ucred credentials = {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length)
        != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

QString SingleApplication::key()
{
    return QStringLiteral("ldebbsx_mz_ibatgb_i3")
        .replace(QRegularExpression(QStringLiteral("[^\\w\\-. ]")), QString());
}

QString SingleApplication::serverName()
{
    const QString name = key() + QLatin1Char('-') + QString::number(::getuid());
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists())
        return QDir(runtime).filePath(name);
    return name;
}

SingleApplication::SingleApplication(const QStringList &arguments, int &argc, char **argv)
    : QApplication(argc, argv)
    , d(new SingleApplicationPrivate)
{
    d->owner = this;
    // The shared block only tells whether the key is taken; it is per user like the server.
    d->sharedMemory = new QSharedMemory(key() + QLatin1Char('-') + QString::number(::getuid()));
    if (d->sharedMemory->create(1, QSharedMemory::ReadWrite)) {
        becomeFirstInstance();
        return;
    }
    if (handOver(arguments))
        std::exit(0);

    // Nobody answers under the key: a crashed instance left its block behind. Clear it and
    // start as the first instance rather than ending without a word.
    qDebug() << "'sapp' no running instance answers; starting as the first one";
    delete d->sharedMemory;
    d->sharedMemory = new QSharedMemory(key() + QLatin1Char('-') + QString::number(::getuid()));
    if (d->sharedMemory->attach())
        d->sharedMemory->detach();
    if (!d->sharedMemory->create(1, QSharedMemory::ReadWrite))
        qDebug() << "'sapp' key still taken:" << d->sharedMemory->errorString();
    becomeFirstInstance();
}

SingleApplication::~SingleApplication()
{
    delete d->sharedMemory;
    if (d->server) {
        d->server->close();
        delete d->server;
    }
    delete d->socket;
    delete d;
}

void SingleApplication::becomeFirstInstance()
{
    d->server = new QLocalServer();
    d->server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(serverName());
    if (!d->server->listen(serverName()))
        qDebug() << "'sapp' listen failed:" << d->server->errorString();
    connect(d->server, &QLocalServer::newConnection, this,
        &SingleApplication::slotConnectionEstablished);
}

bool SingleApplication::handOver(QStringList arguments)
{
    d->socket = new QLocalSocket();
    d->socket->connectToServer(serverName(), QIODevice::ReadWrite);
    qDebug() << "'sapp' connect to server:" << serverName();
    if (!d->socket->waitForConnected(100) || !peerIsSameUser(d->socket->socketDescriptor())) {
        delete d->socket;
        d->socket = nullptr;
        return false;
    }

    if (!arguments.isEmpty() && arguments.first().contains(QLatin1String(".zr"))) {
        arguments.append(QStringLiteral("loadfile"));
        arguments.append(shortPathOfFirstArgument());
        arguments.removeFirst();
    }
    QString message;
    if (arguments.contains(QStringLiteral("loadfile")))
        message = argumentValue(arguments, QStringLiteral("loadfile"));
    qDebug() << "'sapp' sending msg:" << message;
    if (!message.isEmpty()) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_6);
        out << message;
        d->socket->write(bytes);
        d->socket->flush();
        d->socket->waitForReadyRead(30000);
    }
    return true;
}

QString SingleApplication::argumentValue(const QStringList &arguments, const QString &key)
{
    for (int i = 0; i < arguments.size(); ++i) {
        QString name = arguments.at(i).toLower();
        if (name.startsWith(QLatin1String("--")))
            name.remove(0, 2);
        else if (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        QString value;
        if (i + 1 < arguments.size()) {
            ++i;
            value = arguments.at(i);
        }
        if (name == key)
            return value;
    }
    return QString();
}

void SingleApplication::slotConnectionEstablished()
{
    QLocalSocket *socket = d->server->nextPendingConnection();
    if (!socket)
        return;
    if (!peerIsSameUser(socket->socketDescriptor())) {
        qDebug() << "'sapp' connection of another user refused";
        socket->abort();
        socket->deleteLater();
        return;
    }
    for (int attempt = 0; attempt < 3 && socket->bytesAvailable() < 4; ++attempt) {
        if (!socket->waitForReadyRead(100))
            qDebug() << "'sapp' socket error" << socket->error() << socket->errorString();
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);

    // Length first: a message longer than the bound, or one that has not fully arrived within
    // the short wait, is dropped instead of read.
    QString message;
    if (socket->bytesAvailable() >= 4) {
        QByteArray head = socket->peek(4);
        const quint32 length = (quint32(quint8(head[0])) << 24) | (quint32(quint8(head[1])) << 16)
            | (quint32(quint8(head[2])) << 8) | quint32(quint8(head[3]));
        if (length != 0xFFFFFFFFu && length <= MaxMessageBytes && length % 2 == 0) {
            for (int attempt = 0; attempt < 3 && socket->bytesAvailable() < 4 + qint64(length);
                 ++attempt)
                socket->waitForReadyRead(100);
            if (socket->bytesAvailable() >= 4 + qint64(length)) {
                const QByteArray bytes = socket->read(4 + qint64(length));
                QDataStream in(bytes);
                in.setVersion(QDataStream::Qt_5_6);
                in >> message;
            }
        } else {
            qDebug() << "'sapp' message refused, length" << length;
        }
    }
    qDebug() << "'sapp' msg:" << message;
    socket->disconnectFromServer();
    socket->deleteLater();
    emit signalShowUp(message);
}
