#include "core/SingleApplication.h"

#include "core/ProcessUtils.h"

#include <QByteArray>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSharedMemory>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cstdio>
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
    // Show-ups waiting for a modal window to close, and the check that delivers them.
    QStringList pendingShowUps;
    QTimer *deliveryTimer = nullptr;
    // Looks after the server: Qt's local server closes for good, and removes its socket,
    // when one accept fails (out of file descriptors under a flood of connections).
    QTimer *serverWatch = nullptr;
    bool relisten = false;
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
    switch (handOver(arguments)) {
    case HandedOver: std::exit(0);
    case NotTaken:
        std::fprintf(stderr, "%s\n",
            qPrintable(QStringLiteral("The running program did not take the request.")));
        std::exit(1);
    case NoInstance: break;
    }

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
    d->deliveryTimer = new QTimer(this);
    d->deliveryTimer->setInterval(200);
    connect(d->deliveryTimer, &QTimer::timeout, this, &SingleApplication::slotDeliverShowUps);
    d->serverWatch = new QTimer(this);
    d->serverWatch->setInterval(ServerWatchMs);
    connect(d->serverWatch, &QTimer::timeout, this, &SingleApplication::slotWatchServer);
    d->serverWatch->start();
}

// A failed accept gives no signal: the server only stops, its socket file gone. It then
// listens anew, as soon as descriptors are free again; until then every round tries again.
void SingleApplication::slotWatchServer()
{
    if (!d->relisten) {
        if (!d->server->isListening() || QFileInfo::exists(d->server->fullServerName()))
            return;
        qDebug() << "'sapp' server stopped:" << d->server->errorString();
        d->relisten = true;
    }
    d->server->close();
    if (d->server->listen(serverName())) {
        d->relisten = false;
        qDebug() << "'sapp' listening again";
    }
}

// The message goes out again until the running instance confirms it: under a flood of
// connections a connection may wait in the server's queue until the server, short of file
// descriptors, closes and listens anew, and the message sent on it is lost.
SingleApplication::HandOverResult SingleApplication::handOver(QStringList arguments)
{
    // The scene may follow the program's own options ("-lang de Unterricht.zr").
    int scene = 0;
    while (scene < arguments.size()
        && !arguments.at(scene).endsWith(QLatin1String(".zr"), Qt::CaseInsensitive)
        && arguments.at(scene).startsWith(QLatin1Char('-')))
        scene += arguments.at(scene) == QLatin1String("-lang") ? 2 : 1;
    if (scene < arguments.size() && arguments.at(scene).contains(QLatin1String(".zr"))) {
        const QString path = shortPathOfFirstArgument(
            {QCoreApplication::applicationFilePath(), arguments.at(scene)});
        arguments.removeAt(scene);
        arguments.append(QStringLiteral("loadfile"));
        arguments.append(path);
    }
    QString message;
    if (arguments.contains(QStringLiteral("loadfile")))
        message = argumentValue(arguments, QStringLiteral("loadfile"));
    // Without a message the null text goes out, which asks for the window alone, so that
    // this request is confirmed as well.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << (message.isEmpty() ? QString() : message);

    QElapsedTimer clock;
    clock.start();
    bool reached = false;
    while (true) {
        delete d->socket;
        d->socket = new QLocalSocket();
        d->socket->connectToServer(serverName(), QIODevice::ReadWrite);
        if (!reached)
            qDebug() << "'sapp' connect to server:" << serverName();
        const bool connected = d->socket->waitForConnected(100);
        if (connected && !peerIsSameUser(d->socket->socketDescriptor()))
            break;
        if (connected) {
            if (!reached)
                qDebug() << "'sapp' sending msg:" << message;
            reached = true;
            d->socket->write(bytes);
            d->socket->flush();
            while (d->socket->bytesAvailable() == 0
                && d->socket->state() == QLocalSocket::ConnectedState
                && clock.elapsed() < HandOverWaitMs)
                d->socket->waitForReadyRead(int(qMax<qint64>(1, HandOverWaitMs - clock.elapsed())));
            if (d->socket->bytesAvailable() > 0 && d->socket->read(1).at(0) == char(HandOverAck))
                return HandedOver;
            qDebug() << "'sapp' message not confirmed; sending again";
        } else if (!reached) {
            break;
        }
        if (clock.elapsed() >= HandOverWaitMs)
            break;
        QThread::msleep(100);
    }
    delete d->socket;
    d->socket = nullptr;
    return reached ? NotTaken : NoInstance;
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

SingleApplication::HandOverState SingleApplication::readHandOver(
    const QByteArray &bytes, QString *message)
{
    message->clear();
    if (bytes.size() < 4)
        return HandOverIncomplete;
    const quint32 length = qFromBigEndian<quint32>(bytes.constData());
    if (length == 0xFFFFFFFFu)
        return HandOverComplete;
    if (length > quint32(MaxMessageBytes) || length % 2 != 0)
        return HandOverRefused;
    if (bytes.size() < 4 + int(length))
        return HandOverIncomplete;
    QString text(int(length / 2), Qt::Uninitialized);
    const uchar *units = reinterpret_cast<const uchar *>(bytes.constData()) + 4;
    for (int i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromBigEndian<quint16>(units + 2 * i));
    *message = text;
    return HandOverComplete;
}

// Each connection is read as its bytes come, so an idle or slow peer never holds the event
// loop; a connection that has not brought its message within HandOverTimeoutMs is dropped.
void SingleApplication::slotConnectionEstablished()
{
    while (QLocalSocket *socket = d->server->nextPendingConnection()) {
        if (!peerIsSameUser(socket->socketDescriptor())) {
            qDebug() << "'sapp' connection of another user refused";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, socket] {
            qDebug() << "'sapp' socket error" << socket->error() << "no message in time";
            closeConnection(socket, QString());
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readConnection(socket); });
        // A peer that leaves without a whole message asked for the window only.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            if (socket->property("sappDone").toBool())
                return;
            readConnection(socket);
            if (!socket->property("sappDone").toBool())
                closeConnection(socket, QString());
        });
        timer->start(HandOverTimeoutMs);
        readConnection(socket);
    }
}

void SingleApplication::readConnection(QLocalSocket *socket)
{
    if (socket->property("sappDone").toBool())
        return;
    const qint64 available = qMin<qint64>(socket->bytesAvailable(), 4 + MaxMessageBytes);
    QString message;
    switch (readHandOver(socket->peek(available), &message)) {
    case HandOverIncomplete: return;
    case HandOverRefused:
        qDebug() << "'sapp' message refused";
        closeConnection(socket, QString());
        return;
    case HandOverComplete:
        // Tells the second start that its message arrived; it sends again otherwise.
        socket->write(QByteArray(1, char(HandOverAck)));
        socket->flush();
        closeConnection(socket, message);
        return;
    }
}

void SingleApplication::closeConnection(QLocalSocket *socket, const QString &message)
{
    if (socket->property("sappDone").toBool())
        return;
    socket->setProperty("sappDone", true);
    qDebug() << "'sapp' msg:" << message;
    disconnect(socket, nullptr, this, nullptr);
    socket->disconnectFromServer();
    socket->deleteLater();

    // A hand-over while a modal window runs waits until it has closed: the window is shown
    // anew for it, which must not tear down the dialog in front. Requests that only ask for
    // the window are the same; one of them is enough.
    if (!message.isEmpty() || !d->pendingShowUps.contains(QString()))
        d->pendingShowUps.append(message);
    slotDeliverShowUps();
}

void SingleApplication::deliverPendingShowUps()
{
    slotDeliverShowUps();
}

void SingleApplication::slotDeliverShowUps()
{
    // Nobody to open the scene yet (the edition context is made later in the start-up): the
    // requests wait until deliverPendingShowUps is called.
    if (!isSignalConnected(QMetaMethod::fromSignal(&SingleApplication::signalShowUp)))
        return;
    if (activeModalWidget()) {
        d->deliveryTimer->start();
        return;
    }
    d->deliveryTimer->stop();
    while (!d->pendingShowUps.isEmpty()) {
        emit signalShowUp(d->pendingShowUps.takeFirst());
        // What the receiver opened may be modal; the rest waits for it.
        if (activeModalWidget()) {
            if (!d->pendingShowUps.isEmpty())
                d->deliveryTimer->start();
            return;
        }
    }
}
